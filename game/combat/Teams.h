#pragma once
// The two sides of a fight. Hits from a unit's own side are ignored.
#include <cstdint>

namespace Harrowmere {

enum class Teams : std::int32_t { Player = 0, Enemy = 1 };

}  // namespace Harrowmere
