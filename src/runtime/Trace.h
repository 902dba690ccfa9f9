#pragma once

// Timing marks for finding where a user's wait goes. Off unless BRINDLEMAR_TRACE is set (to
// anything but "0"); then each mark is one line on standard error:
//     trace <wall clock in nanoseconds> <what>
// The wall clock lets a script outside the program set its own times against the marks.
namespace Trace {

bool enabled();
void mark(const char* what);
void mark(const char* what, const char* detail);

} // namespace Trace
