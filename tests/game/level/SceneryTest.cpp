// The gate (knocking, opening at the fight stage, shut on Pre), the scenery
// ring and the scrolling water.
#include <set>

#include "LevelScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Background.h"
#include "game/level/Gate.h"
#include "game/level/Water.h"
#include "kit/progress/GameController.h"

namespace level_test {
namespace {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

// Drives the gate, the scenery ring and the water headless in the fixture's world, stepping them
// with Frame at 0.02 s a step. Each test builds its own objects, wires their references before the
// first frame, and then reads back transforms, play ids and texture offsets. The fight stage and
// the squad centre come from StageDriver and the run state from GameController, so a test decides
// exactly what the scenery sees in a given frame. Runs go through StartGame, GameOver and Next in
// that order.
class SceneryTest : public LevelScene {
protected:
    // The gate hangs under a frame at z = 40, so its local position starts at zero and the tests
    // can read shaking and sliding as a plain offset from there.
    Gate& MakeGate() {
        GameObject& frame = world.CreateGameObject("Arena");
        frame.transform().SetPosition({0.0f, 0.0f, 40.0f});
        GameObject& go = world.CreateGameObject("Gate", &frame.transform());
        GameObject& dust = go.CreateChild("Dust");
        auto& ps = dust.AddComponent<ParticleSystem>();
        // Without this the effect could emit by itself, and the dust counted after the first frame
        // would not prove a knock.
        ps.playOnAwake = false;
        // Both bounds are 10 s, so no particle of the first knock can expire before it is counted.
        ps.startLifetime = {10.0f, 10.0f};
        auto& door = go.AddComponent<AudioSource>();
        door.SetClip(AudioClip::CreateSilent("knock", 0.1f));
        Gate& gate = go.AddComponent<Gate>();
        gate.clip = AudioClip::CreateSilent("open", 0.5f);
        gate.doorSound = door;
        gate.punchEffect = ps;
        return gate;
    }
};

}  // namespace

TEST_F(SceneryTest, TheGateKnocksEveryTwoSecondsUntilTheFightStageOpensIt) {
    Gate& gate = MakeGate();
    const ParticleSystem& dust = *gate.punchEffect;
    const AudioSource& door = *gate.doorSound;
    Frame();
    ASSERT_TRUE(gate.Knocking().IsActive());
    // The play id is compared rather than a playing flag, because the knock clip lasts only 0.1 s
    // and is long over at the later checks.
    std::uint64_t knock = door.playId();
    EXPECT_NE(knock, 0u);
    EXPECT_GE(dust.particleCount(), 1);
    EXPECT_LE(dust.particleCount(), 3);
    Frame(25);  // 0.5 s: shaking
    EXPECT_NE(gate.transform().localPosition(), Vector3(0.0f));
    Frame(50);  // 1.5 s: resting, the shake over
    EXPECT_NEAR(glm::length(gate.transform().localPosition()), 0.0f, 1e-5f);
    EXPECT_EQ(door.playId(), knock);
    // 1 + 25 + 50 + 26 frames make 102, or 2.04 s, just past the two-second period.
    Frame(26);  // past 2 s: the next knock
    EXPECT_NE(door.playId(), knock);
    knock = door.playId();

    StageDriver::SetFightStage(false);  // a stage that ends moves nothing
    EXPECT_TRUE(gate.Knocking().IsActive());
    StageDriver::SetFightStage(true);
    EXPECT_FALSE(gate.Knocking().IsActive());
    EXPECT_EQ(SoundsPlaying("open"), 1);
    // Half a second in, the gate is still sliding: its x lies between OpenX, which is negative,
    // and 0. After 30 more frames, 1.1 s in all, it has arrived.
    Frame(25);
    EXPECT_GT(gate.transform().localPosition().x, Gate::OpenX);
    EXPECT_LT(gate.transform().localPosition().x, 0.0f);
    Frame(30);
    EXPECT_FLOAT_EQ(gate.transform().localPosition().x, Gate::OpenX);
    // Three seconds is longer than one knock period, so a loop still running would have changed
    // the play id.
    Frame(150);
    EXPECT_EQ(door.playId(), knock) << "no more knocks";

    // The end of the run leaves it open; the return to Pre shuts it at once.
    StageDriver::SetFightStage(false);
    EXPECT_FLOAT_EQ(gate.transform().localPosition().x, Gate::OpenX);
    GameController::StartGame();
    GameController::GameOver(true);
    EXPECT_FLOAT_EQ(gate.transform().localPosition().x, Gate::OpenX);
    GameController::Next();
    // Checked with no frame after Next, so the gate must shut within the state change itself and
    // not slide back over time.
    EXPECT_FLOAT_EQ(gate.transform().localPosition().x, 0.0f);
    Frame(150);
    EXPECT_FLOAT_EQ(gate.transform().localPosition().x, 0.0f);
    EXPECT_EQ(door.playId(), knock) << "the loop is built once";
}

// The pieces lie 40 apart, so three of them fill 0, 40 and 80, and CurrentDist, 120, is where the
// next moved piece goes. CurrentObject is the index of the piece due to move next. With the centre
// at 130.5 the piece at 0 goes to 120 in one frame and the piece at 40 to 160 in the next, which
// leaves index 2 due.
TEST_F(SceneryTest, TheSceneryRingMovesThePieceFurthestBehindToTheFront) {
    GameObject& ring = world.CreateGameObject("Scenery");
    Background& bg = ring.AddComponent<Background>();
    for (const char* name : {"A", "B", "C"}) bg.objects.emplace_back(world.CreateGameObject(name, &ring.transform()));
    Frame();  // Reload before the first frame
    std::set<float> zs;
    for (const auto& o : bg.objects) zs.insert(o->transform().position().z);
    EXPECT_EQ(zs, (std::set<float>{0.0f, 40.0f, 80.0f}));
    EXPECT_EQ(bg.objects[0]->transform().position().z, 0.0f);
    EXPECT_EQ(bg.CurrentDist(), 120.0f);

    // Taken after the first frame has laid out the ring, so it names the piece that stands at z =
    // 0.
    const Handle<GameObject> first = bg.objects[0];
    GameController::StartGame();  // between runs the ring follows no squad
    StageDriver::SetSoldierAveragePos({0.0f, 0.0f, 50.0f});
    Frame();
    EXPECT_EQ(first->transform().position().z, 0.0f) << "50 units past is not yet more than 50";
    StageDriver::SetSoldierAveragePos({0.0f, 0.0f, 130.5f});
    Frame();  // one piece per frame, though two are far behind
    EXPECT_EQ(first->transform().position().z, 120.0f);
    EXPECT_EQ(bg.objects[1]->transform().position().z, 40.0f);
    Frame();
    EXPECT_EQ(bg.objects[1]->transform().position().z, 160.0f);
    EXPECT_EQ(bg.CurrentObject(), 2);

    // A level change lays the ring out again from 0.
    StageDriver::SetSoldierAveragePos({0.0f, 0.0f, 0.0f});
    // No frame follows, so the new layout must be done by the time Invoke returns.
    Oskvane::GameKit::LevelControllerBase::onLevelChanged.Invoke(controller);
    zs.clear();
    for (const auto& o : bg.objects) zs.insert(o->transform().position().z);
    EXPECT_EQ(zs, (std::set<float>{0.0f, 40.0f, 80.0f}));
    EXPECT_EQ(bg.CurrentObject(), 0);
}

TEST_F(SceneryTest, TheFirstFrameBackInPreLeavesTheTracksStartDressed) {
    GameObject& ring = world.CreateGameObject("Scenery");
    Background& bg = ring.AddComponent<Background>();
    for (const char* name : {"A", "B", "C"}) bg.objects.emplace_back(world.CreateGameObject(name, &ring.transform()));
    Frame();
    GameController::StartGame();
    StageDriver::SetSoldierAveragePos({0.0f, 0.0f, 130.5f});  // the run ends far down the track
    Frame(2);
    GameController::GameOver(true);
    GameController::Next();
    // The event is raised by hand and lays the pieces at 0, 40 and 80 while the centre is still
    // 130.5. A ring that followed the centre in Pre would then move the piece at 0 to 120.
    Oskvane::GameKit::LevelControllerBase::onLevelChanged.Invoke(controller);  // the next level's load
    // The scenery comes before the run controller's reset: the centre still
    // reads the last run's in this frame.
    Frame();
    // Guards the premise: were the centre already cleared, the layout check below would pass
    // without testing anything.
    ASSERT_EQ(LevelController::SoldierAveragePos().z, 130.5f);
    std::set<float> zs;
    for (const auto& o : bg.objects) zs.insert(o->transform().position().z);
    EXPECT_EQ(zs, (std::set<float>{0.0f, 40.0f, 80.0f}));
    EXPECT_EQ(bg.CurrentObject(), 0);
}

// Levels are built from seeded draws, so one extra draw by the scenery would shift every draw
// after it and change the level for the same seed.
TEST_F(SceneryTest, TheSceneryShuffleLeavesTheLevelsDrawsAlone) {
    GameObject& ring = world.CreateGameObject("Scenery");
    Background& bg = ring.AddComponent<Background>();
    for (int i = 0; i < 4; ++i) bg.objects.emplace_back(world.CreateGameObject("Piece", &ring.transform()));
    Random::InitState(5);
    const std::uint64_t before = Random::DrawCount();
    bg.Reload();
    EXPECT_EQ(Random::DrawCount(), before);
}

TEST_F(SceneryTest, WaterScrollsItsTextureBySpeedTimesTime) {
    GameObject& go = world.CreateGameObject("Water");
    auto& mr = go.AddComponent<MeshRenderer>(PrimitiveType::Plane);
    Water& water = go.AddComponent<Water>();
    water.meshRenderer = mr;
    water.scrollSpeed = {0.5f, -0.25f};
    Frame(100);  // 2 s
    // 0.5 * 2 s gives 1.0 and -0.25 * 2 s gives -0.5; the negative value shows that the offset is
    // not folded into 0..1.
    EXPECT_NEAR(water.Offset().x, 1.0f, 1e-4f);
    EXPECT_NEAR(water.Offset().y, -0.5f, 1e-4f);
    EXPECT_EQ(mr.material().mainTextureOffset(), water.Offset());
}

}  // namespace level_test
