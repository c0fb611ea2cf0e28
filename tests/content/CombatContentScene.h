#pragma once
// A new process with the game's content registered and the template tables
// loaded, on a temporary data folder: the fixture of the combat content
// tests, which instantiate the shipped templates and run them headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/ClassState.h"
#include "game/run/RunState.h"
#include "content/Content.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/ui/GameUI.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/SaveRecords.h"
#include "kit/progress/Settings.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/util/Helpers.h"
#include "support/DataFolder.h"

namespace content_test {

inline constexpr float kDt = 1.0f / 60.0f;

class CombatContent : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::TestTempPath("content");
        std::filesystem::remove_all(dir);
        engine::Platform::SetPersistentDataPath(dir.string());
        Reset();
        Harrowmere::Content::RegisterResources();
        Oskvane::GameKit::DataBase::Init();
        Oskvane::GameKit::SaveLoad::Init();
        Oskvane::GameKit::GameController::Init();
    }
    void TearDown() override {
        world.Quit();
        Reset();
        engine::Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    static void Reset() {
        using namespace Oskvane::GameKit;
        engine::Input::Reset();
        engine::ResetClassState();
    }

    // The level index and damage upgrade of the progress the game loads.
    static void LoadProgress(int levelIndex, int damageLevel) {
        using namespace Oskvane::GameKit;
        // The values go out through the save and come back by a fresh Init of both classes, the
        // way a start-up gets them. Call it after SetUp, which has set the data folder.
        SaveLoad::SaveProgress(ProgressData(levelIndex, 0, damageLevel, 0, 0, false));
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        GameController::ResetForTests();
        GameController::Init();
    }

    // A copy of a registered template; fails the test when there is none.
    engine::GameObject& Spawn(const std::string& path, const engine::Vector3& at = {0.0f, 0.0f, 0.0f}, float yaw = 0.0f) {
        const std::shared_ptr<engine::Template> tpl = engine::Resources::LoadTemplate(path);
        EXPECT_TRUE(tpl) << path;
        engine::GameObject* go = tpl ? world.Instantiate(*tpl, at, engine::EulerDegrees({0.0f, yaw, 0.0f})) : nullptr;
        if (!go) {
            // The function returns a reference, so the failure is recorded and an empty object
            // stands in for the copy; the test can then run on to its report.
            ADD_FAILURE() << "no copy of " << path;
            return world.CreateGameObject("missing");
        }
        return *go;
    }
    template <class T>
    T& SpawnUnit(const std::string& path, const engine::Vector3& at = {0.0f, 0.0f, 0.0f}, float yaw = 0.0f) {
        engine::GameObject& go = Spawn(path, at, yaw);
        T* unit = go.GetComponent<T>();
        if (!unit) {
            ADD_FAILURE() << path << " has no unit of the expected kind";
            return go.AddComponent<T>();
        }
        return *unit;
    }
    void Frames(int n) {
        // At the fixed step, 60 frames are one second of game time.
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    std::filesystem::path dir;
    engine::World world;
};

}  // namespace content_test
