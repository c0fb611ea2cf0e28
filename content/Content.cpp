#include "content/Content.h"

#include "content/Languages.h"
#include "content/Scenes.h"
#include "content/Showcase.h"
#include "engine/core/World.h"

namespace Harrowmere::Content {

void RegisterResources() { RegisterLanguages(); }

void RegisterScenes(engine::World& world) {
    world.RegisterScene("Game", BuildGameScene);
    RegisterShowcase(world);
}

}  // namespace Harrowmere::Content
