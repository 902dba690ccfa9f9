#pragma once

#include "library/FormatError.h"

#include <QByteArray>
#include <QString>

// The whole of a file in one read. Files of this program are read this way only: no reader
// ever waits for more input or reads a byte at a time from disk.
Result<QByteArray> readWholeFile(const QString& path);
