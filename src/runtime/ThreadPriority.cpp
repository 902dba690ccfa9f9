/*
 * Puts the calling thread under Linux's SCHED_IDLE policy; without that policy it compiles to
 * nothing.
 */
#include "runtime/ThreadPriority.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace ThreadPriority {

void yieldToInterface() {
#if defined(__linux__) && defined(SCHED_IDLE)
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
}

} // namespace ThreadPriority
