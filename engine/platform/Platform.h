#pragma once
// Services of the host platform: the persistent data folder, the local clock
// and the product's identity.
#include <cstdint>
#include <string>

namespace engine::Platform {

inline constexpr const char* kProductName = "Harrowmere";

// The persistent data folder: the override if one was set, else
// $XDG_DATA_HOME/Harrowmere, else ~/.local/share/Harrowmere. Not created here.
std::string PersistentDataPath();
void SetPersistentDataPath(std::string path);  // "" restores the default

// Local wall-clock time as .NET-style ticks: 100 ns units since
// 0001-01-01 00:00 in the local time zone.
std::int64_t LocalNowTicks();
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// A test clock; 0 restores the real one.
void SetFixedLocalTicks(std::int64_t ticks);

// Sees every reading of the local clock and decides what the reader gets: a
// session recorder keeps the system's value and hands it on, a replay hands
// back the recorded one. Main thread only (nothing else reads the clock).
class ClockTap {
public:
    virtual ~ClockTap() = default;
    virtual std::int64_t Read(std::int64_t systemTicks) = 0;
};
// nullptr removes it; not owned.
void SetClockTap(ClockTap* tap);

}  // namespace engine::Platform
