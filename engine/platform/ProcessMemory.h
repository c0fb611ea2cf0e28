#pragma once
// The process's own resident memory, as the kernel counts it (Linux:
// /proc/self/status), for the runner's figures and the soak. The kernel's
// counts can lag by the pages that threads have not reported yet (some
// hundred kB), so compare them with that slack.
#include <optional>

namespace engine::ProcessMemory {

struct Use {
    long residentKb = 0;  // VmRSS: resident now
    long peakKb = 0;      // VmHWM: the most resident since start or the last ResetPeak
};

// None where the platform does not tell.
std::optional<Use> Read();

// Starts a new peak from the resident memory of now, so that a peak read
// later covers only what came after. False where the kernel does not allow
// it; the peak then stays the process's since start.
bool ResetPeak();

// The most resident since the process started, across resets; 0 where the
// platform does not tell.
long ProcessPeakKb();

}  // namespace engine::ProcessMemory
