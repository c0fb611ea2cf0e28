#include "app/Startup.h"

#include <cstdio>

#include "content/Content.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/notifications/DesktopService.h"
#include "kit/templates/DataBase.h"
#include "kit/progress/GameController.h"
#include "kit/text/LanguageManager.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"

namespace app {

using namespace Oskvane::GameKit;

namespace {

// The saved level index becomes `level`, as if the player had got that far;
// the game then loads it from the file like any other progress.
void StartAtLevel(int level) {
    ProgressData record;
    record.Clone(SaveLoad::ProgressData());
    record.SetLevel(level);
    SaveLoad::SaveProgress(record);
    SaveLoad::Init();
}

}  // namespace

bool RunStartup(engine::World& world, const AppOptions& options, std::string& error) {
    if (!options.dataDir.empty()) engine::Platform::SetPersistentDataPath(options.dataDir);
    // Headless runs keep the recording service, so they never reach the desktop.
    if (!options.headless)
        engine::Notifications::SetService(std::make_unique<engine::Notifications::DesktopService>());
    Harrowmere::Content::RegisterResources();
    Harrowmere::Content::RegisterScenes(world);

    int scene = 0;
    if (!options.scene.empty()) {
        scene = world.SceneIndexByName(options.scene);
        if (scene < 0) {
            error = "unknown scene '" + options.scene + "'";
            return false;
        }
    }

    DataBase::Init();
    SaveLoad::Init();
    if (options.startLevel >= 0) StartAtLevel(options.startLevel);
    world.LoadSceneNow(scene);
    // The scene's objects have subscribed; these three have no fixed order.
    GameController::Init();
    LanguageManager::Init();
    Settings::AdjustVolume();
    return true;
}

std::string StatusJson() {
    const double absentSeconds =
        static_cast<double>(GameController::AbsentTime()) / static_cast<double>(engine::Platform::kTicksPerSecond);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"gameState\":\"%s\",\"levelIndex\":%d,\"coins\":%d,\"damage\":%d,\"income\":%d,"
                  "\"absentSeconds\":%.3f}",
                  ToString(GameController::GameState()), GameController::LevelIndex(), GameController::Coins(),
                  GameController::Damage(), GameController::Income(), absentSeconds);
    return buf;
}

}  // namespace app
