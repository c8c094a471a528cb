#pragma once

// The process's memory as Linux reports it, for benchmarks that state peaks.
namespace benchmemory {

// Hands freed memory back and restarts the peak (VmHWM) from the present resident size.
void resetPeak();
// A field of /proc/self/status ("VmRSS:", "VmHWM:") in MiB; 0 when it cannot be read.
double mib(const char *field);

} // namespace benchmemory
