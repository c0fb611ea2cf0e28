// The actor base through real units: hit points and death, the damage punch,
// the registry, the target scan, the per-frame update and the melee attack.
#include "CombatScene.h"

namespace combat_test {
namespace {

using ActorTest = CombatScene;

// A unit kind of the test's own, to watch the base's calls.
struct Probe : Actor {
    int ticks = 0;
    int searches = 0;
    // Returned by SpeedCoeff, so a test can choose the value that the frame update hands to the
    // animator.
    float speedCoeff = 0.0f;
    std::vector<Actor*> candidates;
    Actor* found = nullptr;

    using Actor::GetClosest;
    using Actor::target;
    using Actor::targetDist;
    float SpeedCoeff() const override { return speedCoeff; }
    void Tick() override { ++ticks; }
    // GetClosest records the distance in targetDist but only returns the unit, so storing the
    // target is left to this override.
    void SearchForTarget() override {
        ++searches;
        found = GetClosest(candidates);
        target = found;
    }
};

// The animator and team are set inside the build. Hit points are taken from maxHP at the unit's
// start, in the next frame, so a test can still change maxHP after this returns.
Probe& AddProbe(World& world, const Vector3& at, const std::shared_ptr<const AnimatorController>& controller,
               float scale = 1.0f) {
    Probe* made = nullptr;
    world.Build([&] {
        GameObject& go = world.CreateGameObject("Probe");
        go.transform().SetPosition(at);
        go.transform().SetLocalScale(Vector3(scale));
        made = &go.AddComponent<Probe>();
        made->animator = &go.AddComponent<Animator>(controller);
        made->team = Teams::Player;
    });
    return *made;
}

// Each row starts at 2 hit points on the player's side. A hit of 1.5 leaves 0.5 and kills; a hit
// of 1.0 leaves exactly 1 and doesn't. The later Die call kills the survivors and must add nothing
// for the unit already dead, so each row ends with one death effect.
TEST_F(ActorTest, HitPointsBelowOneKillAndOwnSideHitsChangeNothing) {
    struct Case {
        float hit;
        Teams from;
        float hpAfter;
        bool dead;
        bool punched;
        bool scaleOnDamage = true;
    } cases[] = {
        {1.5f, Teams::Enemy, 0.5f, true, true},    // 0.5 < 1
        {1.0f, Teams::Enemy, 1.0f, false, true},   // exactly 1 survives
        {10.0f, Teams::Player, 2.0f, false, false},  // own side
        {1.0f, Teams::Enemy, 1.0f, false, false, false},  // a unit authored not to swell
    };
    for (const Case& c : cases) {
        Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator, 1.5f);
        p.maxHP = 2.0f;
        p.scaleOnDamage = c.scaleOnDamage;
        p.deathEffect = "TestDeath";
        Frame();
        // Death effects last longer than the single frame between rows, so earlier rows still
        // count here. The checks compare against these starting counts and not against zero.
        const int effects = EffectsAlive();
        const int tweens = world.GetSystem<tween::TweenSystem>().ActiveCount();
        p.Damage(c.hit, c.from);
        EXPECT_FLOAT_EQ(p.HP(), c.hpAfter) << c.hit;
        EXPECT_EQ(p.Dead(), c.dead) << c.hit;
        EXPECT_EQ(EffectsAlive() - effects, c.dead ? 1 : 0) << "one death effect";
        EXPECT_EQ(world.GetSystem<tween::TweenSystem>().ActiveCount() - tweens, c.punched ? 1 : 0)
            << "punched, also by the killing hit";
        p.Die();
        p.Damage(5.0f, Teams::Enemy);  // a dead unit still loses hit points, but dies once
        EXPECT_FLOAT_EQ(p.HP(), c.hpAfter - 5.0f);
        EXPECT_EQ(EffectsAlive() - effects, 1) << c.hit;
        Frame();
    }
}

// The second hit lands while the unit is still swollen. Taking the current scale as the new base
// would leave the unit larger than 0.8 once the punch is over, and repeated hits would make it
// grow.
TEST_F(ActorTest, ThePunchEndsAtTheStartScale) {
    Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator, 0.8f);
    p.maxHP = 100.0f;
    Frame();
    p.Damage(1.0f, Teams::Enemy);
    world.Frame(0.03f);
    EXPECT_GT(p.transform().localScale().x, 0.8f) << "swelling";
    p.Damage(1.0f, Teams::Enemy);  // restarts from the start scale
    Frame(10);
    EXPECT_FLOAT_EQ(p.transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(p.transform().localScale().y, 0.8f);
}

// Units are listed in the order they were enabled. Disabling removes a unit at once, while Die and
// Clear leave it listed until the frame ends, so code that walks the list during a frame can still
// meet dead units.
TEST_F(ActorTest, RegistryFollowsEnablingAndDeadUnitsStayUntilTheEndOfTheFrame) {
    Zombie& a = AddZombie({-2, 0, 50});
    Soldier& s = AddSoldier({0, 0, 0}, true);
    Zombie& b = AddZombie({2, 0, 50});
    EXPECT_EQ(Actor::Actors(), (std::vector<Actor*>{&a, &s, &b}));
    Frame();
    a.Die();
    EXPECT_EQ(Actor::Actors().size(), 3u);
    Frame();
    EXPECT_EQ(Actor::Actors(), (std::vector<Actor*>{&s, &b}));
    b.gameObject().SetActive(false);  // disabled units leave too
    EXPECT_EQ(Actor::Actors(), (std::vector<Actor*>{&s}));
    b.gameObject().SetActive(true);
    Actor::Clear();
    EXPECT_EQ(Actor::Actors().size(), 2u);
    Frame();
    EXPECT_TRUE(Actor::Actors().empty());
}

TEST_F(ActorTest, StartSetsHitPointsAnimatorValuesAndSearchesOnlyWhileActing) {
    Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator);
    p.maxHP = 7.0f;
    p.animationSpeed = 1.25f;
    // Counting the draws pins how much of the shared random sequence a start uses; an extra draw
    // would shift the values that later code receives.
    const auto draws = Random::DrawCount();
    Frame();
    EXPECT_EQ(p.HP(), 7.0f);
    EXPECT_FALSE(p.Acting());
    EXPECT_EQ(p.searches, 0);
    EXPECT_EQ(Random::DrawCount() - draws, 2u) << "the offset, then the first wait";
    const float offset = p.animator->GetFloat("Offset");
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 1.0f);
    EXPECT_EQ(p.animator->GetFloat("AnimationSpeed"), 1.25f);

    StartRun();
    EXPECT_TRUE(p.Acting());
    Frame(50);  // one second: a pass every 0.4 to 0.5 s
    EXPECT_GE(p.searches, 2);
    EXPECT_LE(p.searches, 3);
}

// The limit is strict: 0.01 itself becomes 0, while 0.0101 passes through unchanged. The parameter
// is refreshed in each frame, so one frame after a change is enough.
TEST_F(ActorTest, SpeedParameterIsZeroAtOrBelowOneHundredth) {
    Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator);
    Frame();
    for (const auto& [coeff, expected] : {std::pair{0.0f, 0.0f}, {0.01f, 0.0f}, {0.0101f, 0.0101f}, {0.75f, 0.75f}}) {
        p.speedCoeff = coeff;
        Frame();
        EXPECT_EQ(p.animator->GetFloat("Speed"), expected) << coeff;
    }
}

TEST_F(ActorTest, ClosestIsTheFirstNearestInRangeAndNoneResetsTheDistance) {
    Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator);
    Probe& near1 = AddProbe(world, {3, 0, 0}, soldierAnimator);
    Probe& near2 = AddProbe(world, {0, 0, 3}, soldierAnimator);
    Probe& far = AddProbe(world, {0, 0, 25}, soldierAnimator);
    Frame();
    struct Case {
        const char* name;
        std::vector<Actor*> list;
        Actor* expected;
        float dist;
    } cases[] = {
        {"equal distances: the earlier", {&far, &near1, &near2}, &near1, 3.0f},
        {"equal distances, other order", {&near2, &near1}, &near2, 3.0f},
        {"empty keeps the distance", {}, nullptr, 3.0f},
        {"only beyond 20", {&far}, nullptr, 1000.0f},
    };
    // The rows share one probe and depend on their order. The empty list keeps the 3.0 left by the
    // row before it, while a list whose only unit stands 25 away, beyond the range of 20, resets
    // the distance to 1000.
    for (const Case& c : cases) {
        EXPECT_EQ(p.GetClosest(c.list), c.expected) << c.name;
        EXPECT_EQ(p.targetDist, c.dist) << c.name;
    }
    // No frame runs between the death and the scan, so the dead unit's object still exists and the
    // scan itself has to pass over it.
    near1.Die();
    EXPECT_EQ(p.GetClosest(std::vector<Actor*>{&near1, &far}), nullptr) << "the dead are no candidates";
    p.targetDist = 5.0f;
    EXPECT_EQ(p.GetClosest(std::vector<Actor*>{}), nullptr);
    EXPECT_EQ(p.targetDist, 5.0f);
}

// The few frames here end well before the next search, at least 0.4 s after the last, so it is the
// frame update that drops the dead target. That frame is spent on the drop and ticking resumes in
// the one after.
TEST_F(ActorTest, TargetDeathClearsTheTargetInTheNextFrameAndSkipsThatFramesTick) {
    Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator);
    Probe& t = AddProbe(world, {0, 0, 4}, soldierAnimator);
    p.candidates = {&t};
    StartRun();
    Frame();
    ASSERT_EQ(p.Target(), &t);
    Frame();
    const int ticks = p.ticks;
    t.Die();
    Frame();
    EXPECT_EQ(p.Target(), nullptr);
    EXPECT_EQ(p.ticks, ticks) << "no tick in the frame that dropped the target";
    Frame();
    EXPECT_EQ(p.ticks, ticks + 1);
}

// One unit dies before the run starts and must stay idle when it does. The other joins during the
// run, acts after its first frame and stops when the game is over.
TEST_F(ActorTest, AUnitThatDiedNeverActsAgain) {
    Probe& p = AddProbe(world, {0, 0, 0}, soldierAnimator);
    Frame();
    p.Die();
    StartRun();
    EXPECT_FALSE(p.Acting());
    Probe& q = AddProbe(world, {1, 0, 0}, soldierAnimator);
    Frame();
    EXPECT_TRUE(q.Acting()) << "started during the run";
    GameController::GameOver(true);
    EXPECT_FALSE(q.Acting());
}

// A zombie beside a squad member strikes from the frame update: range from the
// last search, strictly after nextFire, one integer draw for the trigger.
TEST_F(ActorTest, ZombiesStrikeWithinRangeOncePerFireDelay) {
    SoldierStats tough;
    tough.maxHP = 100.0f;
    Soldier& s = AddSoldier({0, 0, 20}, true, tough);
    ZombieStats stats;
    stats.damage = 4.0f;
    stats.fireDelay = 0.5f;
    stats.attackDist = 1.5f;
    // With no speed the zombie stays 1 unit from the soldier, inside its attack distance of 1.5,
    // so only the fire delay decides when it strikes.
    stats.speed = 0.0f;
    Zombie& z = AddZombie({0, 0, 21}, stats);
    StartRun();
    Frame();
    EXPECT_EQ(z.Target(), &s);
    EXPECT_FLOAT_EQ(s.HP(), 96.0f) << "the first strike in the first frame";
    ASSERT_EQ(z.animator->FiredTriggers().size(), 1u);
    EXPECT_EQ(z.animator->FiredTriggers()[0].rfind("Attack_", 0), 0u);
    EXPECT_FLOAT_EQ(z.NextFire(), Time::time() + 0.5f);
    Frame(24);  // 0.48 s later: not yet
    EXPECT_FLOAT_EQ(s.HP(), 96.0f);
    // Two more frames make 0.52 s since the first strike, past the 0.5 s delay, so exactly one
    // more hit of 4 lands: 96 to 92.
    Frame(2);
    EXPECT_FLOAT_EQ(s.HP(), 92.0f);
}

}  // namespace
}  // namespace combat_test
