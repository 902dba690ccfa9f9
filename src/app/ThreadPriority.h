#pragma once

// Threads that work ahead for the interface (decoding pictures, reading the font configuration)
// must not take a core from the interface thread. A new thread otherwise tends to start on the
// core of the thread that made it and push it aside for a whole time slice, even with the
// other core idle; at idle priority it only runs where nothing else wants to.

namespace ThreadPriority {

// Lowers the calling thread to idle priority. Does nothing where that cannot be done.
void yieldToInterface();

} // namespace ThreadPriority
