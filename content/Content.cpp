#include "content/Content.h"

#include "content/Scenes.h"
#include "content/Showcase.h"
#include "engine/core/World.h"

namespace Harrowmere::Content {

void RegisterResources() {}

void RegisterScenes(engine::World& world) {
    world.RegisterScene("Game", BuildGameScene);
    RegisterShowcase(world);  // after the game's scenes: never the start scene unless asked for
}

}  // namespace Harrowmere::Content
