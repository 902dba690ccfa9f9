#pragma once

// Holds a forked child's address space to `extra` bytes over what it maps now, so that its next
// large allocation fails as on a machine without the memory. Only for a child that does nothing
// but the work under test: a process that paints or runs threads must never be limited so (Qt
// waits for ever on drawing threads it could not start).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

inline bool limitChildAddressSpace(unsigned long long extra) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    unsigned long long mappedKiB = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmSize:", 7) == 0)
            mappedKiB = std::strtoull(line + 7, nullptr, 10);
    }
    std::fclose(status);
    if (mappedKiB == 0)
        return false;
    const rlimit limit{rlim_t(mappedKiB * 1024 + extra), RLIM_INFINITY};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}
