/*
 * Takes memory figures from Linux's /proc/self/status and resets the peak through clear_refs.
 */
#include "ProcessStatus.h"

#include <fstream>
#include <string>

namespace ProcessStatus {

long kib(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ':';
    std::string line;
    while (std::getline(status, line)) {
        // The colon in the prefix rules out longer field names; stol skips the padding and stops
        // at the unit.
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace ProcessStatus
