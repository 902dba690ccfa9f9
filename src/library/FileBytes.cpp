#include "library/FileBytes.h"

#include <QFile>
#include <limits>

Result<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FormatError{-1, "cannot open: " + file.errorString().toStdString()};
    const qint64 size = file.size();
    if (size < 0 || size > qint64(std::numeric_limits<qsizetype>::max() / 2))
        return FormatError{-1, "file too large to read"};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const qint64 got = size ? file.read(bytes.data(), size) : 0;
    if (got != size)
        return FormatError{got < 0 ? -1 : got, "cannot read: " + file.errorString().toStdString()};
    return bytes;
}

Result<QByteArray> readFileThrough(const QString& path, char stop, qsizetype cap) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FormatError{-1, "cannot open: " + file.errorString().toStdString()};
    constexpr qsizetype kBlock = 4096;
    QByteArray bytes;
    while (bytes.size() < cap) {
        const qsizetype from = bytes.size();
        bytes.resize(qMin(cap, from + kBlock));
        const qint64 got = file.read(bytes.data() + from, bytes.size() - from);
        if (got < 0)
            return FormatError{from, "cannot read: " + file.errorString().toStdString()};
        bytes.resize(from + qsizetype(got));
        const qsizetype at = bytes.indexOf(stop, from);
        if (at >= 0) {
            bytes.truncate(at + 1);
            return bytes;
        }
        if (got == 0)
            return FormatError{from, "file ends before the marker"};
    }
    return FormatError{cap, "marker not found within the first " + std::to_string(cap) + " bytes"};
}
