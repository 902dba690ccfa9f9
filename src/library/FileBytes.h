#pragma once

#include "library/FormatError.h"

#include <QByteArray>
#include <QString>

// The whole of a regular file (RegularFile: a pipe or device is refused, never waited on).
// Files of this program are read this way only: no reader ever waits for more input or reads
// a byte at a time from disk.
Result<QByteArray> readWholeFile(const QString& path);

// The start of a file through the first `stop` byte, read in small blocks: what a reader of a
// header needs, whatever the size of the rest. An error when the file ends, or `cap` bytes go
// by, before that byte.
Result<QByteArray> readFileThrough(const QString& path, char stop, qsizetype cap);
