#pragma once
namespace engine {
class World;
}

namespace Harrowmere::Content {

// The game's one scene: services, level controller, camera, screens.
void BuildGameScene(engine::World& world);

}  // namespace Harrowmere::Content
