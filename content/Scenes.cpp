#include "content/Scenes.h"

#include "engine/core/World.h"
#include "kit/services/NotificationManager.h"
#include "kit/services/Performancer.h"
#include "kit/services/Services.h"

namespace Harrowmere::Content {

void BuildGameScene(engine::World& world) {
    world.CreateGameObject("Services").AddComponent<Oskvane::GameKit::Services>();

    auto& notifications = world.CreateGameObject("NotificationManager").AddComponent<Oskvane::GameKit::NotificationManager>();
    notifications.id = "harrowmere_reminders";

    world.CreateGameObject("Performancer").AddComponent<Oskvane::GameKit::Performancer>();
}

}  // namespace Harrowmere::Content
