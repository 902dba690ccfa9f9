/*
 * Turns the questionnaire's answers into the bytes of its text file. The lines are put together in
 * Unicode and converted to code page 1250 in one last step, so fixed wording and answers go
 * through the same replacement of characters.
 */
#include "extras/QuestionnaireFile.h"

#include "library/Cp1250.h"

#include <QStringList>

namespace QuestionnaireFile {
namespace {

const QString rule(46, u'-');
const QString nothingChosen = QStringLiteral("....");

// Used for questions 3 and 6, which are chosen from a list; typed answers left empty stay empty.
// Question 5 makes the test itself because its spacing changes too.
QString choice(const QString& entry) {
    return entry.isEmpty() ? nothingChosen : entry;
}

} // namespace

QByteArray toCp1250(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Going by whole code points joins surrogate pairs, so a character outside the basic plane
    // becomes one "?" and not two.
    for (char32_t ch : text.toUcs4()) {
        const std::optional<unsigned char> b = Cp1250::fromUnicode(ch);
        bytes.append(b ? char(*b) : '?');
    }
    return bytes;
}

QByteArray compose(const QuestionnaireAnswers& a, const QString& programVersion) {
    // With an entry chosen three spaces lead to the detail, without one two.
    const QString found = a.foundWhere.isEmpty() ? nothingChosen + QStringLiteral("  Podrobněji: ")
                                                 : a.foundWhere + QStringLiteral("   Podrobněji: ");
    const QStringList lines = {
        QStringLiteral("Dotazník z programu Vantrel's Brindlemar ") + programVersion,
        rule,
        QStringLiteral("1. Vaše jméno nebo přezdívka: ") + a.name,
        QStringLiteral("2. Váš věk: ") + a.age,
        QStringLiteral("3. Vaše pohlaví: ") + choice(a.sex),
        QStringLiteral("4. Odkud jste ? ") + a.home,
        QStringLiteral("5. Kde jste tento program našli ? ") + found + a.foundDetail,
        QStringLiteral("6. Kde jste se o tomto programu poprvé dozvěděli ? ") +
            choice(a.firstHeard),
        QStringLiteral("7. Jakou verzi jste viděli první ? ") + a.firstVersion,
        QStringLiteral("8. Co se vám na tomto programu nejvíce líbí ? ") + a.likes,
        QStringLiteral("9. Co se vám na tomto programu nejvíce NElíbí ? ") + a.dislikes,
        QStringLiteral("10. Vaše nejoblíbenější hry (max. 3) ") + a.games,
        QStringLiteral("11. Jaký počítač právě používáte ? ") + a.computer,
        rule,
        QStringLiteral("[Konec]"),
    };
    // join() puts CR LF between lines only, so the text ends with "[Konec]".
    return toCp1250(lines.join(QStringLiteral("\r\n")));
}

} // namespace QuestionnaireFile
