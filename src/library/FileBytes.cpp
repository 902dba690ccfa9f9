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
