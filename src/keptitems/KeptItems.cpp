/*
 * Holds two lists in memory as copies of two files and sends each change through apply(), which
 * edits the file first and then takes over the list it wrote. A change is a function on a list, so
 * the same one can run on the fresh file contents or, when saving fails, on the copy in memory.
 * Changes made by another process show after reload(), or in one list after its next saved change.
 */
#include "keptitems/KeptItems.h"

#include <QDir>
#include <algorithm>

namespace {

bool isHelp(const KeptItem& item) {
    return !item.code.empty() && item.code.front() == 'R';
}

void takeOut(std::vector<KeptItem>& items, const KeptItem& item) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const KeptItem& k) { return k.isSameItem(item); }),
                items.end());
}

void putFirst(std::vector<KeptItem>& items, const KeptItem& item) {
    // Taking the item out first moves an old entry up instead of doubling it, and refreshes its
    // name, which isSameItem() does not compare.
    takeOut(items, item);
    items.insert(items.begin(), item);
}

} // namespace

QString KeptItems::defaultFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path counts as unset; it would make the folder depend on the current directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/brindlemar");
}

KeptItems::KeptItems(const QString& folder)
    : m_favouritesFile(QDir(folder).filePath(QStringLiteral("favourites.tsv"))),
      m_historyFile(QDir(folder).filePath(QStringLiteral("history.tsv"))) {
    reload();
}

void KeptItems::reload() {
    m_favourites = m_favouritesFile.read().items;
    m_history = m_historyFile.read().items;
    // The file may hold more lines than this. The newest stand first, so the cut drops the oldest,
    // in memory only.
    if (m_history.size() > HistoryLength)
        m_history.resize(HistoryLength);
}

bool KeptItems::isFavourite(const QString& library, std::string_view code) const {
    return std::any_of(m_favourites.begin(), m_favourites.end(),
                       [&](const KeptItem& k) { return k.code == code && k.library == library; });
}

std::set<std::string> KeptItems::favouriteCodesIn(const QString& library) const {
    std::set<std::string> codes;
    for (const KeptItem& k : m_favourites) {
        if (k.library == library)
            codes.insert(k.code);
    }
    return codes;
}

void KeptItems::apply(const KeptItemFile& file, std::vector<KeptItem>& items,
                      const Change& change) {
    KeptItemFile::Outcome outcome = file.update(change);
    m_lastError = outcome.error;
    if (outcome.written) {
        items = std::move(outcome.items);
        return;
    }
    // Not saved: it holds for this run.
    change(items);
}

bool KeptItems::toggleFavourite(const KeptItem& item) {
    if (isHelp(item))
        return false;
    // Settled from the list in memory before the file is read again, so the change does what the
    // caller saw. If another process has added the item meanwhile, adding it only moves it to the
    // front.
    const bool add = !isFavourite(item.library, item.code);
    apply(m_favouritesFile, m_favourites, [&](std::vector<KeptItem>& items) {
        if (add)
            putFirst(items, item);
        else
            takeOut(items, item);
    });
    return add;
}

void KeptItems::noteOpened(const KeptItem& item) {
    if (isHelp(item))
        return;
    apply(m_historyFile, m_history, [&](std::vector<KeptItem>& items) {
        putFirst(items, item);
        // With 30 entries, a new item makes 31 and the oldest goes; an item already listed leaves
        // 30.
        if (items.size() > HistoryLength)
            items.resize(HistoryLength);
    });
}

void KeptItems::removeFavourite(const KeptItem& item) {
    apply(m_favouritesFile, m_favourites,
          [&](std::vector<KeptItem>& items) { takeOut(items, item); });
}

void KeptItems::removeFromHistory(const KeptItem& item) {
    apply(m_historyFile, m_history, [&](std::vector<KeptItem>& items) { takeOut(items, item); });
}
