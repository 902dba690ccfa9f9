#include "app/UserLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UserLibrary {

QString location(const QString& xdgDataHome, const QString& home) {
    const QString base = !xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)
                             ? xdgDataHome
                             : QDir(home).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("brindlemar")));
}

namespace {

// QFile::copy writes a temporary file and renames it, so a failed copy leaves nothing behind
// that a later start would take for the user's own file; it never replaces an existing one.
QString copyInto(const QFileInfo& source, const QDir& target, QStringList& copied) {
    const QString to = target.filePath(source.fileName());
    if (QFileInfo::exists(to))
        return {};
    QFile in(source.filePath());
    if (!in.copy(to))
        return QStringLiteral("%1: %2").arg(to, in.errorString());
    // The copy is the user's to rewrite, whatever the installed file allowed.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    copied << source.fileName();
    return {};
}

} // namespace

Prepared prepare(const QString& folder, const QString& demoFolder) {
    Prepared result;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("%1: the folder cannot be made").arg(folder);
        return result;
    }
    const QDir target(folder);
    const QDir demo(demoFolder);
    if (target.exists(filledMark) || demoFolder.isEmpty() || !demo.exists())
        return result;
    for (const QFileInfo& file : demo.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        result.error = copyInto(file, target, result.copied);
        if (!result.error.isEmpty())
            return result; // unmarked: the next start copies what is still missing
    }
    QFile mark(target.filePath(filledMark));
    if (!mark.open(QIODevice::WriteOnly))
        result.error = QStringLiteral("%1: %2").arg(mark.fileName(), mark.errorString());
    return result;
}

} // namespace UserLibrary
