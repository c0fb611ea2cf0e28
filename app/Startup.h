#pragma once
// The start-up sequence shared by the desktop game and the headless runner:
// template database, save files, first scene, then the start-up steps that
// need the scene's subscribers (game state, language table, sound switch).
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/IoResult.h"

namespace engine {
class World;
}

namespace app {

// Applies the data folder and locks it for as long as the result lives (the
// process, in the executable): two instances on one folder would overwrite
// each other's saves. Busy, with a message naming the folder, when another
// instance holds it; an error too when the folder is there but cannot be
// locked. A folder that cannot be made is logged and the run goes on
// without the lock (and without saves, which report themselves). Once
// locked, the temporaries a killed run left of the game's own files go.
engine::IoResult<std::optional<engine::FolderLock>> ClaimDataFolder(const AppOptions& options);

// Applies the data folder, registers content and runs start-up in order.
// The boot scene comes first; without a --scene it moves on to the game
// by itself after its first frame. Returns false (with `error`) when the
// named start scene does not exist.
bool RunStartup(engine::World& world, const AppOptions& options, std::string& error);

// Runs frames of `frameTime` until the boot scene has moved on (at most
// kMaxBootFrames); nothing when another scene is active.
inline constexpr int kMaxBootFrames = 600;
void FinishBoot(engine::World& world, float frameTime);

// Puts back the game-wide state that RunStartup fills (saves, progress, the
// grid, languages, settings, templates, services), for tests and benchmarks
// that start the game more than once in one process.
void ResetStartupForTests();

// The final status line of a run: game state, level, coins, upgrades, absent
// time, the saves that did not reach the disk, and the save files left as
// they were at start-up (what needs them is refused).
std::string StatusJson();
// The line a scene reports of itself instead (the firing range's figures),
// read before the world quits; none for the other scenes.
std::optional<std::string> SceneReportJson(const engine::World& world);

// Saves of this run that did not reach the disk: failed writes, saves withheld
// from a file left as it was, a save folder that could not be made.
int SaveErrors();
// The status line's field naming the save files left as they are at
// start-up; empty while there are none.
std::string LeftAloneField();

}  // namespace app
