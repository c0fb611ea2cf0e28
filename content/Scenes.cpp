#include "content/Scenes.h"

#include "content/CameraRigs.h"
#include "content/Daylight.h"
#include "content/Grid.h"
#include "content/LevelScenery.h"
#include "content/Screens.h"
#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/level/Generator.h"

namespace Harrowmere::Content {

using namespace engine;

void BuildGameScene(World& world) {
    // 1. Light, fog and the camera on its rigs.
    AddCameraRigs(BuildDaylight(world));
    // 2. The level: the generator, the track's end with the arena, the scenery.
    const LevelObjects level = BuildLevel(world);
    // 3. The run controller, before the grid: its first load and its
    //    reaction to Pre must come before the grid builds the squad (a load
    //    removes every unit; starts and subscriptions run in creation order).
    LevelController& controller = world.CreateGameObject("LevelController").AddComponent<LevelController>();
    controller.generator = level.generator;
    // 4. The screens, the shop and the windows over them.
    BuildScreens(world);
    // 5. The squad's grid.
    BuildGrid(world);
}

}  // namespace Harrowmere::Content
