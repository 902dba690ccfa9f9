#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

// The machine's total physical memory, as the fire window shows it.
namespace MachineMemory {

// The "MemTotal:" figure, in kilobytes, from the text of /proc/meminfo; nothing when the line
// is missing or its figure is not a whole number of kilobytes.
std::optional<std::uint64_t> totalKilobytes(QByteArrayView meminfo);

// Reads the file once (a few hundred bytes); nothing when it cannot be read.
std::optional<std::uint64_t>
readTotalKilobytes(const QString& path = QStringLiteral("/proc/meminfo"));

// "N MB RAM", N = kilobytes / 1024 + 1: a machine a little short of 64 MB shows 64.
QString ramText(std::uint64_t kilobytes);

} // namespace MachineMemory
