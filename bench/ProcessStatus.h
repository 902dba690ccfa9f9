#pragma once

// This process's memory as the kernel counts it, for the benchmarks' memory figures.
namespace ProcessStatus {

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM", "RssAnon"); -1 when absent.
long kib(const char* field);
// The high-water mark (VmHWM) starts again from the memory in use now.
void resetPeak();

} // namespace ProcessStatus
