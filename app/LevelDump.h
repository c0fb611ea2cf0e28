#pragma once
// The layout of the level just loaded, as one JSON document: what a level
// index gives, for tools and for the tests that pin the generator's draws.
// Taken the moment the run controller's LoadLevel returns (the track built,
// the level-changed event delivered, so the arena's spawner has drawn too),
// before any first-frame step: walls show the hit points Set gave them,
// sliders stand where they were authored.
//
// Fields (README.md documents each): level, levelLength, multiplier,
// prevPattern, helicopter, spawner, templates {barriers, soldiers, zombie,
// arenaZombies, boss}, barriers [with walls], zombies, bonusSoldiers, draws.
// Lists are in creation order (zombies in Zombie::Zombies order). Numbers
// are printed with %.6g, so the same build gives the same bytes.
#include <cstdint>
#include <string>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

// What the caller saw before the load: the previous barrier's pattern and
// the global generator's draw count.
struct BeforeLoad {
    int prevPattern = -1;
    std::uint64_t drawCount = 0;
};

// Loads the current level through the scene's run controller (as its first
// frame would) and returns the document. Empty when the scene has no run
// controller.
std::string LoadAndDumpLevel(engine::World& world);

// --dump-level L: starts the game headless on a fresh temporary data folder
// at level L, loads it, prints the document and returns the exit code.
int RunLevelDump(const AppOptions& options);

// The document for the level loaded last; `before` as captured before the load.
std::string DumpLevelJson(const engine::World& world, const BeforeLoad& before);

}  // namespace app
