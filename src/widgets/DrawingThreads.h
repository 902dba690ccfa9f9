#pragma once

// Qt draws, scales and converts large pictures on the threads of its global thread pool, and
// makes a thread whenever the pool has fewer than it may use. When no thread can be made (the
// process is at its address-space or task limit, as when memory has run short), Qt waits for
// ever for work it gave to a thread that never started, and the window freezes: even the
// message that says memory ran short could not be drawn. The pool is therefore given a fixed
// number of threads, started at once while they can be, and kept for the whole run, so that
// drawing never needs a new thread.
namespace DrawingThreads {

// At most this many threads draw, whatever the number of cores.
constexpr int kMaximum = 4;

// Fixes the pool's size and starts its threads. Returns how many the pool keeps.
int reserve();

} // namespace DrawingThreads
