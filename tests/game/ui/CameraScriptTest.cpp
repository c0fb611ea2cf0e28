// The camera's rigs, follow and level colours, on a headless scene whose
// stage a test switches in place of the run controller.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/run/RunState.h"
#include "engine/core/Camera.h"
#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Lighting.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "game/ui/CameraScript.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "support/DataFolder.h"
#include "support/Progress.h"

namespace {

using namespace engine;
using Harrowmere::CameraScript;
using Oskvane::GameKit::GameController;
using Rig = CameraScript::Rig;

constexpr float kDt = 0.02f;  // one physics step per frame

// Stands in for the run controller, which switches the stage and keeps the
// squad centre: its own per-frame step stays out.
struct StageDriver : Harrowmere::LevelController {
    using LevelController::SetFightStage;
    using LevelController::SetSoldierAveragePos;
    void Tick(Oskvane::GameKit::GameStates) override {}
};

const Rig kPre{{0.0f, 8.0f, -5.0f}, {50.0f, 0.0f, 0.0f}, 58.0f};
const Rig kGame{{1.0f, 10.0f, -8.0f}, {40.0f, 0.0f, 0.0f}, 60.0f};
const Rig kFight{{0.0f, 14.0f, -8.0f}, {45.0f, 10.0f, 0.0f}, 62.0f};
const Rig kWin{{1.0f, 3.0f, 6.0f}, {18.0f, 180.0f, 0.0f}, 50.0f};
const std::vector<Color> kColors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};

class CameraScene : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        world.Quit();
        Reset();
        folder.Forget();
    }
    static void Reset() {
        using namespace Oskvane::GameKit;
        engine::ResetClassState();
        RenderSettings::Reset();
    }

    void Build(int levelIndex, std::vector<Color> colors = kColors) {
        test_support::StartFromProgress({levelIndex, 0, 0, 0, 0, false});
        world.Build([&] {
            GameObject& go = world.CreateGameObject("Camera");
            cam = &go.AddComponent<Camera>();
            script = &go.AddComponent<CameraScript>();
            script->cam = cam;
            script->preRig = kPre;
            script->gameRig = kGame;
            script->fightRig = kFight;
            script->winRig = kWin;
            script->colors = std::move(colors);
            world.CreateGameObject("LevelController").AddComponent<StageDriver>();
        });
        Frame();
    }
    // One squad member, so the camera has a squad to follow.
    void AddSquadMember() {
        world.Build([&] { world.CreateGameObject("Member").AddComponent<Harrowmere::Soldier>().team = Harrowmere::Teams::Player; });
        world.FindObjectOfType<Harrowmere::Soldier>(true)->SetTaken(true);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    // The camera stands where the rig puts it, relative to `at`.
    void ExpectOn(const Rig& rig, const Vector3& at) const {
        const Vector3 p = cam->transform().position();
        const Vector3 want = at + rig.Offset();
        EXPECT_NEAR(p.x, want.x, 1e-4f);
        EXPECT_NEAR(p.y, want.y, 1e-4f);
        EXPECT_NEAR(p.z, want.z, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(cam->transform().rotation(), EulerDegrees(rig.Rotation()))), 1.0f, 1e-5f);
        EXPECT_NEAR(cam->fieldOfView(), rig.FOV(), 1e-4f);
    }

    test_support::DataFolder folder{"camera"};
    World world;
    Camera* cam = nullptr;
    CameraScript* script = nullptr;
};

TEST(CameraRig, LerpClampsMovesOffsetAndFovLinearlyAndAnglesTheShortWay) {
    const Rig a{{0, 0, 0}, {350, 0, 10}, 40};
    const Rig b{{4, 8, -2}, {10, 90, 350}, 60};
    struct Case {
        float t;
        Rig want;
    };
    const Case cases[] = {
        {0.25f, {{1, 2, -0.5f}, {355, 22.5f, 5}, 45}},
        {-1.0f, a},
        {3.0f, {{4, 8, -2}, {370, 90, -10}, 60}},  // the short way round leaves 360 and -10, not 10 and 350
    };
    for (const Case& c : cases) {
        const Rig r = Rig::Lerp(a, b, c.t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r.Offset()[i], c.want.Offset()[i], 1e-4f) << c.t;
            EXPECT_NEAR(r.Rotation()[i], c.want.Rotation()[i], 1e-4f) << c.t;
        }
        EXPECT_NEAR(r.FOV(), c.want.FOV(), 1e-4f) << c.t;
    }
}

TEST(CameraRig, LevelColoursCycleThroughTheTable) {
    struct Case {
        int level;
        int colour;
    };
    for (const Case c : {Case{7, 2}, Case{5, 0}, Case{0, 0}, Case{4, 4}, Case{23, 3}, Case{-1, 4}})
        EXPECT_EQ(CameraScript::LevelColor(kColors, c.level), kColors[static_cast<size_t>(c.colour)]) << c.level;
    EXPECT_EQ(CameraScript::LevelColor({}, 3), std::nullopt);
}

TEST_F(CameraScene, EachLevelLoadSetsTheBackgroundAndTheFogToTheLevelsColour) {
    Build(7);
    EXPECT_EQ(cam->backgroundColor(), kColors[2]);
    EXPECT_EQ(RenderSettings::fogColor(), kColors[2]);
    // A won run loads index 8 on the way back to Pre.
    GameController::StartGame();
    GameController::GameOver(true);
    GameController::Next();
    EXPECT_EQ(cam->backgroundColor(), kColors[3]);
    EXPECT_EQ(RenderSettings::fogColor(), kColors[3]);
}

TEST_F(CameraScene, AnEmptyColourTableLeavesTheSkyAlone) {
    const Color sky = Camera().backgroundColor();
    const Color fog = RenderSettings::fogColor();
    Build(3, {});
    EXPECT_EQ(cam->backgroundColor(), sky);
    EXPECT_EQ(RenderSettings::fogColor(), fog);
}

TEST_F(CameraScene, TheRigFollowsStateAndStageClosingFourTimesTheUnscaledFrameTimePerStep) {
    Build(1);
    ExpectOn(kPre, Vector3(0.0f));  // from the start, before any physics step
    GameController::StartGame();
    Frame();
    ExpectOn(Rig::Lerp(kPre, kGame, 4.0f * kDt), Vector3(0.0f));
    // Half speed: a step every other frame, each closing the same share.
    Time::SetTimeScale(0.5f);
    const Rig before = script->CurrentRig();
    Frame(2);
    EXPECT_EQ(script->CurrentRig(), Rig::Lerp(before, kGame, 4.0f * kDt));
    Time::SetTimeScale(1.0f);

    struct Step {
        const char* what;
        void (*act)();
        const Rig& rig;
    };
    const Step steps[] = {
        {"fight stage", [] { StageDriver::SetFightStage(true); }, kFight},
        {"won", [] { GameController::GameOver(true); }, kWin},
    };
    for (const Step& s : steps) {
        s.act();
        Frame();
        EXPECT_EQ(script->TargetRig(), s.rig) << s.what;
        Frame(300);
        EXPECT_NEAR(glm::distance(script->CurrentRig().Offset(), s.rig.Offset()), 0.0f, 1e-3f) << s.what;
    }
}

TEST_F(CameraScene, ALostRunEndsOnTheGameRig) {
    Build(2);
    GameController::StartGame();
    StageDriver::SetFightStage(true);
    Frame();
    EXPECT_EQ(script->TargetRig(), kFight);
    GameController::GameOver(false);  // the fight stage ends with the run
    Frame();
    EXPECT_EQ(script->TargetRig(), kGame);
}

TEST_F(CameraScene, TheRunFollowsAQuarterOfTheSquadsSidewaysOffsetAndTheReturnToPreCutsToTheOrigin) {
    Build(2);
    AddSquadMember();
    GameController::StartGame();
    StageDriver::SetSoldierAveragePos({2.0f, 0.5f, 30.0f});
    Frame();
    EXPECT_EQ(script->TargetPos().x, 0.5f);  // at once, no smoothing
    EXPECT_NEAR(script->TargetPos().z, 30.0f * 4.0f * kDt, 1e-4f);
    Frame(400);
    ExpectOn(script->CurrentRig(), {0.5f, 0.5f, 30.0f});
    EXPECT_NEAR(cam->transform().position().x, 0.5f + kGame.Offset().x, 1e-3f);

    GameController::GameOver(true);
    Frame();
    EXPECT_EQ(script->TargetPos().x, 0.0f);  // after a win the x follow drops at once
    EXPECT_NEAR(script->TargetPos().z, 30.0f, 1e-3f);

    GameController::Next();  // the run controller would clear the centre only in its next update
    Frame();
    ExpectOn(kPre, Vector3(0.0f));
}

TEST_F(CameraScene, OnTheFirstLevelTheGameRigStandsInForThePreRig) {
    Build(0);
    ExpectOn(kGame, Vector3(0.0f));
    Frame(5);
    ExpectOn(kGame, Vector3(0.0f));
    // The return to Pre still cuts to the pre rig, then blends to the game rig.
    GameController::StartGame();
    GameController::GameOver(false);
    GameController::RestartGame();
    EXPECT_EQ(script->CurrentRig(), kPre);
    Frame();
    ExpectOn(Rig::Lerp(kPre, kGame, 4.0f * kDt), Vector3(0.0f));
}

}  // namespace
