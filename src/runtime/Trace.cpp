/*
 * Writes timestamped lines to standard error when the environment asks for them.
 */
#include "runtime/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Trace {

bool enabled() {
    // Read once, at the first call, so later changes to the environment have no effect. An empty
    // value counts as off.
    static const bool on = [] {
        const char* v = std::getenv("BRINDLEMAR_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}

void mark(const char* what, const char* detail) {
    if (!enabled())
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "trace %lld %s%s%s\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, what,
                 detail ? " " : "", detail ? detail : "");
    std::fflush(stderr);
}

void mark(const char* what) {
    mark(what, nullptr);
}

} // namespace Trace
