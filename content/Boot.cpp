#include "content/Boot.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "kit/feedback/MusicManager.h"
#include "kit/level/SceneSwitcher.h"
#include "kit/services/NotificationManager.h"
#include "kit/services/Performancer.h"
#include "kit/services/Services.h"

namespace Harrowmere::Content {

using namespace engine;
using namespace Oskvane::GameKit;

void BuildBootScene(World& world) {
    // 1. The services that outlive the scene.
    world.CreateGameObject("Services").AddComponent<Services>();
    world.CreateGameObject("NotificationManager").AddComponent<NotificationManager>().id = kNotificationChannel;
    MusicManager& music = world.CreateGameObject("MusicManager").AddComponent<MusicManager>();
    for (auto& track : Resources::LoadAll<AudioClip>(kMusicFolder)) music.music.push_back(std::move(track));
    world.CreateGameObject("Performancer").AddComponent<Performancer>();
    // 2. On to the game as soon as the services have had their first frame:
    //    nothing here is worth a wait.
    world.CreateGameObject("SceneSwitcher").AddComponent<SceneSwitcher>().delay = 0.0f;
}

}  // namespace Harrowmere::Content
