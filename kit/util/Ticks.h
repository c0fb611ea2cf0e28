#pragma once
// Local date-times and time spans as .NET ticks (100 ns). The save records
// store them and the notifications schedule by them; neither owns the unit.
#include <cstdint>

namespace Oskvane::GameKit {

// Local date-time as 100 ns ticks since 0001-01-01 00:00.
using DateTimeTicks = std::int64_t;
// A time span in 100 ns ticks.
using TimeSpanTicks = std::int64_t;

}  // namespace Oskvane::GameKit
