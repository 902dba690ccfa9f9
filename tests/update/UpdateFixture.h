#pragma once

// Update files for tests, put together from stored fields and a library's block, and the
// library an update should produce, computed straight from the layout.

#include "support/LibraryFixture.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

namespace fixture {

// Everything after a library's first 03, through one FF: the block an update brings.
inline QByteArray blockOf(const QByteArray& library) {
    return library.mid(library.indexOf('\x03') + 1) + QByteArray(1, '\xFF');
}

struct Update {
    QByteArray leadIn = "VEX-DATA";
    QByteArray targetVersion = stored("1.0");
    QByteArray targetFileName = stored("cheaty.vex");
    QByteArray block;
    QByteArray trailer;

    QByteArray bytes() const {
        return leadIn + '\x03' + targetVersion + '\x03' + targetFileName + '\x03' + block + trailer;
    }
};

// The rebuilt library: magic, the block through its first FF (one added when it has none),
// and the old library after its first FE and the filler byte.
inline QByteArray rebuilt(const QByteArray& block, const QByteArray& oldLibrary) {
    const qsizetype ff = block.indexOf('\xFF');
    const QByteArray copied = ff < 0 ? block + '\xFF' : block.left(ff + 1);
    const qsizetype fe = oldLibrary.indexOf('\xFE');
    return QByteArray("VEX-DATA\x03") + copied + oldLibrary.mid(fe + 2);
}

// About 48 MB with 40,000 items: long enough to act on another process in the middle of its
// update.
inline QByteArray largeLibrary() {
    LibrarySource src = Library().src;
    const std::string content(1200, 'x');
    for (int i = 0; i < 40000; ++i) {
        std::string code(4, '0');
        for (int k = 3, v = i; k >= 0; --k, v /= 16)
            code[std::size_t(k)] = "0123456789ABCDEF"[v % 16];
        src.entries.push_back({"Hra " + std::to_string(i), code, ' '});
        src.body.push_back({false, code, content});
    }
    auto bytes = writeLibrary(src);
    if (!bytes)
        throw std::runtime_error(bytes.error().message);
    return bytes.value();
}

// A scratch working directory.
struct Folder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    std::string root() const { return QFile::encodeName(dir.path()).toStdString(); }
    void write(const QString& name, const QByteArray& bytes) const {
        Library::writeFile(path(name), bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }
    QStringList names() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                       QDir::Name);
    }
};

} // namespace fixture
