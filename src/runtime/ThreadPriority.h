#pragma once

// Threads that work ahead for the interface (decoding pictures, reading the font configuration)
// must not take a core from the interface thread. A new thread otherwise tends to start on the
// core of the thread that made it and push it aside for a whole time slice, even with the
// other core idle; at idle priority it only runs where nothing else wants to. On a busy
// machine such a thread may get no core at all, so the interface thread never waits long for
// one: after a moment it does the work itself.

namespace ThreadPriority {

// Lowers the calling thread to idle priority. Does nothing where that cannot be done.
void yieldToInterface();

} // namespace ThreadPriority
