#include "app/Startup.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "content/Boot.h"
#include "content/Content.h"
#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "content/Range.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/notifications/DesktopService.h"
#include "kit/templates/DataBase.h"
#include "kit/progress/GameController.h"
#include "kit/text/LanguageManager.h"
#include "kit/progress/SaveJournal.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"
#include "kit/services/NotificationManager.h"
#include "kit/services/Performancer.h"
#include "kit/services/Services.h"
#include "game/inventory/Inventory.h"

namespace app {

using namespace Oskvane::GameKit;

namespace {

// The saved level index becomes `level`, as if the player had got that far;
// the game then loads it from the file like any other progress.
const char* FileName(SaveLoad::File file) {
    switch (file) {
        case SaveLoad::File::Inventory: return "inventory";
        case SaveLoad::File::Progress: return "progress";
        case SaveLoad::File::Settings: return "settings";
    }
    return "?";
}

// After each write that reached the disk, "<file> <the record's bytes in hex>":
// a record of what a kill at any later moment must not lose.
bool TraceSaves(const std::string& path, std::string& error) {
    auto trace = std::make_shared<engine::OutputFile>(path);
    if (const engine::IoStatus made = trace->Replace({}); !made) {
        error = "cannot write the save trace '" + path + "': " + made.error().message;
        return false;
    }
    SaveLoad::SetWrittenHook([trace](SaveLoad::File file, std::span<const std::uint8_t> bytes) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string line = FileName(file);
        line += ' ';
        for (const std::uint8_t b : bytes) {
            line += kHex[b >> 4];
            line += kHex[b & 15];
        }
        line += '\n';
        // On the writer's thread: nothing to tell a failure to but the trace itself.
        (void)trace->Append(line);
    });
    return true;
}

// Nobody else writes here now, so a temporary of the game's own files is a
// dead process's; anything else that looks like one is the player's.
void RemoveStaleTemporaries() {
    const std::string progress = SaveLoad::ProgressPath();
    const std::string journal = progress.substr(0, progress.find_last_of('/') + 1) + SaveJournal::kFileName;
    for (const std::string& path : {SaveLoad::InventoryPath(), progress, SaveLoad::SettingsPath(), journal,
                                    engine::Notifications::DesktopService::DefaultPath()})
        engine::Files::RemoveStaleTemporaries(path);
}

}  // namespace

engine::IoResult<std::optional<engine::FolderLock>> ClaimDataFolder(const AppOptions& options) {
    if (!options.dataDir.empty()) engine::Platform::SetPersistentDataPath(options.dataDir);
    const std::string folder = engine::Platform::PersistentDataPath();
    engine::IoResult<engine::FolderLock> lock = engine::FolderLock::Acquire(folder);
    if (lock) {
        if (!lock->LockFileProblem().empty())
            engine::Log::Warning("The data folder '" + folder + "' is locked by itself alone: " + lock->LockFileProblem());
        RemoveStaleTemporaries();
        return std::optional<engine::FolderLock>(std::move(*lock));
    }
    if (lock.kind() == engine::IoErrorKind::Busy)
        return engine::IoError{engine::IoErrorKind::Busy, "the data folder '" + folder + "' is in use by another " +
                                                              engine::Platform::kProductName + " (" +
                                                              lock.error().message + "); close it or give another --data-dir"};
    // A folder that is there but cannot be locked could be shared unseen.
    if (engine::Files::IsDirectory(folder))
        return engine::IoError{lock.kind(), "the data folder '" + folder + "' cannot be locked against a second " +
                                                engine::Platform::kProductName + " (" + lock.error().message +
                                                "); mend it or give another --data-dir"};
    // None at all: nothing can be saved, which the saves' own errors report.
    engine::Log::Warning("Cannot make the data folder '" + folder + "' (" + lock.error().message + ")");
    return std::optional<engine::FolderLock>();
}

bool RunStartup(engine::World& world, const AppOptions& options, std::string& error) {
    if (!options.dataDir.empty()) engine::Platform::SetPersistentDataPath(options.dataDir);
    // Headless runs keep the recording service, so they never reach the desktop.
    if (!options.headless)
        engine::Notifications::SetService(std::make_unique<engine::Notifications::DesktopService>());
    Harrowmere::Content::RegisterResources();
    Harrowmere::Content::RegisterScenes(world);
    Harrowmere::Content::Range::SetOptions(
        {options.rangeZombies >= 0 ? options.rangeZombies : Harrowmere::Content::Range::kDefaultZombies, options.rangeBoss});

    const int boot = world.SceneIndexByName(Harrowmere::Content::kBootScene);
    int scene = boot;
    if (!options.scene.empty()) {
        scene = world.SceneIndexByName(options.scene);
        if (scene < 0) {
            error = "unknown scene '" + options.scene + "'";
            return false;
        }
    }

    if (!options.traceSaves.empty() && !TraceSaves(options.traceSaves, error)) return false;
    DataBase::Init();
    SaveLoad::Init();
    // The boot scene's services come up first, in every start; a scene named
    // on the command line follows at once, in place of the boot's switch.
    world.LoadSceneNow(boot);
    if (scene != boot) world.LoadSceneNow(scene);
    // The scene's objects have subscribed; these three have no fixed order.
    GameController::Init();
    // Before any first frame, so the first level loaded is this one.
    if (options.startLevel >= 0) GameController::StartAtLevel(options.startLevel);
    LanguageManager::Init();
    Settings::AdjustVolume();
    return true;
}

void FinishBoot(engine::World& world, float frameTime) {
    const int boot = world.SceneIndexByName(Harrowmere::Content::kBootScene);
    // Its switcher waits no time: one frame, but never a hang on a changed boot.
    for (int i = 0; i < kMaxBootFrames && world.ActiveSceneIndex() == boot; ++i) world.Frame(frameTime);
}

void ResetStartupForTests() {
    engine::ResetClassState();
}

std::optional<std::string> SceneReportJson(const engine::World& world) {
    return Harrowmere::Content::Range::ReportJson(world);
}

std::string StatusJson() {
    const double absentSeconds =
        static_cast<double>(GameController::AbsentTime()) / static_cast<double>(engine::Platform::kTicksPerSecond);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"gameState\":\"%s\",\"levelIndex\":%d,\"coins\":%d,\"damage\":%d,\"income\":%d,"
                  "\"absentSeconds\":%.3f,\"saveErrors\":%d%s}",
                  ToString(GameController::GameState()), GameController::LevelIndex(), GameController::Coins(),
                  GameController::Damage(), GameController::Income(), absentSeconds, SaveErrors(), LeftAloneField().c_str());
    return buf;
}

int SaveErrors() { return SaveLoad::SaveErrors(); }

// The save files left as they are at start-up, whose saves (and whatever
// needs them) are refused: `,"leftAlone":[...]`, or nothing when there are
// none, so that the line of every ordinary run stays as it was.
std::string LeftAloneField() {
    std::string list;
    for (const auto& [file, name] : {std::pair{SaveLoad::File::Inventory, "inventory"}, std::pair{SaveLoad::File::Progress, "progress"},
                                     std::pair{SaveLoad::File::Settings, "settings"}})
        if (SaveLoad::LeftAlone(file)) list += std::string(list.empty() ? "" : ",") + "\"" + name + "\"";
    return list.empty() ? list : ",\"leftAlone\":[" + list + "]";
}

}  // namespace app
