// Scene loading by build index, the switcher, and the event anchors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/ClassState.h"
#include "engine/platform/Platform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/progress/GameController.h"
#include "kit/progress/GameStateAnchor.h"
#include "kit/level/LevelAnchor.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/level/PickUp.h"
#include "kit/progress/SaveLoad.h"
#include "kit/level/SceneSwitcher.h"
#include "kit/level/Trigger.h"
#include "kit/level/UtilsScene.h"
#include "support/DataFolder.h"

using namespace Oskvane::GameKit;
using engine::Vector3;
using SM = Utils::SceneManagement;

namespace {

// Three scenes; each build appends its index to `built`.
class SceneControl : public ::testing::Test {
protected:
    // The order of registration gives the build index, so s0, s1 and s2 become 0, 1 and 2, and the
    // number a scene appends to `built` is its own index.
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            world.RegisterScene("s" + std::to_string(i), [this, i](engine::World&) { built.push_back(i); });
    }
    // Makes `index` the active scene at once. Building it appends to `built` too, so the list is
    // cleared and afterwards holds just the loads a test asks for.
    void Load(int index) {
        world.LoadSceneNow(index);
        built.clear();
    }
    engine::World world;
    std::vector<int> built;
};

}  // namespace

// Each load starts from a known active scene and runs one frame, so `built` must hold exactly one
// index. A request past either end still builds the end scene again instead of doing nothing.
TEST_F(SceneControl, IndicesAreClampedIntoTheBuild) {
    struct Case {
        int active;
        void (*load)();
        int expected;
    };
    // With indices 0 to 2, the next scene after 2 would be 3 and is held at 2; the one before 0
    // would be -1 and is held at 0.
    const Case cases[] = {
        {2, &SM::LoadSceneNext, 2}, {0, &SM::LoadScenePrev, 0}, {1, &SM::LoadSceneNext, 2},
        {1, &SM::LoadScenePrev, 0}, {1, &SM::RestartScene, 1},
    };
    for (const Case& c : cases) {
        Load(c.active);
        c.load();
        EXPECT_TRUE(built.empty());  // replaced at the end of the frame
        world.Frame(0.02f);
        EXPECT_EQ(built, std::vector<int>{c.expected}) << "from " << c.active;
        EXPECT_EQ(SM::GetActiveSceneIndex(), c.expected);
    }
    // The number goes to LoadScene as it stands, so the load itself has to clamp: -5 builds scene
    // 0 and 99 builds scene 2.
    for (auto [asked, expected] : {std::pair{-5, 0}, {99, 2}, {1, 1}}) {
        EXPECT_EQ(SM::ValidateBuildIndex(asked), expected);
        built.clear();
        SM::LoadScene(asked);
        world.Frame(0.02f);
        EXPECT_EQ(built, std::vector<int>{expected});
    }
    Load(2);
    EXPECT_TRUE(SM::IsLastScene());
    Load(1);
    EXPECT_FALSE(SM::IsLastScene());
}

// The operation is kept across the frame: it names its target from the start, but turns done, with
// progress 1, when that scene has been built.
TEST_F(SceneControl, AsyncLoadReportsWhenTheSceneIsBuilt) {
    Load(0);
    auto op = SM::LoadSceneNextAsync();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->buildIndex(), 1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    world.Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(built, std::vector<int>{1});
    // The operation carries the clamped index, 0, not the -3 that was asked for. No frame follows,
    // so only the request is checked here.
    EXPECT_EQ(SM::LoadSceneAsync(-3)->buildIndex(), 0);
}

// Uses no fixture, since SceneControl would register three scenes. With nothing to clamp to, the
// index is -1, and the loads must take that as a reason to do nothing.
TEST(SceneControlEmpty, ABuildWithoutScenesLoadsNothing) {
    engine::World world;
    EXPECT_EQ(SM::ValidateBuildIndex(0), -1);
    // Has to exist before the calls below, so that a line logged by one of them fails the test.
    engine::LogCapture capture;
    SM::LoadSceneNext();
    EXPECT_EQ(SM::LoadSceneAsync(0), nullptr);
    world.Frame(0.02f);
    EXPECT_EQ(SM::GetActiveSceneIndex(), -1);
    EXPECT_TRUE(capture.Lines().empty());
}

// The delay is 0.5 s. After 24 frames of 0.02 s nothing has loaded; three more reach 0.54 s, which
// leaves room for rounding in the summed frame times and for the load to be carried out.
TEST_F(SceneControl, SwitcherLoadsTheNextSceneAfterItsDelay) {
    Load(0);
    engine::GameObject& go = world.CreateGameObject("switcher");
    go.AddComponent<SceneSwitcher>().delay = 0.5f;
    for (int i = 0; i < 24; ++i) world.Frame(0.02f);  // 0.48 s
    EXPECT_TRUE(built.empty());
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(built, std::vector<int>{1});
}

namespace {
// TearDown runs before the members are destroyed, so the class state is reset while `world` and
// its anchors still exist.
class Anchors : public ::testing::Test {
protected:
    // Starting a run saves progress: keep it in a folder of the test's own.
    void SetUp() override {
        // The folder is emptied and set before SaveLoad::Init, so that a record left by an earlier
        // run cannot be loaded.
        dir = test_support::TestTempPath("scene");
        std::filesystem::remove_all(dir);
        engine::Platform::SetPersistentDataPath(dir.string());
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        GameController::ResetForTests();
        LevelControllerBase::ResetForTests();
    }
    void TearDown() override {
        engine::ResetClassState();
        engine::Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::World world;
    std::vector<std::string> heard;
};
}  // namespace

// The event is invoked directly, so no run is played and the anchor's own mapping from state to
// event is tested alone. Won and Lost each fire their own event and then the end event; the value
// 7 matches no state and fires nothing.
TEST_F(Anchors, GameStateAnchorFiresTheStatesEventsAndEndAfterResults) {
    auto& anchor = world.CreateGameObject("a").AddComponent<GameStateAnchor>();
    anchor.onPreEvent.AddListener([&] { heard.push_back("pre"); });
    anchor.onGameEvent.AddListener([&] { heard.push_back("game"); });
    anchor.onWonEvent.AddListener([&] { heard.push_back("won"); });
    anchor.onLostEvent.AddListener([&] { heard.push_back("lost"); });
    anchor.onEndEvent.AddListener([&] { heard.push_back("end"); });
    for (GameStates s : {GameStates::Pre, GameStates::Game, GameStates::Won, GameStates::Lost,
                         static_cast<GameStates>(7)})
        GameController::onGameStateChanged.Invoke(s);
    EXPECT_EQ(heard, (std::vector<std::string>{"pre", "game", "won", "end", "lost", "end"}));
    heard.clear();
    anchor.SetEnabled(false);
    GameController::onGameStateChanged.Invoke(GameStates::Won);
    EXPECT_TRUE(heard.empty());
}

namespace {
struct CountingAnchor : LevelAnchor {
    std::vector<LevelControllerBase*> seen;
    void LevelChanged(LevelControllerBase* c) override { seen.push_back(c); }
};
}  // namespace

// The anchor is added before the controller, so it is already listening when Start loads the
// level. Once its object is inactive, a direct LoadLevel must leave the count at 1.
TEST_F(Anchors, LevelAnchorHearsLevelChangesWhileEnabled) {
    auto& anchor = world.CreateGameObject("a").AddComponent<CountingAnchor>();
    auto& controller = world.CreateGameObject("c").AddComponent<LevelControllerBase>();
    world.Frame(0.02f);  // the controller's Start loads the first level
    ASSERT_EQ(anchor.seen.size(), 1u);
    EXPECT_EQ(anchor.seen[0], &controller);
    anchor.gameObject().SetActive(false);
    controller.LoadLevel();
    EXPECT_EQ(anchor.seen.size(), 1u);
}

namespace {
// A trigger volume at the origin and a tagged body that walks through it.
class Volumes : public Anchors {
protected:
    engine::GameObject& Volume() {
        engine::GameObject& go = world.CreateGameObject("volume");
        go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        return go;
    }
    // The tag also serves as the object's name. The Rigidbody is required: StepTo uses it without
    // a null test.
    engine::GameObject& Walker(const char* tag, const Vector3& at) {
        engine::GameObject& go = world.CreateGameObject(tag);
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
        go.AddComponent<engine::Rigidbody>();
        return go;
    }
    // MovePosition is followed by one frame, so a caller can check the resulting trigger events as
    // soon as this returns.
    void StepTo(engine::GameObject& go, const Vector3& at) {
        go.GetComponent<engine::Rigidbody>()->MovePosition(at);
        world.Frame(0.02f);
    }
};
}  // namespace

TEST_F(Volumes, PickUpFiresOnlyDuringARunAndForItsTags) {
    engine::GameObject& volume = Volume();
    auto& pick = volume.AddComponent<PickUp>();
    pick.onPickUp.AddListener([&] { heard.push_back("pick"); });
    // The pick-up destroys its object. The handle can be tested after that, where the plain
    // reference would dangle.
    engine::Handle<engine::GameObject> handle(&volume);

    engine::GameObject& player = Walker("Player", {0, 0, 3});
    StepTo(player, {0, 0, 0});  // state Pre: nothing
    EXPECT_TRUE(heard.empty());
    // Leaves the volume before the run starts, so that the later step inside is a new entry.
    StepTo(player, {0, 0, 3});

    GameController::StartGame();
    engine::GameObject& other = Walker("Enemy", {0, 0, 0});  // wrong tag
    world.Frame(0.02f);
    EXPECT_TRUE(heard.empty());
    (void)other;
    StepTo(player, {0, 0, 0});
    EXPECT_EQ(heard, std::vector<std::string>{"pick"});
    EXPECT_FALSE(handle);  // gone by the next frame
}

TEST_F(Volumes, TriggerFiresForItsTagsAndOnceSpendsIt) {
    engine::GameObject& volume = Volume();
    auto& trig = volume.AddComponent<Trigger>();
    trig.tags = {"Enemy", "Player"};
    trig.onEnter.AddListener([&] { heard.push_back("enter"); });
    trig.onStay.AddListener([&] { heard.push_back("stay"); });
    trig.onExit.AddListener([&] { heard.push_back("exit"); });
    engine::GameObject& player = Walker("Player", {0, 0, 3});
    // Stands inside the volume throughout. An event for it would add an extra entry to `heard`.
    Walker("Untagged", {0, 0, 0});
    StepTo(player, {0, 0, 0});
    StepTo(player, {0, 0, 0.1f});
    StepTo(player, {0, 0, 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "stay", "exit"}));  // in any game state

    heard.clear();
    // Set after a full pass, which therefore does not count as the one use. The next entry spends
    // the trigger: the stay, the exit and the second entry that follow are all silent.
    trig.once = true;
    StepTo(player, {0, 0, 0});
    StepTo(player, {0, 0, 0.1f});
    StepTo(player, {0, 0, 3});
    StepTo(player, {0, 0, 0});
    EXPECT_EQ(heard, std::vector<std::string>{"enter"});
    EXPECT_TRUE(trig.done());
}
