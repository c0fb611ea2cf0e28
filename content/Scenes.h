#pragma once
namespace engine {
class World;
}

namespace Harrowmere::Content {

// The game's scene: light and camera, the level (generator,
// track's end, arena, scenery), the run controller, the run screen and the
// squad built from the saved grid.
void BuildGameScene(engine::World& world);

}  // namespace Harrowmere::Content
