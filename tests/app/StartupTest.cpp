// The start-up sequence as the executable runs it, checked before the first frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Startup.h"
#include "app/AppTestSupport.h"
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
    fs::path dir;
};

}  // namespace

TEST_F(Startup, EverythingIsLoadedBeforeTheFirstFrame) {
    engine::World world;
    const app::testing::QuitOnExit quit(world);
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    std::string error;
    ASSERT_TRUE(app::RunStartup(world, options, error)) << error;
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
    // The game scene's persistent services are up.
    EXPECT_NE(Services::Instance(), nullptr);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(world.ActiveSceneIndex(), world.SceneIndexByName("Game"));
}

TEST_F(Startup, UnknownSceneIsRefused) {
    engine::World world;
    const app::testing::QuitOnExit quit(world);
    app::AppOptions options;
    options.dataDir = dir.string();
    options.scene = "Nowhere";
    std::string error;
    EXPECT_FALSE(app::RunStartup(world, options, error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
}
