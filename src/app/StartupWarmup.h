#pragma once

// Start-up work the first screen waits for, begun early or done in bulk.
//
// Each page the program touches for the first time costs a page fault, and on a virtual
// machine a fault is dear: building the twenty windows touches a few thousand fresh heap pages
// one at a time. Asking the kernel to populate a block of the heap up front costs a small part
// of that. The font configuration, which the first text drawn waits for, can be read on the
// other core while the application connects to the display.

#include <cstddef>
#include <future>

namespace StartupWarmup {

// Grows the heap by `bytes` (kept as malloc's top pad, so freeing does not give it back) and
// has the kernel populate it. Does nothing where that cannot be done.
void prepareHeap(std::size_t bytes);

// Reads the font configuration on a thread of its own. Touches no Qt object, so it may run
// before the application object exists.
void loadFontConfiguration();

// Connects to the desktop's session bus on a thread of its own, so that the first window,
// whose building asks for it (the accessibility bridge does), finds the connection made instead
// of waiting for it. Only when the environment names a bus: without one Qt may start a bus of
// its own, which is left to Qt. Call after the application object exists; the future must be
// done with before the application object goes.
std::future<void> connectSessionBus();

} // namespace StartupWarmup
