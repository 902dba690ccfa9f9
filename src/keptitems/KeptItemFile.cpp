/*
 * Turns a tab-separated list into KeptItem values and back, and replaces the file on disk under a
 * lock. update() runs the whole cycle: lock the folder, read() the present contents, let the
 * caller's function edit them, then serialise() and commit. read() on its own takes no lock, since
 * a commit swaps in a complete file and a reader meets either the old one or the new. Failures
 * come back as a status or an error text.
 */
#include "keptitems/KeptItemFile.h"

#include "library/Cp1250.h"
#include "library/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Codes are short and plain; anything else on a line is damage, not an item.
bool isCode(const QByteArray& code) {
    if (code.isEmpty() || code.size() > 16)
        return false;
    for (const char c : code) {
        // Leaves 0x21 to 0x7E. The cast keeps bytes from 0x80 up positive where char is signed, so
        // the upper bound catches them.
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    }
    return true;
}

// The folder's lock, held while it lives: every process takes the same one.
class FolderLock {
public:
    explicit FolderLock(const QString& folder) {
        // The lock sits on the folder, not on the list file, because a commit replaces that file:
        // a lock on the old one would not stop a process that opens the new one.
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        // The steady clock keeps the two seconds right when the system time is changed.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
                m_held = true; // a file system without locks: the atomic write still holds
                return;
            }
            if (std::chrono::steady_clock::now() >= giveUp)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd); // lets go of the lock too
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace

std::vector<KeptItem> KeptItemFile::parse(const QByteArray& text, int* skipped) {
    std::vector<KeptItem> items;
    int bad = 0;
    for (QByteArray line : text.split('\n')) {
        // Lines that end in CR LF read the same as those that end in LF.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const QString library = fields.size() == 3 ? QString::fromUtf8(fields[0]) : QString();
        // A line end inside a name would split its line when it is written again.
        const QByteArray nameBytes =
            fields.size() == 3 ? QByteArray(fields[2]).replace('\r', ' ') : QByteArray();
        const auto name = fields.size() == 3
                              ? Cp1250::fromUtf8(std::string_view(nameBytes.constData(),
                                                                  std::size_t(nameBytes.size())))
                              : std::nullopt;
        // The count is tested first, so fields[1] is not touched on a shorter line. Comparing the
        // path's UTF-8 with the field catches invalid bytes, which decoding replaces with another
        // character and which would make it a different path.
        if (fields.size() != 3 || !QDir::isAbsolutePath(library) || !isCode(fields[1]) ||
            fields[1].startsWith('R') || !name || library.toUtf8() != fields[0]) {
            ++bad;
            continue;
        }
        items.push_back({library, fields[1].toStdString(), *name});
    }
    if (skipped)
        *skipped = bad;
    return items;
}

QByteArray KeptItemFile::serialise(const std::vector<KeptItem>& items) {
    QByteArray out;
    for (const KeptItem& item : items) {
        out += item.library.toUtf8();
        out += '\t';
        out += QByteArray::fromStdString(item.code);
        out += '\t';
        // Tabs and line ends of a name would split its line.
        QByteArray name = QByteArray::fromStdString(Cp1250::toUtf8(item.name));
        name.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
        out += name;
        // The last line ends this way too; parse() passes over the empty piece that follows it
        // without counting it as skipped.
        out += '\n';
    }
    return out;
}

KeptItemFile::Contents KeptItemFile::read() const {
    Contents contents;
    const QFileInfo info(m_path);
    // exists() follows links and is false for one that leads nowhere. Such a link must not pass
    // for a missing list, which update() would start afresh.
    if (!info.exists() && !info.isSymLink())
        return contents;
    bool notRegular = false;
    auto bytes = readRegularFile(m_path, MaxBytes, &notRegular);
    if (!bytes) {
        contents.status = Status::Unreadable;
        contents.error = QString::fromStdString(bytes.error().message);
        return contents;
    }
    contents.status = Status::Read;
    contents.items = parse(bytes.value(), &contents.skipped);
    return contents;
}

KeptItemFile::Outcome
KeptItemFile::update(const std::function<void(std::vector<KeptItem>&)>& change) const {
    Outcome outcome;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        outcome.error = QStringLiteral("cannot make the folder %1").arg(folder);
        return outcome;
    }
    // Held from before the read until the return, after the commit. With the read outside it, two
    // processes could start from the same list and the later commit would drop the earlier change.
    const FolderLock lock(folder);
    if (!lock.held()) {
        outcome.error = QStringLiteral("another copy of the program keeps the folder locked");
        return outcome;
    }
    Contents now = read();
    // A missing file goes on with an empty list, which is how a new file begins.
    if (now.status == Status::Unreadable) {
        outcome.error = now.error;
        return outcome;
    }
    outcome.items = std::move(now.items);
    // Runs under the lock, so it should be quick and must not call update() for the same folder:
    // that call opens its own descriptor, waits out the two seconds and fails.
    change(outcome.items);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(serialise(outcome.items)) < 0 ||
        !file.commit()) {
        // outcome.items already carries the change here, so a caller has to look at written before
        // using it.
        outcome.error = file.errorString();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}
