#pragma once
// The barrier templates ("Barriers/<name>") and the walls' debris effect
// ("Effects/WallDebris"). Six rows, in the generator's order:
//
//   0 Walls       Walls   four plain walls
//   1 SlideLeft   Left    the left wall slides along the track (z, +-3)
//   2 SlideRight  Right   the right wall slides along the track
//   3 Sweeper     Center  a wall sweeps across the whole track (x, -3 .. 3)
//                         3.5 units ahead of two walls at the sides
//   4 SpinLeft    Left    the left wall spins about its axle
//   5 SpinRight   Right   the right wall spins about its axle
//
// Every wall: 1.9 x 2 x 0.5 on layer "Default", tagged "Wall" (standing) or
// "WallMoving" (sliding, spinning); child 0 its body, child 1 its number
// (white, outlined dark) carrying the bonus marker (a small grey soldier on
// a gold ring), inactive until the wall carries a bonus soldier. Details and
// the reason for every value: docs/level.md.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Gradient.h"
#include "engine/core/Resources.h"

namespace Harrowmere::Content {

namespace BarrierNames {
inline constexpr std::string_view kWalls = "Barriers/Walls";
inline constexpr std::string_view kSlideLeft = "Barriers/SlideLeft";
inline constexpr std::string_view kSlideRight = "Barriers/SlideRight";
inline constexpr std::string_view kSweeper = "Barriers/Sweeper";
inline constexpr std::string_view kSpinLeft = "Barriers/SpinLeft";
inline constexpr std::string_view kSpinRight = "Barriers/SpinRight";
// In the generator's order: index 0 is the plain row of the first levels.
inline constexpr std::string_view kAll[] = {kWalls, kSlideLeft, kSlideRight, kSweeper, kSpinLeft, kSpinRight};

inline constexpr std::string_view kDebrisEffect = "WallDebris";  // id in "Effects"
inline constexpr std::string_view kBonusSoldier = "Soldiers/Soldier_1";
}  // namespace BarrierNames

// Registers the barrier templates and the debris effect; a name already
// registered is kept. Needs the sounds (RegisterSounds) first.
void RegisterBarriers();

// The registered barrier templates, in the generator's order.
std::vector<std::shared_ptr<const engine::Template>> BarrierTemplates();

// The walls' colour by hp / 50.
engine::Gradient WallGradient();

}  // namespace Harrowmere::Content
