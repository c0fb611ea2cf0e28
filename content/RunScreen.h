#pragma once
// The run screen's part that a run reads, until the game screens exist: the
// screens' hub (GameUI) with the joystick over the whole screen (a drag
// anywhere steers, a finger down fires; unconstrained, so each drag is
// measured from where it began, maxDist kJoyMaxDist canvas-scaled pixels)
// and the run-progress bar across the top. The ring and knob show only while
// a finger is down, where it is.
namespace engine {
class World;
}

namespace Harrowmere {
class GameUI;
}

namespace Harrowmere::Content {

inline constexpr float kJoyMaxDist = 70.0f;  // screen pixels of full deflection

// Builds the canvas with the hub into `world` and returns the hub.
GameUI& BuildRunScreen(engine::World& world);

}  // namespace Harrowmere::Content
