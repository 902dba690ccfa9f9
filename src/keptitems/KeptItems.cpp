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
    : m_favourites(QDir(folder).filePath(QStringLiteral("favourites.tsv"))),
      m_history(QDir(folder).filePath(QStringLiteral("history.tsv"))) {
    m_history.limit = HistoryLength;
    reload();
}

void KeptItems::reload() {
    reload(m_favourites);
    reload(m_history);
}

void KeptItems::reload(List& list) {
    KeptItemFile::Contents contents = list.file.read();
    // A file that cannot be read now leaves what was read before.
    if (contents.status != KeptItemFile::Status::Unreadable)
        list.read = std::move(contents.items);
    list.items = list.read;
    for (const Change& change : list.unsaved)
        change(list.items);
    if (list.items.size() > list.limit)
        list.items.resize(list.limit);
}

bool KeptItems::isFavourite(const QString& library, std::string_view code) const {
    return std::any_of(m_favourites.items.begin(), m_favourites.items.end(),
                       [&](const KeptItem& k) { return k.code == code && k.library == library; });
}

std::set<std::string> KeptItems::favouriteCodesIn(const QString& library) const {
    std::set<std::string> codes;
    for (const KeptItem& k : m_favourites.items) {
        if (k.library == library)
            codes.insert(k.code);
    }
    return codes;
}

// The change goes into the file with those of this run that could not be written before; when
// it cannot be written either, it waits with them, and holds in the list meanwhile.
void KeptItems::apply(List& list, const Change& change) {
    m_refused = false;
    list.unsaved.push_back(change);
    m_lastError = write(list);
    if (m_lastError.isEmpty()) {
        // The files can be written again: what the other list kept for the run goes too.
        write(&list == &m_favourites ? m_history : m_favourites);
        return;
    }
    change(list.items);
    if (list.items.size() > list.limit)
        list.items.resize(list.limit);
}

// The list's unsaved changes, made to what its file holds now and written: why not, or nothing.
QString KeptItems::write(List& list, std::chrono::milliseconds patience) {
    if (list.unsaved.empty())
        return {};
    KeptItemFile::Outcome outcome = list.file.update(
        [&](std::vector<KeptItem>& items) {
            for (const Change& change : list.unsaved)
                change(items);
            if (items.size() > list.limit)
                items.resize(list.limit);
        },
        patience);
    m_othersWriting = outcome.othersWriting;
    if (!outcome.written)
        return outcome.error;
    list.read = std::move(outcome.items);
    list.unsaved.clear();
    list.items = list.read;
    return {};
}

bool KeptItems::saveUnsaved(std::chrono::milliseconds patience) {
    for (List* list : {&m_favourites, &m_history}) {
        if (const QString error = write(*list, patience); !error.isEmpty()) {
            m_lastError = error;
            return false;
        }
    }
    m_lastError.clear();
    return true;
}

// An item its file could not give back is not kept at all, rather than kept and lost.
bool KeptItems::refused(const KeptItem& item) {
    m_refused = !KeptItemFile::canHold(item);
    if (m_refused)
        m_lastError = QStringLiteral("položku nelze uložit tak, aby se dala znovu přečíst");
    return m_refused;
}

bool KeptItems::toggleFavourite(const KeptItem& item) {
    if (isHelp(item))
        return false;
    const bool add = !isFavourite(item.library, item.code);
    if (add && refused(item))
        return false;
    apply(m_favourites, [add, item](std::vector<KeptItem>& items) {
        if (add)
            putFirst(items, item);
        else
            takeOut(items, item);
    });
    return add;
}

void KeptItems::noteOpened(const KeptItem& item) {
    if (isHelp(item) || refused(item))
        return;
    apply(m_history, [item](std::vector<KeptItem>& items) { putFirst(items, item); });
}

void KeptItems::removeFavourite(const KeptItem& item) {
    apply(m_favourites, [item](std::vector<KeptItem>& items) { takeOut(items, item); });
}

void KeptItems::removeFromHistory(const KeptItem& item) {
    apply(m_history, [item](std::vector<KeptItem>& items) { takeOut(items, item); });
}
