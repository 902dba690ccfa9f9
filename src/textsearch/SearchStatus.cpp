/*
 * Puts together the pieces of the status line from an answer and from the readiness of the
 * libraries. A piece with nothing to say is an empty string, and line() drops those, so callers
 * can pass every piece without checking.
 */
#include "textsearch/SearchStatus.h"

namespace {

// An empty reason means the library is not to be named: leftOut() skips it.
QString reason(CatalogueSearch::Why why) {
    switch (why) {
    case CatalogueSearch::Why::Preparing:
        break;
    case CatalogueSearch::Why::Locked:
        return QStringLiteral("její rejstřík drží jiný program");
    case CatalogueSearch::Why::Changing:
        return QStringLiteral("soubor se pořád mění");
    case CatalogueSearch::Why::Unreadable:
        return QStringLiteral("soubor nelze přečíst jako knihovnu");
    case CatalogueSearch::Why::NoRoom:
        return QStringLiteral("na rejstřík není místo na disku ani v paměti");
    }
    return {};
}

} // namespace

namespace SearchStatus {

QString found(const ForgivingSearch::Answer& answer, QStringView typed, int shown) {
    // The correction's note comes before the count, whatever the number shown.
    if (answer.correction)
        return answer.correction->note(typed);
    if (shown > 0)
        return QStringLiteral("Nalezeno položek: %1").arg(shown);
    return answer.finished ? QStringLiteral("Nic nenalezeno") : QString();
}

QString searching() {
    return QStringLiteral("Hledám…");
}

QString preparing(const CatalogueSearch& search, const std::vector<int>& libraries) {
    int waiting = 0, permille = 0;
    for (int i : libraries) {
        const auto r = search.readiness(i);
        if (r == CatalogueSearch::Readiness::Checking ||
            r == CatalogueSearch::Readiness::Building) {
            ++waiting;
            // A library still being checked counts as waiting with no progress of its own.
            permille += r == CatalogueSearch::Readiness::Building ? search.permille(i) : 0;
        }
    }
    if (waiting == 0)
        return {};
    const int done = int(libraries.size()) - waiting;
    // Each library that is not waiting counts as 1000. With four libraries, two done, one built to
    // 500 and one being checked, (2000 + 500) / 4 / 10 gives 62 %. The division cannot be by zero,
    // since something waiting means the list is not empty.
    const int percent = (done * 1000 + permille) / int(libraries.size()) / 10;
    return QStringLiteral("Připravuji… %1 %").arg(percent);
}

QString leftOut(const ForgivingSearch::Answer& answer) {
    QStringList named;
    for (const CatalogueSearch::LeftOut& l : answer.leftOut) {
        const QString why = reason(l.why);
        if (why.isEmpty() || l.library < 0 || l.library >= int(answer.libraries.size()))
            continue;
        // Both values go into one arg() call, so a "%2" within a library's name is not taken for a
        // place to fill.
        const QString item =
            QStringLiteral("%1 (%2)").arg(answer.libraries[std::size_t(l.library)].name, why);
        // Compared as finished text, so a library left out twice for the same reason is named
        // once.
        if (!named.contains(item))
            named << item;
    }
    return named.isEmpty() ? QString() : QStringLiteral("Nelze prohledat: ") + named.join(u", ");
}

QString line(const QStringList& parts) {
    QStringList said;
    for (const QString& p : parts) {
        if (!p.isEmpty())
            said << p;
    }
    return said.join(QStringLiteral(" – "));
}

} // namespace SearchStatus
