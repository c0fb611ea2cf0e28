// The firing range run headless frame by frame: the fight stage at the end
// of the track, the arena waiting for it, and the joystick steering and
// firing the squad through the same pointer path the player uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CombatContentScene.h"
#include "content/Range.h"
#include "kit/input/Joy.h"

using namespace engine;
using namespace Oskvane::GameKit;
using namespace Harrowmere;
namespace range = Harrowmere::Content::Range;
using content_test::kDt;

namespace {

// A new process with an empty data folder (the content fixture), then the
// range loaded and its first frame run, as the executable does.
class RangeRun : public content_test::CombatContent {
protected:
    void SetUp() override {
        CombatContent::SetUp();
        Input::SetScreenSize({540.0f, 960.0f});
    }
    void Start(int zombies, bool boss) {
        Harrowmere::Content::RegisterScenes(world);
        range::SetOptions({zombies, boss});
        world.LoadSceneNow(world.SceneIndexByName(Harrowmere::Content::kRangeScene));
        world.Frame(kDt);
        controller = LevelController::Current();
        ASSERT_NE(controller, nullptr);
        trackEnd = controller->LevelData().LevelLength();
    }
    static Vector3 MeanOfSquad() {
        const std::vector<Soldier*> squad = Soldier::TakenSoldiers();
        Vector3 sum(0.0f);
        for (const Soldier* s : squad) sum += s->transform().position();
        return squad.empty() ? sum : sum / static_cast<float>(squad.size());
    }
    const Content::RangeController& Range() const { return *world.FindObjectsOfType<Content::RangeController>().front(); }

    LevelController* controller = nullptr;
    float trackEnd = 0.0f;
};

}  // namespace

TEST_F(RangeRun, TheFightStageBeginsOnceTheSquadCentreIsPastTheEndOfTheTrack) {
    Start(12, false);
    ASSERT_EQ(Soldier::TakenSoldiers().size(), 5u);
    ASSERT_EQ(Zombie::Zombies().size(), 12u);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    std::vector<Handle<Zombie>> zombies;
    std::vector<Vector3> waiting;
    for (Zombie* z : Zombie::Zombies()) {
        EXPECT_FALSE(z->LevelZombie());
        zombies.emplace_back(z);
        waiting.push_back(z->transform().position());
    }

    int events = 0;
    LevelController::onStageChanged.Add(this, [&](bool fight) { events += fight ? 1 : 100; });
    std::vector<Vector3> centres{LevelController::SoldierAveragePos()};
    int stageFrame = -1;
    for (int f = 1; f < 600 && stageFrame < 0; ++f) {
        world.Frame(kDt);
        if (LevelController::FightStage()) stageFrame = f;
        centres.push_back(LevelController::SoldierAveragePos());
        const Vector3 mean = MeanOfSquad();
        ASSERT_NEAR(centres.back().x, mean.x, 1e-4f);
        ASSERT_NEAR(centres.back().z, mean.z, 1e-4f);
    }
    ASSERT_GT(stageFrame, 1);
    // The stage frame read the centre of the frame before it.
    EXPECT_GE(centres[stageFrame - 1].z, trackEnd + 2.5f);
    EXPECT_LT(centres[stageFrame - 2].z, trackEnd + 2.5f);
    for (size_t i = 0; i < zombies.size(); ++i) {
        ASSERT_TRUE(zombies[i]) << "zombie " << i << " died before the fight";
        EXPECT_EQ(zombies[i]->transform().position(), waiting[i]) << "zombie " << i << " moved before the fight";
    }

    // From the stage on the arena closes in (every zombie still standing is
    // nearer the squad), and the event fired once.
    for (int f = 0; f < 90; ++f) world.Frame(kDt);
    EXPECT_EQ(events, 1);
    const Vector3 centre = LevelController::SoldierAveragePos();
    int standing = 0, closer = 0;
    for (size_t i = 0; i < zombies.size(); ++i) {
        if (!zombies[i] || zombies[i]->Dead()) continue;
        ++standing;
        if (glm::distance(zombies[i]->transform().position(), centre) < glm::distance(waiting[i], centre) - 0.5f) ++closer;
    }
    EXPECT_GT(standing, 0);
    EXPECT_EQ(closer, standing);
}

// A drag to the right through the pointer: the squad slides right at
// 0.7 units per second at full deflection and fires while the finger is down.
TEST_F(RangeRun, TheJoystickSteersAndFiresTheSquadWhileItRuns) {
    Start(0, false);
    const Vector2 press(270.0f, 300.0f);
    Input::FeedPointer(press, true);
    world.Frame(kDt);
    for (float dx = 10.0f; dx <= 80.0f; dx += 10.0f) {
        Input::FeedPointerMove(press + Vector2(dx, 0.0f));
        world.Frame(kDt);
    }
    Joy* joy = GameUI::Instance()->Joy();
    ASSERT_NE(joy, nullptr);
    EXPECT_TRUE(joy->Pressing());
    EXPECT_FLOAT_EQ(joy->Value().x, 1.0f);
    for (int f = 0; f < 40; ++f) world.Frame(kDt);  // the smoothed value catches up
    ASSERT_FALSE(LevelController::FightStage());
    const float x0 = MeanOfSquad().x;
    for (int f = 0; f < 15; ++f) world.Frame(kDt);
    EXPECT_NEAR((MeanOfSquad().x - x0) / (15 * kDt), 0.7f, 0.03f);
    EXPECT_GT(Range().Shots(), 0);

    Input::FeedPointer(press + Vector2(80.0f, 0.0f), false);
    world.Frame(kDt);
    const long long shots = Range().Shots();
    for (int f = 0; f < 30 && !LevelController::FightStage(); ++f) world.Frame(kDt);
    EXPECT_EQ(Range().Shots(), shots) << "fired without the finger down";
}
