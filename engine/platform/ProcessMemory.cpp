#include "engine/platform/ProcessMemory.h"

#include <algorithm>
#include <cstdio>

namespace engine::ProcessMemory {

std::optional<Use> Read() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return std::nullopt;
    Use use;
    int found = 0;
    char line[256];
    while (found < 2 && std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &use.residentKb) == 1 || std::sscanf(line, "VmHWM: %ld kB", &use.peakKb) == 1)
            ++found;
    }
    std::fclose(f);
    if (found < 2) return std::nullopt;
    return use;
}

namespace {
// The peaks that resets have ended; main thread only, as the resets.
long endedPeaksKb = 0;
}  // namespace

bool ResetPeak() {
    if (const std::optional<Use> use = Read()) endedPeaksKb = std::max(endedPeaksKb, use->peakKb);
    // "5" resets the peak resident size (Linux 4.0 and later).
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

long ProcessPeakKb() {
    const std::optional<Use> use = Read();
    return std::max(endedPeaksKb, use ? use->peakKb : 0L);
}

}  // namespace engine::ProcessMemory
