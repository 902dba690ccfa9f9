/*
 * Finds the total memory in the meminfo text and turns it into the label shown. Reading the file
 * and parsing its text are separate, so the parser works on any bytes given to it.
 */
#include "extras/MachineMemory.h"

#include <QFile>
#include <limits>

namespace MachineMemory {

std::optional<std::uint64_t> totalKilobytes(QByteArrayView meminfo) {
    static constexpr QByteArrayView key("MemTotal:");
    for (QByteArrayView line :
         QByteArray::fromRawData(meminfo.data(), meminfo.size()).split('\n')) {
        if (!line.startsWith(key))
            continue;
        // "MemTotal:   2048 kB" leaves "2048 kB" here and "2048" once the unit is cut off.
        QByteArrayView rest = line.sliced(key.size()).trimmed();
        if (!rest.endsWith("kB"))
            return std::nullopt;
        rest = rest.chopped(2).trimmed();
        bool ok = false;
        const qulonglong kb = rest.toULongLong(&ok);
        // Signs are refused separately from the conversion, so "+5" does not count as a figure.
        if (!ok || rest.startsWith('+') || rest.startsWith('-'))
            return std::nullopt;
        return std::uint64_t(kb);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> readTotalKilobytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The line comes first; a bounded read is enough and cannot be fooled by a huge file.
    return totalKilobytes(file.read(4096));
}

// Division drops the remainder before 1 is added: 2000 kB gives 1 + 1 = 2.
QString ramText(std::uint64_t kilobytes) {
    return QString::number(kilobytes / 1024 + 1) + QStringLiteral(" MB RAM");
}

} // namespace MachineMemory
