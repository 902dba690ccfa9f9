#pragma once

// The user's favourite items and the items opened last, across every library, kept in
// favourites.tsv and history.tsv of the program's data folder ($XDG_DATA_HOME/brindlemar).
// Each change is written at once; when a file cannot be written (or could not be read, and so
// is left as it is) the change holds for this run, is merged with what the file holds at every
// reload, and goes with the next change that is written; lastError() says why, in Czech.
// Another copy of the program writing them at that moment is never waited for: the change is
// saved later (saveUnsaved()).

#include "keptitems/KeptItemFile.h"

#include <chrono>
#include <cstdint>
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
    // them), with this run's changes that could not be written.
    void reload();

    const std::vector<KeptItem>& favourites() const { return m_favourites.items; }
    const std::vector<KeptItem>& history() const { return m_history.items; }
    bool isFavourite(const QString& library, std::string_view code) const;
    std::set<std::string> favouriteCodesIn(const QString& library) const;

    // Marks the item a favourite (the newest), or takes the mark away; true when it is one now.
    // Help items ("R" codes) are never kept, nor an item its file could not read back (a relative
    // path, say): lastError() says so.
    bool toggleFavourite(const KeptItem& item);
    // The item was shown: first in the history, once, which keeps the newest HistoryLength.
    void noteOpened(const KeptItem& item);
    void removeFavourite(const KeptItem& item);
    void removeFromHistory(const KeptItem& item);

    // Why the last change could not be saved; empty when it was.
    const QString& lastError() const { return m_lastError; }
    // Whether changes wait only for another copy of the program to finish writing the files.
    bool waitsForOtherCopy() const { return m_othersWriting; }
    bool hasUnsaved() const { return !m_favourites.unsaved.empty() || !m_history.unsaved.empty(); }
    // Writes the changes not saved yet, another copy writing them waited for `patience` at
    // most: true when none is left.
    bool saveUnsaved(std::chrono::milliseconds patience = {});
    // Whether the last item was refused altogether (lastError() says why), not only unsaved.
    bool lastRefused() const { return m_refused; }

private:
    using Change = std::function<void(std::vector<KeptItem>&)>;
    struct List {
        explicit List(QString path) : file(std::move(path)) {}
        KeptItemFile file;
        std::vector<KeptItem> read;   // as the file held them when last read or written
        std::vector<Change> unsaved;  // this run's changes the file does not hold
        std::vector<KeptItem> items;  // what the user sees: the two together
        std::size_t limit = SIZE_MAX; // items kept at most
    };
    void reload(List& list);
    void apply(List& list, const Change& change);
    QString write(List& list, std::chrono::milliseconds patience = {});
    bool refused(const KeptItem& item);

    List m_favourites;
    List m_history;
    QString m_lastError;
    bool m_refused = false;
    bool m_othersWriting = false;
};
