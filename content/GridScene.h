#pragma once
// The grid as the player meets it between runs: the squad built from the
// saved inventory on its nine cells, the camera on its start rig (the game
// rig on the first level), the level's sky and fog colour, the screens' hub
// with its click and coin sounds, and the passive-income window. Nothing
// starts a run here; drag soldiers with the mouse to move, swap and merge
// them (harrowmere --scene Grid); headless it runs the same.
namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kGridScene = "Grid";

void RegisterGridScene(engine::World& world);
void BuildGridScene(engine::World& world);

}  // namespace Harrowmere::Content
