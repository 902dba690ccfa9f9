/*
 * Opens the file once and takes size, time, inode and header bytes through that one descriptor, so
 * they describe the same file even if another is renamed over the path meanwhile. A step that
 * fails gives nothing rather than a partial identity.
 */
#include "textsearch/LibraryIdentity.h"

#include "library/Markers.h"
#include "library/RegularFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The header and a little more: the header ends at its first 04, well inside this.
constexpr std::size_t kHeaderBytes = 4096;

} // namespace

std::optional<LibraryIdentity> LibraryIdentity::of(const QString& path) {
    auto file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    struct stat st {};
    if (::fstat(file.value().fd(), &st) != 0)
        return std::nullopt;
    QByteArray head(qsizetype(kHeaderBytes), Qt::Uninitialized);
    qsizetype have = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full or the file
    // ends.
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
    // The marker is hashed too; without one, all the bytes read are.
    if (end >= 0)
        head.truncate(end + 1);
    LibraryIdentity id;
    id.path = QFileInfo(path).absoluteFilePath();
    id.size = std::int64_t(st.st_size);
    id.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.inode = std::uint64_t(st.st_ino);
    id.headerHash = QCryptographicHash::hash(head, QCryptographicHash::Sha1).toHex();
    return id;
}
