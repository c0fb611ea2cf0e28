/*
 * Times a start as a chain of steps on the monotonic clock, each Mark closing the stretch that the
 * previous one opened, and writes the figures as JSON. The time from the exec stands apart from
 * that chain: it is the boot clock less the start tick found in /proc/self/stat. The first call of
 * Get sets the zero for sinceMainMs and for the first step.
 */
#include "app/ColdStart.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

namespace {

double NowMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Field 22 of /proc/self/stat: the start in clock ticks since boot. The
// command name (field 2) is in parentheses and may hold spaces, so counting
// starts after its closing one.
double ExecSinceBootMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream rest(stat.substr(close + 1));
    std::string field;
    // The text after the parenthesis begins at field 3, so the twentieth read leaves field 22 in
    // `field`.
    for (int i = 3; i <= 22; ++i)
        if (!(rest >> field)) return -1.0;
    const long ticks = sysconf(_SC_CLK_TCK);
    // At 100 ticks a second, 12345 ticks become 123450 ms.
    return ticks > 0 ? std::stod(field) * 1000.0 / static_cast<double>(ticks) : -1.0;
}

}  // namespace

ColdStart& ColdStart::Get() {
    static ColdStart clock;
    return clock;
}

ColdStart::ColdStart() : startMs_(NowMs(CLOCK_MONOTONIC)), lastMs_(startMs_) {}

void ColdStart::Mark(const char* name) {
    const double now = NowMs(CLOCK_MONOTONIC);
    steps_.push_back({name, now - lastMs_});
    lastMs_ = now;
}

double ColdStart::SinceExecMs() {
    const double exec = ExecSinceBootMs();
    return exec < 0.0 ? -1.0 : NowMs(CLOCK_BOOTTIME) - exec;
}

std::string ColdStart::Json() const {
    char buf[64];
    std::string out = "{";
    std::snprintf(buf, sizeof buf, "\"sinceExecMs\":%.1f,\"sinceMainMs\":%.1f", SinceExecMs(),
                  NowMs(CLOCK_MONOTONIC) - startMs_);
    out += buf;
    out += ",\"steps\":{";
    for (size_t i = 0; i < steps_.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s\"%s\":%.1f", i ? "," : "", steps_[i].name, steps_[i].ms);
        out += buf;
    }
    return out + "}}";
}

}  // namespace app
