#pragma once
// Registers the game's authored content with the engine: text resources,
// templates and the scenes in build order.
namespace engine {
class World;
}

namespace Harrowmere::Content {

// Resources (templates, texts, clips). Safe to call more than once.
void RegisterResources();
// The scenes, in build order: "Boot" (index 0), then "Game".
void RegisterScenes(engine::World& world);

}  // namespace Harrowmere::Content
