#pragma once
// The game's outdoor light, shared by the scenes: a pale blue sky that the
// fog fades into, soft ambient light, the sun from behind the camera's left
// shoulder, and the main camera (tagged "MainCamera", 60 degrees of view).
#include "engine/core/Math.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace Harrowmere::Content {

struct Daylight {
    engine::Color sky{0.55f, 0.75f, 0.95f, 1.0f};
    // Clear of fog up to the next row of walls seen from the run camera
    // (about 30 units), so pale low-value walls keep their contrast under
    // every level's fog colour; the far rows and the scenery still fade.
    float fogStart = 28.0f;
    float fogEnd = 80.0f;
};

// Sets the light and fog and makes the camera, which the caller places.
engine::Camera& BuildDaylight(engine::World& world, const Daylight& daylight = {});

}  // namespace Harrowmere::Content
