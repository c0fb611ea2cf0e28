/*
 * Answers two questions for the engine: where persistent data lives and what the local time is.
 * Both answers can be overridden through the globals below. A clock request takes the fixed or
 * system time first, then passes it through the installed tap, which has the last word.
 */
#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace engine::Platform {
namespace {
std::string gDataPathOverride;
std::int64_t gFixedTicks = 0;
ClockTap* gClockTap = nullptr;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
}  // namespace

std::string PersistentDataPath() {
    if (!gDataPathOverride.empty()) return gDataPathOverride;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + kProductName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + kProductName;
    return std::string("./") + kProductName;
}

void SetPersistentDataPath(std::string path) { gDataPathOverride = std::move(path); }

namespace {
std::int64_t SystemLocalNowTicks() {
    if (gFixedTicks != 0) return gFixedTicks;
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset is added in whole seconds, the rest as ten ticks per microsecond: 1.5 s
    // after the Unix epoch at UTC+1 gives kUnixEpochTicks + 3601 * 10,000,000 + 500,000 * 10.
    return kUnixEpochTicks + (static_cast<std::int64_t>(seconds) + local.tm_gmtoff) * kTicksPerSecond +
           (sinceEpoch % 1'000'000) * 10;
}
}  // namespace

std::int64_t LocalNowTicks() {
    const std::int64_t system = SystemLocalNowTicks();
    return gClockTap ? gClockTap->Read(system) : system;
}

void SetFixedLocalTicks(std::int64_t ticks) { gFixedTicks = ticks; }

void SetClockTap(ClockTap* tap) { gClockTap = tap; }

}  // namespace engine::Platform
