/*
 * Keeps the list of kept items in a text file, one line per item with library path, code and name
 * parted by tabs, in UTF-8 with control characters escaped. Reading turns the lines back into
 * items and counts those it can't accept, while a file that can't be read is reported apart from
 * one that isn't there. A change goes through update, which takes a lock shared between processes,
 * reads the file afresh, lets the caller edit the list and then replaces the whole file by a
 * rename.
 */
#include "keptitems/KeptItemFile.h"

#include "library/Cp1250.h"
#include "library/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Counted in code page 1250 bytes, after the conversion from UTF-8, so an accented letter counts
// once; exactly 16 is still accepted.
constexpr qsizetype kMaxCodeBytes = 16;
const char kLockName[] = ".kept-items.lock";

// The system's reason for a failure, in the program's language.
QString reasonFor(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("přístup odepřen");
    case EROFS:
        return QStringLiteral("disk je jen pro čtení");
    case ENOSPC:
        return QStringLiteral("na disku není místo");
    case EDQUOT:
        return QStringLiteral("vyčerpaná kvóta disku");
    case EIO:
        return QStringLiteral("chyba disku");
    case ENOENT:
        return QStringLiteral("soubor nebo složka neexistuje");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("v cestě stojí soubor místo složky");
    case EISDIR:
        return QStringLiteral("na místě souboru je složka");
    case ENAMETOOLONG:
        return QStringLiteral("příliš dlouhé jméno");
    case ENOMEM:
        return QStringLiteral("nedostatek paměti");
    default:
        return QStringLiteral("chyba systému č. %1").arg(error);
    }
}

// Escaping tabs and line ends is what lets parse split on the raw bytes first and unescape each
// field afterwards. The backslash is doubled so that a name holding the two characters \t doesn't
// come back as a tab.
QByteArray escaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (const char c : field) {
        // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative,
        // pass the test for below 0x20 and be escaped as control characters.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (b < 0x20 || b == 0x7F)
            out += "\\x" + QByteArray::number(b, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// Undoes escaped in one pass from the left. A backslash that starts no known escape, or that ends
// the field, is kept as an ordinary character.
QByteArray unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        const char next = i + 1 < field.size() ? field[i + 1] : '\0';
        if (c != '\\' || !next) {
            out += c;
            continue;
        }
        if (next == '\\' || next == 't' || next == 'n' || next == 'r') {
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < field.size() && std::isxdigit(uchar(field[i + 2])) &&
                   std::isxdigit(uchar(field[i + 3]))) {
            out += QByteArray::fromHex(field.mid(i + 2, 2));
            // Together with the loop's own step this passes all four characters: for \x1f starting
            // at 5, i becomes 8, the last digit, and the loop goes on at 9.
            i += 3;
        } else {
            out += c; // a backslash written before escapes were: as it stands
        }
    }
    return out;
}

std::optional<std::string> cp1250Of(const QByteArray& utf8) {
    return Cp1250::fromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// A code of the library's own: not empty, short, not a help code.
bool isCode(const std::string& code) {
    return !code.empty() && qsizetype(code.size()) <= kMaxCodeBytes && code.front() != 'R';
}

// The kept items' lock of the folder, held while it lives: every process takes the same one,
// and nothing else does. Another process holding it is waited for `patience` at most.
class ItemsLock {
public:
    ItemsLock(const QString& folder, std::chrono::milliseconds patience) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(kLockName)));
        // The lock sits on a file of its own because writeInPlace renames a new file over the
        // items file; a lock on that one would stay with the replaced file and not stop the next
        // process.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        for (;;) {
            // Tried before the clock is looked at, so even a patience of zero gets one attempt.
            // Only EWOULDBLOCK means that someone else holds the lock.
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
                m_held = true; // a file system without locks: the atomic write still holds
                return;
            }
            if (std::chrono::steady_clock::now() >= giveUp)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ItemsLock() {
        if (m_fd >= 0)
            ::close(m_fd); // lets go of the lock too
    }
    ItemsLock(const ItemsLock&) = delete;
    ItemsLock& operator=(const ItemsLock&) = delete;
    bool held() const { return m_held; }
    int error() const { return m_error; } // why the lock file could not be opened, or 0

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_held = false;
};

// The bytes written to a new file beside `path` and put in its place in one step: the system's
// error, or 0.
int writeInPlace(const QString& path, const QByteArray& bytes) {
    // In the same folder, since a rename can't cross file systems. mkostemp overwrites the six X's
    // in this buffer, so afterwards it holds the real name that the rename and the unlink need.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // A write may take only part of the bytes, so done moves on by what was taken; an interrupted
    // call is simply repeated.
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t put = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (put < 0 && errno != EINTR)
            error = errno;
        else if (put > 0)
            done += put;
    }
    // The mode the user gave the file stays; a new one is the user's alone.
    struct stat old {};
    if (!error && ::stat(QFile::encodeName(path).constData(), &old) == 0 &&
        ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    // Flushed before the rename, so that after a crash the name doesn't lead to a file whose
    // contents never reached the disk.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // Closed even after an earlier failure, but the first error is the one reported.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.constData());
    return error;
}

} // namespace

// Refused lines are counted and passed over, so one bad line doesn't cost the rest; empty lines
// aren't counted. The skipped pointer may be null.
std::vector<KeptItem> KeptItemFile::parse(const QByteArray& text, int* skipped) {
    std::vector<KeptItem> items;
    int bad = 0;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3) {
            ++bad;
            continue;
        }
        const QByteArray libraryBytes = unescaped(fields[0]);
        const QString library = QString::fromUtf8(libraryBytes);
        const auto code = cp1250Of(unescaped(fields[1]));
        // A line end inside a name would split its line when it is written again; files
        // written before names were escaped may hold a bare carriage return.
        const auto name = cp1250Of(unescaped(QByteArray(fields[2]).replace('\r', ' ')));
        // Bytes that aren't valid UTF-8 decode to replacement characters, so the path wouldn't
        // encode back to the same bytes and would name a different file.
        if (!QDir::isAbsolutePath(library) || library.toUtf8() != libraryBytes || !code ||
            !isCode(*code) || !name) {
            ++bad;
            continue;
        }
        items.push_back({library, *code, *name});
    }
    if (skipped)
        *skipped = bad;
    return items;
}

QByteArray KeptItemFile::serialise(const std::vector<KeptItem>& items) {
    QByteArray out;
    for (const KeptItem& item : items) {
        out += escaped(item.library.toUtf8());
        out += '\t';
        out += escaped(QByteArray::fromStdString(Cp1250::toUtf8(item.code)));
        out += '\t';
        out += escaped(QByteArray::fromStdString(Cp1250::toUtf8(item.name)));
        out += '\n';
    }
    return out;
}

// Asks by a full round trip instead of repeating parse's rules: a relative library path or a
// 17-byte code is written by serialise but dropped by parse, so the lists differ.
bool KeptItemFile::canHold(const KeptItem& item) {
    int skipped = 0;
    return parse(serialise({item}), &skipped) == std::vector<KeptItem>{item} && skipped == 0;
}

KeptItemFile::Contents KeptItemFile::read() const {
    Contents contents;
    const QFileInfo info(m_path);
    // A link whose target is gone doesn't count as existing, yet it goes on to be read and
    // reported, not taken for a missing file.
    if (!info.exists() && !info.isSymLink())
        return contents;
    bool notRegular = false;
    // Cleared so that an error left by some earlier call isn't given as the reason; if it's still
    // 0 after a failure, the message falls back to EIO.
    errno = 0;
    auto bytes = readRegularFile(m_path, MaxBytes, &notRegular);
    const int error = info.isDir() ? EISDIR : errno;
    if (!bytes) {
        contents.status = Status::Unreadable;
        const QString name = info.fileName();
        if (notRegular)
            contents.error = QStringLiteral("%1 není obyčejný soubor").arg(name);
        else if (bytes.error().offset == MaxBytes)
            contents.error =
                QStringLiteral("soubor %1 je větší než %2 MB").arg(name).arg(MaxBytes >> 20);
        else
            contents.error = QStringLiteral("soubor %1 nelze přečíst (%2)")
                                 .arg(name, reasonFor(error ? error : EIO));
        return contents;
    }
    contents.status = Status::Read;
    contents.items = parse(bytes.value(), &contents.skipped);
    return contents;
}

KeptItemFile::Outcome
KeptItemFile::update(const std::function<void(std::vector<KeptItem>&)>& change,
                     std::chrono::milliseconds patience) const {
    Outcome outcome;
    const QString folder = QFileInfo(m_path).absolutePath();
    std::error_code made;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), made);
    if (made) {
        outcome.error =
            QStringLiteral("nelze vytvořit složku %1 (%2)").arg(folder, reasonFor(made.value()));
        return outcome;
    }
    // Lives until the function returns, so reading, changing and writing all happen under one
    // lock.
    const ItemsLock lock(folder, patience);
    if (lock.error()) {
        outcome.error = QStringLiteral("do složky %1 nelze zapisovat (%2)")
                            .arg(folder, reasonFor(lock.error()));
        return outcome;
    }
    if (!lock.held()) {
        outcome.error =
            QStringLiteral("oblíbené a historii právě ukládá jiná spuštěná kopie programu");
        outcome.othersWriting = true;
        return outcome;
    }
    // Read only once the lock is held, so the change applies to what another process last wrote
    // and doesn't undo it.
    Contents now = read();
    // Stops here because going on would replace the unreadable file with a list built from
    // nothing.
    if (now.status == Status::Unreadable) {
        outcome.error = now.error;
        return outcome;
    }
    outcome.items = std::move(now.items);
    change(outcome.items);
    // If this fails, the outcome still carries the changed list, but written isn't set and the old
    // file stays in place.
    if (const int error = writeInPlace(m_path, serialise(outcome.items))) {
        outcome.error = QStringLiteral("soubor %1 nelze zapsat (%2)")
                            .arg(QFileInfo(m_path).fileName(), reasonFor(error));
        return outcome;
    }
    outcome.written = true;
    return outcome;
}
