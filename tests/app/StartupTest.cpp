// The start-up sequence as the executable runs it, checked before the first frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Startup.h"
#include "content/Boot.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "kit/templates/DataBase.h"
#include "kit/progress/GameController.h"
#include "kit/text/LanguageManager.h"
#include "kit/progress/SaveLoad.h"
#include "kit/services/Services.h"
#include "engine/platform/notifications/HeadlessService.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "kit/feedback/MusicManager.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/level/UtilsScene.h"
#include "kit/services/NotificationManager.h"
#include "kit/services/Performancer.h"
#include "kit/progress/Settings.h"

using namespace Oskvane::GameKit;
namespace fs = std::filesystem;

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hm-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Reset();
    }
    void TearDown() override {
        Reset();
        engine::Platform::SetPersistentDataPath("");
        fs::remove_all(dir);
    }
    static void Reset() { app::ResetStartupForTests(); }
    // The executable's headless start-up on the test's folder.
    void Start(engine::World& world) const {
        app::AppOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        std::string error;
        ASSERT_TRUE(app::RunStartup(world, options, error)) << error;
    }
    fs::path dir;
};

}  // namespace

TEST_F(Startup, EverythingIsLoadedBeforeTheFirstFrame) {
    engine::World world;
    ASSERT_NO_FATAL_FAILURE(Start(world));
    EXPECT_EQ(world.time().frameCount, 0);

    for (const char* file : {"inventory.dat", "progress.dat", "settings.dat"})
        EXPECT_TRUE(engine::Files::Exists((dir / "save" / file).string())) << file;
    EXPECT_TRUE(LanguageManager::IsLoaded());
    EXPECT_EQ(LanguageManager::GetString("play"), "Play");
    // The sound switch has reached the game's mixer.
    const auto mixer = engine::Resources::Load<engine::AudioMixer>("Mixer");
    ASSERT_TRUE(mixer);
    float db = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("volume", db));
    EXPECT_EQ(db, Settings::MixerVolume);
    // The boot scene's persistent services are up; the game follows after a frame.
    EXPECT_NE(Services::Instance(), nullptr);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_EQ(world.SceneName(0), Harrowmere::Content::kBootScene);
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.ActiveSceneIndex(), world.SceneIndexByName(Harrowmere::Content::kGameScene));
    world.Quit();  // the scene's subscribers leave the static events
}

TEST_F(Startup, UnknownSceneIsRefused) {
    engine::World world;
    app::AppOptions options;
    options.dataDir = dir.string();
    options.scene = "Nowhere";
    std::string error;
    EXPECT_FALSE(app::RunStartup(world, options, error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
}

namespace {

// What must come through a scene load unharmed: one live copy of each
// persistent service, the same one, and as many subscribers of each static
// event as the game scene had before.
struct Survivors {
    std::vector<const void*> services;
    std::vector<int> counts;
    bool operator==(const Survivors&) const = default;
};

Survivors Look(const engine::World& world) {
    const auto one = [&world]<class T>(T*) -> const void* {
        const auto all = world.FindObjectsOfType<T>(true);
        return all.size() == 1 ? all.front() : nullptr;
    };
    return {{one(static_cast<Services*>(nullptr)), one(static_cast<NotificationManager*>(nullptr)),
             one(static_cast<MusicManager*>(nullptr)), one(static_cast<Performancer*>(nullptr))},
            {GameController::onGameStateChanged.Count(), GameController::onCoinsChanged.Count(),
             GameController::onDamageChanged.Count(), LevelControllerBase::onLevelChanged.Count(),
             Harrowmere::Inventory::onChanged.Count(), LanguageManager::onReload.Count(),
             Harrowmere::LevelController::onStageChanged.Count()}};
}

}  // namespace

TEST_F(Startup, LoadingTheGameOrTheBootAgainKeepsEveryServiceOnceAndEverySubscription) {
    struct Case {
        const char* name;
        void (*load)();
    };
    const Case cases[] = {
        {"restart the game", [] { Utils::SceneManagement::RestartScene(); }},
        {"the boot again", [] { Utils::SceneManagement::LoadScene(0); }},
        {"the game by name", [] { Utils::SceneManagement::LoadScene(1); }},
    };
    auto owned = std::make_unique<engine::Notifications::HeadlessService>();
    engine::Notifications::HeadlessService& device = *owned;
    engine::Notifications::SetService(std::move(owned));
    engine::World world;
    ASSERT_NO_FATAL_FAILURE(Start(world));
    app::FinishBoot(world, 1.0f / 60);
    const int game = world.SceneIndexByName(Harrowmere::Content::kGameScene);
    ASSERT_EQ(world.ActiveSceneIndex(), game);
    world.Frame(1.0f / 60);
    const Survivors before = Look(world);
    for (const void* service : before.services) ASSERT_NE(service, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.load();
        world.Frame(1.0f / 60);
        app::FinishBoot(world, 1.0f / 60);
        ASSERT_EQ(world.ActiveSceneIndex(), game);
        world.Frame(1.0f / 60);
        EXPECT_EQ(Look(world), before);
        EXPECT_EQ(Services::Instance(), before.services[0]);
        EXPECT_EQ(MusicManager::Instance(), before.services[2]);
    }
    // The services still do their work: the reminder queued before the loads
    // is scheduled when the game goes to the background.
    const int sent = device.CountOf(engine::Notifications::HeadlessService::CallKind::Send);
    NotificationManager::QueueNotification(Notification(3600LL * engine::Platform::kTicksPerSecond, 1, "boot", "t", "b"));
    // Beside the game's own reminder (the passive income's), queued once.
    const auto queued = static_cast<int>(NotificationManager::instance()->notifications.size());
    EXPECT_EQ(queued, 2);
    world.SendApplicationPause(true);
    EXPECT_EQ(device.CountOf(engine::Notifications::HeadlessService::CallKind::Send), sent + queued);
    // And the new game scene plays: the state change reaches its run controller.
    GameController::StartGame();
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    EXPECT_GT(Harrowmere::LevelController::SoldierAveragePos().z, 0.0f);
    world.Quit();
}
