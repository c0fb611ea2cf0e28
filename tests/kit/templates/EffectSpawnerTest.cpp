// Spawning effects under the cap, their lifetime and the count they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/level/LevelControllerBase.h"

using namespace Oskvane::GameKit;

namespace {

// Names of templates whose instances have fired onDestroy, in firing order. It outlives a single
// test, so SetUp empties it.
std::vector<std::string> gDestroyed;

// Registers a template with one Effect on its root. A destroyTime of 0 means no timer, and count =
// false keeps the template out of the table, so spawning it fails as for an unknown id. The
// listener copies the name because it fires long after this call has returned.
void RegisterEffect(const std::string& name, float destroyTime, bool important, bool count = true) {
    engine::Resources::RegisterTemplate("Effects/" + name, [=](engine::GameObject& root) {
        Effect& e = root.AddComponent<Effect>();
        e.destroyTime = destroyTime;
        e.important = important;
        e.count = count;
        e.onDestroy.AddListener([name] { gDestroyed.push_back(name); });
    });
}

// gtest builds a new fixture, and so a new world, for each test. The templates, the entry table
// and the effect count are static and outlive it, which is why they are reset at both ends.
class EffectSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::Clear();
        engine::ResetClassState();
        gDestroyed.clear();
        RegisterEffect("Spark", 0.0f, false);
        RegisterEffect("Puff", 1.0f, false);
        RegisterEffect("Boom", 0.0f, true);
        RegisterEffect("Off", 0.0f, false, /*count=*/false);
        // Has to follow the registrations, since the table is filled from the templates known at
        // this point. Tests that register another template call Init again.
        DataBase::Init();
    }
    void TearDown() override {
        // Quit comes first so that live instances leave the count before it is reset; the world
        // member itself is destroyed only after TearDown.
        world.Quit();
        DataBase::ResetForTests();
        engine::Resources::Clear();
        LevelControllerBase::ResetForTests();
        EffectSpawner::ResetForTests();
    }
    static Effect* Spawn(const char* id) {
        return EffectSpawner::SpawnEffect(id, {0, 1, 2}, engine::IdentityRotation());
    }
    // Sparks have no timer, so the cap stays full over later frames. A failed ASSERT here returns
    // from this helper only; the calling test carries on.
    void FillToCap() {
        for (int i = 0; i < EffectSpawner::maxEffects; ++i) ASSERT_NE(Spawn("Spark"), nullptr);
    }
    engine::World world;
};

}  // namespace

TEST_F(EffectSpawnerTest, SpawnPlacesAnInstanceAndCountsItDuringTheCall) {
    const engine::Quaternion turn = engine::EulerDegrees({0, 90, 0});
    Effect* e = EffectSpawner::SpawnEffect("Spark", {4, 5, 6}, turn);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Id(), "Spark");
    EXPECT_EQ(e->transform().position(), engine::Vector3(4, 5, 6));
    EXPECT_EQ(e->transform().rotation(), turn);
    // The caller gets a copy, not the table's own template.
    EXPECT_NE(static_cast<const Effect*>(e), DataBase::GetEffect("Spark"));
    EXPECT_EQ(EffectSpawner::EffectsCounts, 1);
}

// An empty id is refused without a log line, while an unknown one logs a single error. "spark"
// fails because ids are case-sensitive.
TEST_F(EffectSpawnerTest, RefusalsAndTheOneLoggedFailure) {
    engine::LogCapture log;
    EXPECT_EQ(Spawn(""), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // An uncounted template is not in the table at all.
    for (const char* id : {"Off", "spark", "Nope"}) {
        log.Clear();
        EXPECT_EQ(Spawn(id), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, "'" + std::string(id) + "' effect is not found");
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    }
    EXPECT_EQ(EffectSpawner::EffectsCounts, 0);
}

TEST_F(EffectSpawnerTest, CapRefusesOrdinarySpawnsSilentlyButNotImportantOnes) {
    FillToCap();
    engine::LogCapture log;
    EXPECT_EQ(Spawn("Spark"), nullptr);
    EXPECT_EQ(Spawn("Puff"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    Effect* boom = Spawn("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->Important());
    // Still 40 with 41 instances alive: an important effect takes no slot.
    EXPECT_EQ(EffectSpawner::EffectsCounts, 40);
    // A count pushed past the cap from outside still refuses.
    EffectSpawner::EffectsCounts = 55;
    EXPECT_EQ(Spawn("Spark"), nullptr);
    // Back to the number of Sparks really alive, so the count matches again when they go.
    EffectSpawner::EffectsCounts = 40;
}

TEST_F(EffectSpawnerTest, TimedDestroyFreesASlotAndFiresOnDestroy) {
    for (int i = 0; i < EffectSpawner::maxEffects - 1; ++i) ASSERT_NE(Spawn("Spark"), nullptr);
    ASSERT_NE(Spawn("Puff"), nullptr);
    EXPECT_EQ(Spawn("Spark"), nullptr);
    // Puff's timer is 1 s: three frames reach 0.9 s and leave it alive, and the next 0.2 s takes
    // it to 1.1 s.
    for (int i = 0; i < 3; ++i) world.Frame(0.3f);  // 0.9 s
    EXPECT_EQ(EffectSpawner::EffectsCounts, 40);
    EXPECT_TRUE(gDestroyed.empty());
    world.Frame(0.2f);
    EXPECT_EQ(EffectSpawner::EffectsCounts, 39);
    EXPECT_EQ(gDestroyed, std::vector<std::string>{"Puff"});
    EXPECT_NE(Spawn("Spark"), nullptr);
}

TEST_F(EffectSpawnerTest, DisablingLeavesTheCountAndEnablingReentersIt) {
    Effect* e = Spawn("Spark");
    Effect* boom = Spawn("Boom");
    e->gameObject().SetActive(false);
    boom->gameObject().SetActive(false);
    EXPECT_EQ(EffectSpawner::EffectsCounts, 0);
    // Enabling the component while its object is inactive must not count it. Only the activation
    // below does, so the total is 1, not 2.
    e->SetEnabled(true);
    e->gameObject().SetActive(true);
    boom->gameObject().SetActive(true);
    EXPECT_EQ(EffectSpawner::EffectsCounts, 1);
    // Turning important on while counted must not leak a slot.
    e->important = true;
    // The slot has to be given back because it was taken, whatever the important flag says by now.
    e->SetEnabled(false);
    EXPECT_EQ(EffectSpawner::EffectsCounts, 0);
}

TEST_F(EffectSpawnerTest, LevelChangeRemovesEveryInstanceAndZeroesTheCount) {
    engine::GameObject& level = world.CreateGameObject("Level");
    LevelControllerBase& controller = level.AddComponent<LevelControllerBase>();
    // Run before anything is spawned, so the first level's load can't be what removes the effects.
    world.Frame(0.02f);  // its start loads the first level
    FillToCap();
    ASSERT_NE(Spawn("Boom"), nullptr);
    Effect* laterLevel = nullptr;
    controller.LoadLevel();
    // Gone at the end of the frame, not before; a spawn after the change
    // belongs to the new level.
    EXPECT_EQ(EffectSpawner::EffectsCounts, 40);
    laterLevel = Spawn("Boom");
    ASSERT_NE(laterLevel, nullptr);
    world.Frame(0.02f);
    EXPECT_EQ(EffectSpawner::EffectsCounts, 0);
    // 40 Sparks and the first Boom. The later Boom is not among them, and with the new Spark it
    // makes the two instances found below.
    EXPECT_EQ(gDestroyed.size(), 41u);
    EXPECT_NE(Spawn("Spark"), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Effect>().size(), 2u);
}

TEST_F(EffectSpawnerTest, AnInstanceWithoutTimerLivesUntilTheLevelChanges) {
    Spawn("Spark");
    for (int i = 0; i < 100; ++i) world.Frame(0.1f);
    EXPECT_EQ(world.FindObjectsOfType<Effect>().size(), 1u);
}

TEST_F(EffectSpawnerTest, AuthoredChainSpawnsTheNextEffectWhereTheFirstStood) {
    engine::Resources::RegisterTemplate("Effects/Flash", [](engine::GameObject& root) {
        Effect& e = root.AddComponent<Effect>();
        e.destroyTime = 0.1f;
        // InstantiateEffect runs while the Flash is being destroyed, so its position must still be
        // readable then.
        e.onDestroy.AddListener([&e] { e.InstantiateEffect("Boom"); });
    });
    DataBase::Init();
    EffectSpawner::SpawnEffect("Flash", {7, 0, 0}, engine::EulerDegrees({0, 45, 0}));
    world.Frame(0.2f);
    const std::vector<Effect*> live = world.FindObjectsOfType<Effect>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->Id(), "Boom");
    EXPECT_EQ(live[0]->transform().position(), engine::Vector3(7, 0, 0));
    // The chained effect takes over the position but not the rotation: the Flash was turned by 45
    // degrees.
    EXPECT_EQ(live[0]->transform().rotation(), engine::IdentityRotation());
}

TEST_F(EffectSpawnerTest, QuittingFiresNoOnDestroy) {
    Spawn("Spark");
    Spawn("Boom");
    Effect* hidden = Spawn("Puff");
    hidden->gameObject().SetActive(false);  // misses the quit message
    world.Quit();
    EXPECT_TRUE(gDestroyed.empty());
    // The Spark gave up its slot on quitting, the Puff when it was hidden, and the Boom never held
    // one.
    EXPECT_EQ(EffectSpawner::EffectsCounts, 0);
}

// With two entries on one root, the spawner must pick out the Effect rather than return whichever
// entry comes first.
TEST_F(EffectSpawnerTest, SpawnReturnsTheEffectWhenAnotherEntryComesFirstOnTheRoot) {
    engine::Resources::RegisterTemplate("Effects/Tagged", [](engine::GameObject& root) {
        root.AddComponent<DBEntryMono>();
        root.AddComponent<Effect>();
    });
    DataBase::Init();
    Effect* e = Spawn("Tagged");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Id(), "Tagged");
    EXPECT_EQ(EffectSpawner::EffectsCounts, 1);
    // The instance is the live, counted one, and can itself be copied again.
    EXPECT_TRUE(e->isActiveAndEnabled());
    // Copying from a live instance instead of the table's template also yields an active effect,
    // which takes a slot of its own.
    EXPECT_NE(InstantiateEntry(*e, {}, engine::IdentityRotation()), nullptr);
    EXPECT_EQ(EffectSpawner::EffectsCounts, 2);
}
