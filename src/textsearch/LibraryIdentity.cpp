/*
 * Takes the parts of a file's identity from two sources: its status, and a hash of its first
 * bytes. A full identity needs the file opened and read, while the later check asks only for the
 * status by path and compares it with the identity held. Both fill the status fields through the
 * same helper, so equal files compare equal.
 */
#include "textsearch/LibraryIdentity.h"

#include "library/Markers.h"
#include "library/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The header and a little more: the header ends at its first 04, well inside this.
constexpr std::size_t kHeaderBytes = 4096;

// The seconds are widened before multiplying, so the product is 64-bit: 2 s and 5 ns give
// 2000000005.
std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The parts of the identity a file's status gives.
void takeStatus(LibraryIdentity& id, const struct stat& st) {
    id.size = std::int64_t(st.st_size);
    id.modifiedNs = nanoseconds(st.st_mtim);
    id.changedNs = nanoseconds(st.st_ctim);
    id.inode = std::uint64_t(st.st_ino);
    id.device = std::uint64_t(st.st_dev);
}

} // namespace

std::optional<LibraryIdentity> LibraryIdentity::of(const QString& path) {
    auto file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    struct stat st {};
    // Asked of the open descriptor, not the path, so status and header belong to one file even if
    // another is renamed over it meanwhile.
    if (::fstat(file.value().fd(), &st) != 0)
        return std::nullopt;
    QByteArray head(qsizetype(kHeaderBytes), Qt::Uninitialized);
    qsizetype have = 0;
    // A read may return less than asked, so it repeats until the buffer is full or the file ends.
    while (have < head.size()) {
        const std::int64_t got =
            file.value().read(head.data() + have, std::size_t(head.size() - have));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    head.truncate(have);
    const qsizetype end = head.indexOf(char(Marker::HeaderEnd));
    if (end >= 0)
        head.truncate(end + 1);
    LibraryIdentity id;
    id.path = QFileInfo(path).absoluteFilePath();
    takeStatus(id, st);
    id.headerHash = QCryptographicHash::hash(head, QCryptographicHash::Sha1).toHex();
    return id;
}

bool LibraryIdentity::stillOnDisk() const {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Path and hash are copied from this identity, so only the status fields can differ.
    LibraryIdentity now = *this;
    takeStatus(now, st);
    return now == *this;
}
