#include "content/Content.h"

#include "content/Scenes.h"
#include "engine/core/World.h"

namespace Harrowmere::Content {

void RegisterResources() {}

void RegisterScenes(engine::World& world) { world.RegisterScene("Game", BuildGameScene); }

}  // namespace Harrowmere::Content
