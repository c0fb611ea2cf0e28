#pragma once
// The level designer's previews: the level of the saved level index as the
// game builds it (the generator, the arena, the scenery), seen from the game
// camera's place behind a squad of five at the start ("LevelPreview"), or
// from the end of the track with the gate open on the arena
// ("ArenaPreview"). harrowmere --scene LevelPreview; nothing in the game
// loads them. The preview loads the level as the run controller does (seed,
// LevelData, Generate, the level-changed event) at its first frame.
namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kLevelPreviewScene = "LevelPreview";
inline constexpr const char* kArenaPreviewScene = "ArenaPreview";

void RegisterLevelPreviews(engine::World& world);

}  // namespace Harrowmere::Content
