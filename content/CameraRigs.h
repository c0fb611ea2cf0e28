#pragma once
// The game camera's four rigs and the level colours (sky and fog) it cycles
// through. docs/interface.md gives the reason for each number. The rigs are
// offsets from the followed point (the squad centre, or the origin before
// the run), so they hold on every level whatever its length.
#include <array>

#include "engine/core/Math.h"
#include "game/ui/CameraScript.h"

namespace engine {
class Camera;
}

namespace Harrowmere::Content {

namespace CameraRigs {
using Rig = CameraScript::Rig;
// Before the run: the grid fills the middle half of a portrait screen, with
// the shop's room below it and the labels' above.
inline constexpr Rig kPre{{0.0f, 8.5f, -5.5f}, {52.0f, 0.0f, 0.0f}, 58.0f};
// Running: further back and flatter, so the rows of walls ahead are seen in time.
inline constexpr Rig kGame{{0.0f, 10.0f, -8.0f}, {40.0f, 0.0f, 0.0f}, 60.0f};
// Fighting: higher, over the whole width of the arena and its far end, and
// wide enough to hold a squad standing at either edge of the track.
inline constexpr Rig kFight{{0.0f, 14.0f, -9.0f}, {45.0f, 0.0f, 0.0f}, 62.0f};
// Won: behind the squad and lower, on the road it came down, far enough to
// hold the whole track's width (the camera no longer follows sideways after
// a win), the squad in the band between the title and the figures. It keeps
// the fight rig's heading, so the blend only sinks and backs away: nothing
// comes between camera and squad, and the sun stays behind the camera. The
// soldiers turn round to it to cheer (their rig's victory turn).
inline constexpr Rig kWin{{0.0f, 6.0f, -16.5f}, {24.0f, 0.0f, 0.0f}, 58.0f};

// Sky and fog per level, cycled; level 1 (index 0) keeps the daylight sky.
inline constexpr std::array<engine::Color, 5> kLevelColors{{
    {0.55f, 0.75f, 0.95f, 1.0f},  // clear sky
    {0.96f, 0.74f, 0.60f, 1.0f},  // dusk peach
    {0.62f, 0.88f, 0.78f, 1.0f},  // mint
    {0.76f, 0.70f, 0.93f, 1.0f},  // lavender
    {0.95f, 0.87f, 0.60f, 1.0f},  // pale gold
}};
}  // namespace CameraRigs

// Puts the camera script with the rigs and colours on the camera's object.
CameraScript& AddCameraRigs(engine::Camera& cam);

}  // namespace Harrowmere::Content
