#include "content/Scenes.h"

#include "engine/core/World.h"
#include "kit/Services.h"

namespace Harrowmere::Content {

void BuildGameScene(engine::World& world) {
    world.CreateGameObject("Services").AddComponent<Oskvane::GameKit::Services>();
}

}  // namespace Harrowmere::Content
