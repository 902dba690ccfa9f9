#pragma once

// The user's favourite items and the items opened last, across every library, kept in
// favourites.tsv and history.tsv of the program's data folder ($XDG_DATA_HOME/brindlemar).
// Each change is written at once; when a file cannot be written (or could not be read, and so
// is left as it is) the change holds for this run and lastError() says why.

#include "keptitems/KeptItemFile.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

class KeptItems {
public:
    static constexpr std::size_t HistoryLength = 30;

    // $XDG_DATA_HOME/brindlemar, or ~/.local/share/brindlemar.
    static QString defaultFolder();

    explicit KeptItems(const QString& folder);

    // Both lists as their files hold them now (another copy of the program may have changed
    // them).
    void reload();

    const std::vector<KeptItem>& favourites() const { return m_favourites; }
    const std::vector<KeptItem>& history() const { return m_history; }
    bool isFavourite(const QString& library, std::string_view code) const;
    std::set<std::string> favouriteCodesIn(const QString& library) const;

    // Marks the item a favourite (the newest), or takes the mark away; true when it is one now.
    // Help items ("R" codes) are never kept.
    bool toggleFavourite(const KeptItem& item);
    // The item was shown: first in the history, once, which keeps the newest HistoryLength.
    void noteOpened(const KeptItem& item);
    void removeFavourite(const KeptItem& item);
    void removeFromHistory(const KeptItem& item);

    // Why the last change could not be saved; empty when it was.
    const QString& lastError() const { return m_lastError; }

private:
    using Change = std::function<void(std::vector<KeptItem>&)>;
    void apply(const KeptItemFile& file, std::vector<KeptItem>& items, const Change& change);

    KeptItemFile m_favouritesFile;
    KeptItemFile m_historyFile;
    std::vector<KeptItem> m_favourites;
    std::vector<KeptItem> m_history;
    QString m_lastError;
};
