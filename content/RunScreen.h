#pragma once
// The run screen's part that a run reads, until the game screens exist: the
// screens' hub (GameUI) with the joystick over the whole screen (a finger
// down fires; a swipe steers: the stick reads the finger's movement of each
// frame, so the squad follows the finger sideways, 0.7 / 60 units per pixel
// at 60 frames a second) and the run-progress bar across the top. The ring
// shows where the drag began and the knob where the finger is, only while a
// finger is down. docs/level.md says why a swipe.
namespace engine {
class World;
}

namespace Harrowmere {
class GameUI;
}

namespace Harrowmere::Content {

// Builds the canvas with the hub into `world` and returns the hub.
GameUI& BuildRunScreen(engine::World& world);

}  // namespace Harrowmere::Content
