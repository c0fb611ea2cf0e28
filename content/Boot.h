#pragma once
// The first scene of the build (index 0): the kit's process-wide services
// (Services, NotificationManager, MusicManager, Performancer), which survive
// every later scene load, and a SceneSwitcher that moves on to the next scene
// in the build, the game, after its first frame. Loading it again later
// builds nothing twice: the services' copies remove themselves at creation
// and the switcher moves on once more.
namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kGameScene = "Game";
// The reminders' channel (NotificationManager's authored id).
inline constexpr const char* kNotificationChannel = "harrowmere_reminders";
// The folder of the music tracks that MusicManager shuffles.
inline constexpr const char* kMusicFolder = "Music";

void BuildBootScene(engine::World& world);

}  // namespace Harrowmere::Content
