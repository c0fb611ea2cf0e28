#pragma once
// Registers the game's authored content with the engine: text resources,
// templates and the scenes in build order.
namespace engine {
class World;
}

namespace Harrowmere::Content {

// Resources (templates, texts, clips). Safe to call more than once.
void RegisterResources();
inline constexpr const char* kGameScene = "Game";

// The scenes, in build order; kGameScene is build index 0.
void RegisterScenes(engine::World& world);

}  // namespace Harrowmere::Content
