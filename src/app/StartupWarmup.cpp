#include "app/StartupWarmup.h"

#include "runtime/ThreadPriority.h"

#include <QDBusConnection>
#include <cstdint>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <future>
#include <malloc.h>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace StartupWarmup {

void prepareHeap(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE) && !defined(__SANITIZE_ADDRESS__)
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Blocks up to a quarter of it come from the heap rather than from mappings of their own,
    // which would each be faulted in page by page again.
    mallopt(M_MMAP_THRESHOLD, int(bytes / 4));
    mallopt(M_TOP_PAD, int(bytes));
    // A block larger than any free space left by what ran before main makes the heap grow.
    void* probe = std::malloc(bytes / 8);
    const auto from = reinterpret_cast<std::uintptr_t>(probe) & ~(page - 1);
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(page - 1);
    if (probe && top > from)
        madvise(reinterpret_cast<void*>(from), top - from, MADV_POPULATE_WRITE);
    std::free(probe);
#else
    (void)bytes;
#endif
}

void loadFontConfiguration() {
    try {
        std::thread([] {
            ThreadPriority::yieldToInterface();
            FcInit();
        }).detach();
    } catch (const std::system_error&) {
        // The first text drawn reads it then.
    }
}

std::future<void> connectSessionBus() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return {};
    try {
        return std::async(std::launch::async, [] { (void)QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        return {}; // made when first needed, as without this
    }
}

} // namespace StartupWarmup
