#pragma once
namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kGameScene = "Game";  // build index 0

// The game's scene: services, light and the camera on its rigs, the level
// (generator, track's end, arena, scenery), the run controller, the screens
// and the squad's grid.
void BuildGameScene(engine::World& world);

}  // namespace Harrowmere::Content
