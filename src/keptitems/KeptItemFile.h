#pragma once

// One list of kept items on disk: UTF-8 text, an item a line, LIBRARY<TAB>CODE<TAB>NAME, the
// newest first. What a field cannot hold as it is (a tab, a line end or another control
// character, a backslash) is written as \t, \n, \r, \xHH or \\, so a library path or a code
// of any bytes reads back the same; any other backslash is read as it stands. A line that does
// not read as an item is skipped and the rest kept. Every change reads the file again and
// writes it whole, atomically, under a lock of the kept items' own (.kept-items.lock in the
// same folder) that every process of the program takes, so that two of them running at once
// never lose each other's items, and an update of the libraries beside them never holds them
// up; another copy holding the lock is not waited for unless asked. A file that exists but
// cannot be read is never written over. Reasons are in Czech.

#include "keptitems/KeptItem.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class KeptItemFile {
public:
    // Far more than any list holds; a larger file is not ours to read.
    static constexpr qint64 MaxBytes = 4 << 20;

    enum class Status { Read, Missing, Unreadable };
    struct Contents {
        Status status = Status::Missing;
        std::vector<KeptItem> items;
        int skipped = 0; // lines that were not items
        QString error;   // why it could not be read
    };
    struct Outcome {
        bool written = false;
        std::vector<KeptItem> items; // as the file now holds them, when written
        QString error;               // why nothing was written
        bool othersWriting = false;  // only because another copy held the lock
    };

    explicit KeptItemFile(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    Contents read() const;
    // Applies `change` to what the file holds now and writes the result; another copy writing
    // them is waited for `patience` at most.
    Outcome update(const std::function<void(std::vector<KeptItem>&)>& change,
                   std::chrono::milliseconds patience = {}) const;

    static std::vector<KeptItem> parse(const QByteArray& text, int* skipped = nullptr);
    static QByteArray serialise(const std::vector<KeptItem>& items);
    // Whether the item, once written, reads back as itself.
    static bool canHold(const KeptItem& item);

private:
    QString m_path;
};
