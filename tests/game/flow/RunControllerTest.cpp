// The run controller's per-frame step and level load, on a small scene run
// headless frame by frame: the real game-state machine on a temporary data
// folder, the real LevelController, the screens' hub with a progress bar, and
// bare soldiers and zombies placed by the tests (no bodies, no weapons: they
// stand where they are put, so the squad centre is the tests' to choose).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/run/RunState.h"
#include "engine/core/ClassState.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "game/level/Barrier.h"
#include "game/level/Generator.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/Haptic.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/templates/DBEntryMono.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/util/Helpers.h"
#include "support/DataFolder.h"

using namespace engine;
using namespace Harrowmere;
using namespace Oskvane::GameKit;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

// Kills its victim in the next physics step, inside a frame (as a zombie's
// blow or a wall would), rather than between frames.
struct Strike : Component {
    Handle<Soldier> victim;
    bool armed = false;
    void FixedUpdate() override {
        if (!armed) return;
        armed = false;
        if (Soldier* s = victim.Get()) s->Damage(1.0e6f, Teams::Enemy);
    }
};

class RunScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::TestTempPath("run");
        std::filesystem::remove_all(dir);
        Platform::SetPersistentDataPath(dir.string());
        TearDown();
        SaveLoad::Init();
        GameController::Init();
        LevelController::onStageChanged.Add(this, [this](bool fight) { stageEvents.push_back(fight); });
    }
    void TearDown() override {
        engine::ResetClassState();
        Input::Reset();
        Resources::Unregister("Soldiers/Soldier_1");
    }

    // The progress file's level index, as the game would load it.
    void SetLevel(int levelIndex) {
        SaveLoad::SaveProgress(ProgressData(levelIndex, 0, 0, 0, 0, false));
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        GameController::ResetForTests();
        GameController::Init();
    }

    // The controller (with a generator when asked), the hub with its bar, and
    // the first frame: the level load.
    void BuildScene(bool withGenerator = false) {
        world.Build([&] {
            if (withGenerator) {
                generator = &world.CreateGameObject("Generator").AddComponent<Generator>();
                helicopter = &world.CreateGameObject("Helicopter");
                generator->helicopter = helicopter;
            }
            controller = &world.CreateGameObject("LevelController").AddComponent<LevelController>();
            controller->generator = generator;
            GameObject& canvas = world.CreateGameObject("Canvas");
            canvas.AddComponent<ui::RectTransform>();
            canvas.AddComponent<ui::Canvas>();
            GameObject& bar = world.CreateGameObject("Progress", &canvas.transform());
            bar.AddComponent<ui::RectTransform>();
            progress = &bar.AddComponent<ui::Image>();
            progress->SetType(ui::Image::Type::Filled);
            progress->SetFillAmount(0.5f);
            world.CreateGameObject("GameUI").AddComponent<GameUI>().progress = progress;
            strike = &world.CreateGameObject("Strike").AddComponent<Strike>();
        });
        Frame();
    }

    Soldier& AddSoldier(const Vector3& at) {
        Soldier* s = nullptr;
        world.Build([&] {
            GameObject& go = world.CreateGameObject("Soldier");
            go.transform().SetPosition(at);
            s = &go.AddComponent<Soldier>();
            s->team = Teams::Player;
        });
        s->SetTaken(true);
        return *s;
    }
    Zombie& AddZombie(const Vector3& at, int coins = 0) {
        Zombie* z = nullptr;
        world.Build([&] {
            GameObject& go = world.CreateGameObject("Zombie");
            go.transform().SetPosition(at);
            z = &go.AddComponent<Zombie>();
            z->coins = coins;
        });
        return *z;
    }
    static void Kill(Zombie& z) { z.Damage(1.0e6f, Teams::Player); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    // Frames until the state leaves Game (at most `limit`); the count.
    int FramesUntilTheRunEnds(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (GameController::GameState() != GameStates::Game) return i;
        }
        return -1;
    }
    // How many frames of kDt it takes for their sum, as the controller adds
    // it up in floats, to pass the win delay.
    static int FramesToWin(float already = 0.0f) {
        float t = already;
        int n = 0;
        while (!(t > LevelController::WinDelay)) {
            t += kDt;
            ++n;
        }
        return n;
    }
    float End() const { return controller->LevelData().LevelLength() + LevelController::ProgressOffset; }

    std::filesystem::path dir;
    World world;
    LevelController* controller = nullptr;
    Generator* generator = nullptr;
    GameObject* helicopter = nullptr;
    ui::Image* progress = nullptr;
    Strike* strike = nullptr;
    std::vector<bool> stageEvents;
};

}  // namespace

// --- progress and the fight stage ------------------------------------------------------

// The bar and the stage read the centre of the frame before: negative (shown
// empty) in the first frame of a run, and the stage begins one frame after the
// centre reaches the end of the track, with one event.
TEST_F(RunScene, TheFightStageBeginsOnceThePreviousFramesCentreReachesTheEndOfTheTrack) {
    BuildScene();
    AddSoldier({-2.0f, 0.0f, End() - 1.0f});
    AddSoldier({0.0f, 0.0f, End()});
    AddSoldier({2.0f, 0.0f, End() + 1.0f});
    AddZombie({0.0f, 0.0f, End() + 30.0f});
    GameController::StartGame();

    Frame();
    EXPECT_EQ(progress->fillAmount(), 0.0f);  // (0 - 2.5) / 36, clamped by the bar
    EXPECT_FALSE(LevelController::FightStage());
    EXPECT_EQ(LevelController::SoldierAveragePos(), Vector3(0.0f, 0.0f, End()));

    Frame();
    EXPECT_EQ(progress->fillAmount(), 1.0f);
    EXPECT_TRUE(LevelController::FightStage());
    Frame(3);
    EXPECT_EQ(stageEvents, std::vector<bool>{true});
    EXPECT_EQ(GameController::GameState(), GameStates::Game);  // a zombie is alive
}

TEST_F(RunScene, ASquadJustShortOfTheEndStaysOnTheTrackAndTheBarShowsHowFar) {
    BuildScene();
    Soldier& s = AddSoldier({0.0f, 0.0f, End() - 0.1f});
    GameController::StartGame();
    Frame(3);
    EXPECT_FALSE(LevelController::FightStage());
    EXPECT_FLOAT_EQ(progress->fillAmount(), (s.transform().position().z - 2.5f) / 36.0f);
    EXPECT_TRUE(stageEvents.empty());
}

// --- winning ---------------------------------------------------------------------------

// The last zombie dies; it leaves the registry at the end of that frame, and
// from the next frame on the fight time adds up: the run is won in the first
// frame in which it exceeds 1.5 s, not one frame earlier, and pays the reward once.
TEST_F(RunScene, TheRunIsWonOneAndAHalfSecondsAfterTheLastZombieAndNotEarlier) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, End()});
    Zombie& last = AddZombie({0.0f, 0.0f, End() + 20.0f}, 3);
    GameController::StartGame();
    Frame(30);  // the stage begins and lasts with a zombie alive
    ASSERT_TRUE(LevelController::FightStage());
    EXPECT_EQ(LevelController::WinTime(), 0.0f);

    Kill(last);
    Frame();  // the dead zombie is still listed in this frame
    EXPECT_EQ(LevelController::WinTime(), 0.0f);
    const int n = FramesToWin();
    Frame(n - 1);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    EXPECT_LE(LevelController::WinTime(), LevelController::WinDelay);
    Frame();
    EXPECT_EQ(GameController::GameState(), GameStates::Won);
    EXPECT_EQ(GameController::Coins(), 3 + 200);
    EXPECT_EQ(GameController::LevelIndex(), 1);
    Frame(5);
    EXPECT_EQ(GameController::Coins(), 203);
    EXPECT_EQ(stageEvents, (std::vector<bool>{true, false}));
}

// Time without zombies adds up over the whole stage: a zombie that turns up
// in between pauses it, it does not start it again.
TEST_F(RunScene, FightTimeWithoutZombiesAddsUpAcrossAZombieThatTurnsUp) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, End()});
    GameController::StartGame();
    Frame(1 + 50);  // the first frame reads the old centre; then 50 frames of stage, no zombie
    const float before = LevelController::WinTime();
    EXPECT_NEAR(before, 50 * kDt, 1e-4f);
    Zombie& late = AddZombie({0.0f, 0.0f, End() + 20.0f});
    Frame(20);
    EXPECT_EQ(LevelController::WinTime(), before);
    Kill(late);
    Frame();
    EXPECT_EQ(FramesUntilTheRunEnds(200), FramesToWin(before));
    EXPECT_EQ(GameController::GameState(), GameStates::Won);
}

TEST_F(RunScene, ALevelWithoutZombiesIsWonOneAndAHalfSecondsIntoTheStage) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, End()});
    GameController::StartGame();
    Frame();  // the centre
    EXPECT_EQ(FramesUntilTheRunEnds(200), FramesToWin());
    EXPECT_EQ(GameController::GameState(), GameStates::Won);
}

// Tab wins at once, mid-track; the zombies left die in the following frame
// and pay nothing.
TEST_F(RunScene, TabWinsTheRunAtOnceAndTheZombiesLeftDieUnpaid) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, 5.0f});
    AddZombie({0.0f, 0.0f, 25.0f}, 3);
    AddZombie({1.0f, 0.0f, 45.0f}, 3);
    GameController::StartGame();
    Frame();
    Input::FeedKey(Key::Tab, true);
    Frame();
    Input::FeedKey(Key::Tab, false);
    EXPECT_EQ(GameController::GameState(), GameStates::Won);
    EXPECT_EQ(GameController::Coins(), 200);
    EXPECT_EQ(GameController::LevelIndex(), 1);
    EXPECT_EQ(Zombie::Zombies().size(), 2u);
    Frame(2);
    EXPECT_TRUE(Zombie::Zombies().empty());
    EXPECT_EQ(GameController::Coins(), 200);
    EXPECT_EQ(LevelController::KilledZombies(), 0);
    EXPECT_EQ(LevelController::ZombiesScore(), 0);
}

// Tab during the fight stage: the win ends the stage, and the rest of that
// frame does not begin it again (the gate would open a second time).
TEST_F(RunScene, TabInTheFightStageEndsTheStageForGood) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, End()});
    AddZombie({0.0f, 0.0f, End() + 20.0f});
    GameController::StartGame();
    Frame(3);
    ASSERT_TRUE(LevelController::FightStage());
    Input::FeedKey(Key::Tab, true);
    Frame();
    Input::FeedKey(Key::Tab, false);
    EXPECT_EQ(GameController::GameState(), GameStates::Won);
    EXPECT_FALSE(LevelController::FightStage());
    Frame(3);
    EXPECT_EQ(stageEvents, (std::vector<bool>{true, false}));
}

// Tab in the very frame in which the fight time would win: one win, one reward.
TEST_F(RunScene, TabInTheFrameOfTheNaturalWinPaysTheRewardOnce) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, End()});
    GameController::StartGame();
    Frame();
    Frame(FramesToWin() - 1);
    ASSERT_EQ(GameController::GameState(), GameStates::Game);
    Input::FeedKey(Key::Tab, true);
    Frame();
    EXPECT_EQ(GameController::GameState(), GameStates::Won);
    EXPECT_EQ(GameController::Coins(), 200);
    EXPECT_EQ(GameController::LevelIndex(), 1);
}

// --- losing ----------------------------------------------------------------------------

// The last member dies in a physics step of the very frame whose fight time
// would win: that frame's Tick loses the run, and no win check follows.
TEST_F(RunScene, ASquadThatEmptiesLosesInThatFrameBeforeAnyWinCheck) {
    BuildScene();
    Soldier& first = AddSoldier({-1.0f, 0.0f, End()});
    Soldier& second = AddSoldier({1.0f, 0.0f, End()});
    GameController::StartGame();
    Frame();
    Frame(FramesToWin() - 2);
    strike->victim = &first;
    strike->armed = true;
    Frame();
    ASSERT_EQ(GameController::GameState(), GameStates::Game);
    strike->victim = &second;
    strike->armed = true;
    Frame();  // the frame that would win
    EXPECT_EQ(GameController::GameState(), GameStates::Lost);
    EXPECT_EQ(GameController::Coins(), 0);
    EXPECT_EQ(GameController::LevelIndex(), 0);
}

TEST_F(RunScene, ASquadThatEmptiesOnTheTrackLosesWithoutAStageEvent) {
    BuildScene();
    Soldier& only = AddSoldier({0.0f, 0.0f, 10.0f});
    AddZombie({0.0f, 0.0f, 30.0f});
    GameController::StartGame();
    Frame(3);
    strike->victim = &only;
    strike->armed = true;
    Frame();
    EXPECT_EQ(GameController::GameState(), GameStates::Lost);
    EXPECT_TRUE(stageEvents.empty());
}

// --- between runs ----------------------------------------------------------------------

// Scores and centre hold through Won, and the first Pre frame clears them.
TEST_F(RunScene, TheRunsFiguresLastUntilTheFirstFrameBackInPre) {
    BuildScene();
    AddSoldier({0.0f, 0.0f, 12.0f});
    Zombie& z = AddZombie({0.0f, 0.0f, 30.0f}, 4);
    GameController::StartGame();
    Frame(2);
    Kill(z);
    LevelController::SetBlocksScore(7);
    Input::FeedKey(Key::Tab, true);
    Frame();
    Input::FeedKey(Key::Tab, false);
    Frame(3);
    EXPECT_EQ(LevelController::KilledZombies(), 1);
    EXPECT_EQ(LevelController::ZombiesScore(), 4);
    EXPECT_EQ(LevelController::BlocksScore(), 7);
    EXPECT_EQ(LevelController::SoldierAveragePos(), Vector3(0.0f, 0.0f, 12.0f));

    GameController::Next();
    EXPECT_EQ(LevelController::ZombiesScore(), 4);  // not before the frame
    Frame();
    EXPECT_EQ(LevelController::KilledZombies(), 0);
    EXPECT_EQ(LevelController::ZombiesScore(), 0);
    EXPECT_EQ(LevelController::BlocksScore(), 0);
    EXPECT_EQ(LevelController::WinTime(), 0.0f);
    EXPECT_EQ(LevelController::SoldierAveragePos(), Vector3(0.0f));
}

// --- loading ---------------------------------------------------------------------------

// The load seeds, makes the parameters, builds the track and then announces:
// at the announcement the track's end stands at LevelLength and the global
// generator is where the seed plus the generator's own draws put it.
TEST_F(RunScene, LoadingBuildsTheTrackFromTheSeedBeforeTheAnnouncement) {
    SetLevel(4);
    struct Seen {
        float helicopterZ = -1.0f;
        long long drawsAfterSeed = -1;
    } seen;
    LevelControllerBase::onLevelChanged.Add(this, [&](LevelControllerBase*) {
        seen.helicopterZ = helicopter->transform().position().z;
        Rng replay(GameController::LevelIndex());
        const Rng::State now = Random::Global().GetState();
        for (long long n = 0; n < 10000; ++n, replay.NextUInt()) {
            const Rng::State s = replay.GetState();
            if (s.x == now.x && s.y == now.y && s.z == now.z && s.w == now.w) {
                seen.drawsAfterSeed = n;
                break;
            }
        }
    });
    BuildScene(true);
    EXPECT_EQ(controller->LevelData().LevelLength(), 72.0f);
    EXPECT_EQ(seen.helicopterZ, 72.0f);
    // The generator drew from the seeded sequence (its own tests count the draws).
    EXPECT_GT(seen.drawsAfterSeed, 0);
}
