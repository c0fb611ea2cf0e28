#pragma once
namespace engine {
class World;
}

namespace Harrowmere::Content {

// The game's scene (kGameScene, after the boot scene that brings the
// services): light and the camera on its rigs, the level (generator, track's
// end, arena, scenery), the run controller, the screens and the squad's grid.
void BuildGameScene(engine::World& world);

}  // namespace Harrowmere::Content
