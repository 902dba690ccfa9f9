#include "textsearch/SearchCache.h"

#include <QCryptographicHash>
#include <QDir>

namespace SearchCache {

QString defaultFolder() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative path counts as unset, so the folder does not depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/brindlemar");
}

QString fileFor(const QString& folder, const QString& absoluteLibraryPath) {
    // The hex digest has a fixed length and no slashes; the same path always gives the same name.
    const QByteArray hash =
        QCryptographicHash::hash(absoluteLibraryPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QString::fromLatin1(hash) + QStringLiteral(".search"));
}

} // namespace SearchCache
