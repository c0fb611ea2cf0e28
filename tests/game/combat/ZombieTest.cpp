// Zombies and the boss in a scene on a navigation mesh: kinds, chasing,
// rewards, KillAll, the level scaling and the boss's bar.
#include <algorithm>

#include "CombatScene.h"

namespace combat_test {
namespace {

using ZombieTest = CombatScene;

// Height is left out, so a body standing slightly above or below its start point still counts as
// unmoved: (0, 0, 5) to (0, 0, 17) gives 12 whatever the two y values are.
float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

TEST_F(ZombieTest, ALevelZombieChasesOnlyASquadMemberWithinItsRunDistance) {
    // A top speed of zero keeps the soldier where the test puts it, so the distances below change
    // only through SetPosition or the zombie's own walk.
    SoldierStats still;
    still.maxSpeed = 0.0f;
    Soldier& s = AddSoldier({0, 0, 5}, true, still);
    Zombie& z = AddZombie({0, 0, 17});  // 12 away, runDist 10; z < 36: a level zombie
    StartRun();
    Frame(30);
    EXPECT_TRUE(z.LevelZombie());
    // The distance is measured and reported even while it is too large to start a chase; only the
    // path stays unset.
    EXPECT_NEAR(z.TargetDist(), 12.0f, 0.01f);
    EXPECT_FALSE(z.agent->hasPath());
    EXPECT_EQ(FlatDistance(z.transform().position(), {0, 0, 17}), 0.0f);

    s.transform().SetPosition({0, 0, 7.1f});  // 9.9 away
    Frame(30);                                // the next search finds it
    ASSERT_TRUE(z.agent->hasPath());
    EXPECT_LT(FlatDistance(z.agent->destination(), {0, 0, 7.1f}), 0.2f);
    s.transform().SetPosition({2, 0, 7.1f});
    Frame(30);
    EXPECT_LT(FlatDistance(z.agent->destination(), {2, 0, 7.1f}), 0.2f) << "re-aimed at the next search";
    EXPECT_LT(z.transform().position().z, 17.0f) << "walking";
}

TEST_F(ZombieTest, AnArenaZombieWaitsForTheFightStage) {
    SoldierStats still;
    still.maxSpeed = 0.0f;
    // Only 5 from the zombie, well inside the run distance of 10, so it is the stage and not the
    // distance that holds the zombie back until SetFight.
    AddSoldier({0, 0, 35}, true, still);
    Zombie& z = AddZombie({0, 0, 40});  // beyond the level's length: arena
    StartRun();
    Frame(60);
    EXPECT_FALSE(z.LevelZombie());
    EXPECT_FALSE(z.agent->hasPath());
    EXPECT_EQ(FlatDistance(z.transform().position(), {0, 0, 40}), 0.0f);
    SetFight(true);
    Frame(30);
    EXPECT_TRUE(z.agent->hasPath());
    EXPECT_LT(z.transform().position().z, 40.0f);
}

TEST_F(ZombieTest, BonusSoldiersAreNeverChasedNorStruck) {
    Soldier& bonus = AddSoldier({0, 0, 20}, false);
    // About 0.42 from the bonus soldier (0.3 on both axes), close enough that a squad member there
    // would be chased, and short of z 36, so no fight stage is needed.
    Zombie& z = AddZombie({0.3f, 0, 20.3f});
    StartRun();
    Frame(60);
    EXPECT_EQ(z.Target(), nullptr);
    // 1000 is the distance reported when there is no target, so a comparison with the run distance
    // fails without a separate null check.
    EXPECT_EQ(z.TargetDist(), 1000.0f);
    EXPECT_FALSE(z.agent->hasPath());
    EXPECT_EQ(bonus.HP(), bonus.maxHP);
}

TEST_F(ZombieTest, AZombieKilledInARunPaysOnceAndOtherwiseNothing) {
    struct Case {
        const char* how;
        GameStates state;
        int shots;  // bullets arriving in one physics step; 0: Die() twice
        int coins;
    } cases[] = {
        {"two bullets in one step", GameStates::Game, 2, 3},
        {"died twice", GameStates::Game, 0, 3},
        {"after a win", GameStates::Won, 0, 0},
        {"between runs", GameStates::Pre, 0, 0},
    };
    for (const Case& c : cases) {
        // The kill count and zombie score are compared as absolute values below, so each case has
        // to begin from zero. Coins carry over between cases and are compared as a difference
        // instead.
        LevelController::ResetRun();
        Zombie& z = AddZombie({0, 0, 10});  // 2.02 hit points at level 0
        // The handle turns false once the zombie is destroyed. The reference z dangles from then
        // on, so after the killing frame only the handle is consulted.
        const Handle<Zombie> alive(z);
        Frame();
        if (c.state != GameStates::Pre) StartRun();
        if (c.state == GameStates::Won) GameController::GameOver(true);
        // Read after GameOver(true), so that the reward for the win itself is not mistaken for a
        // zombie's payment.
        const int coins = GameController::Coins();
        const size_t buzzes = Vibrations().size();
        if (c.shots > 0) {
            Soldier& s = AddSoldier({0, 0, 8}, true);
            // Each bullet carries 5 against 2.02 hit points, so either one kills alone and the
            // other strikes a zombie that is already dead.
            s.damage = 5.0f;
            for (int i = 0; i < c.shots; ++i) {
                auto* fx = Oskvane::GameKit::EffectSpawner::SpawnEffect("TestShot", {0.1f * i, 1.0f, 9.4f},
                                                                        IdentityRotation());
                fx->gameObject().GetComponentInChildren<Projectile>()->Set(5.0f);
            }
            int hits = 0;
            Projectile::onHit.Add(this, [&] { ++hits; });
            Frame();  // both hit in the same step; the dead zombie goes at the frame's end
            // The callback holds a reference to the local hits, so it has to be removed before
            // this block ends.
            Projectile::onHit.Remove(this);
            EXPECT_EQ(hits, c.shots) << "each bullet dealt its damage";
        } else {
            z.Die();
            z.Die();
            // Checked before the frame runs, while the dead zombie still exists.
            EXPECT_TRUE(z.Dead()) << c.how;
            Frame();
        }
        EXPECT_FALSE(alive) << c.how;
        EXPECT_EQ(GameController::Coins() - coins, c.coins) << c.how;
        EXPECT_EQ(LevelController::KilledZombies(), c.coins ? 1 : 0) << c.how;
        EXPECT_EQ(LevelController::ZombiesScore(), c.coins) << c.how;
        // A paid kill buzzes once, 10 ms at amplitude 10.
        using V = android::EmulatedAndroid::Vibration;
        const V kill{V::Kind::OneShot, 10, 10, 0};
        // Counting starts at the earlier size of the list, which leaves out buzzes from previous
        // cases and from starting or winning the run.
        EXPECT_EQ(std::count(Vibrations().begin() + static_cast<long>(buzzes), Vibrations().end(), kill), c.coins ? 1 : 0)
            << c.how;
        Actor::Clear();
        Frame();
        // Brings the state back to Pre for the next case. A won run may still be in Won after
        // RestartGame, and then Next moves on to the following level; the bullet case comes first
        // in the table because its hit points assume level 0.
        if (GameController::GameState() != GameStates::Pre) GameController::RestartGame();
        if (GameController::GameState() == GameStates::Won) GameController::Next();
    }
}

TEST_F(ZombieTest, KillAllAfterAWinPaysNothingAndEmptiesTheRegistryByTheEndOfTheFrame) {
    for (int i = 0; i < 3; ++i) AddZombie({static_cast<float>(i), 0, 40});
    StartRun();
    Frame();
    GameController::GameOver(true);
    const int coins = GameController::Coins();
    Zombie::KillAll();
    EXPECT_EQ(Zombie::Zombies().size(), 3u);
    // KillAll only marks the zombies dead. They stay listed until the frame ends, so these
    // pointers are still valid here.
    for (const Zombie* z : Zombie::Zombies()) EXPECT_TRUE(z->Dead());
    Frame();
    EXPECT_TRUE(Zombie::Zombies().empty());
    EXPECT_EQ(GameController::Coins(), coins);
    EXPECT_EQ(LevelController::KilledZombies(), 0);
}

TEST_F(ZombieTest, HitPointsAndTheBossBonusGrowWithTheLevel) {
    struct Case {
        int level;
        bool boss;
        float hp;
        int coins;
    } cases[] = {
        {0, false, 101.0f, 20},  // x 1.01
        {9, false, 110.0f, 20},  // x 1.1
        {99, false, 200.0f, 20}, // x 2
        {4, true, 105.0f, 20},   // the first boss: bonus 0
        {9, true, 160.0f, 70},   // 110 + 50, 20 + 50
        {14, true, 215.0f, 120},
    };
    for (const Case& c : cases) {
        LoadProgress(c.level, 0);
        ZombieStats stats;
        stats.maxHP = 100.0f;
        stats.coins = 20;
        Zombie& z = c.boss ? AddBoss({0, 0, 40}, stats) : AddZombie({0, 0, 40}, stats);
        Frame();
        EXPECT_NEAR(z.HP(), c.hp, 1e-3f) << c.level << (c.boss ? " boss" : "");
        EXPECT_NEAR(z.maxHP, c.hp, 1e-3f);
        StartRun();
        const int coins = GameController::Coins();
        z.Die();
        EXPECT_EQ(GameController::Coins() - coins, c.coins) << c.level;
        Frame();
        // Losing pays no reward and keeps the level, so the only coins earned in a case are the
        // zombie's.
        GameController::GameOver(false);
        GameController::RestartGame();
    }
}

TEST_F(ZombieTest, TheBossBarAppearsFromTheFightStageOrTheFirstHitAndItsWhitePartTrailsSmoothly) {
    ZombieStats stats;
    stats.maxHP = 100.0f;
    stats.speed = 0.0f;
    LoadProgress(4, 0);  // no bonus, x 1.05
    Boss& boss = AddBoss({0, 0, 40}, stats);
    StartRun();
    Frame(3);
    EXPECT_FALSE(boss.canvas->activeSelf()) << "hidden while unhurt";
    SetFight(true);
    Frame();
    EXPECT_TRUE(boss.canvas->activeSelf()) << "shown, unhurt, from the fight stage on";
    SetFight(false);
    Frame();
    EXPECT_FALSE(boss.canvas->activeSelf());
    // The stage is off again, so the bar can only reappear because of this hit.
    boss.Damage(52.5f, Teams::Player);  // half of 105
    Frame();
    EXPECT_TRUE(boss.canvas->activeSelf());
    EXPECT_FLOAT_EQ(boss.hpFill->fillAmount(), 0.5f) << "the red part drops at once";
    EXPECT_FLOAT_EQ(boss.hpWhiteFill->fillAmount(), 1.0f) << "the white part starts from the old value";
    float previous = 1.0f;
    // The white part covers kDt * 5 of the remaining gap, not a fixed step: from 1.0 towards 0.5
    // it goes to 0.95, then 0.905, slowing as it nears the red part.
    for (int f = 0; f < 5; ++f) {
        Frame();
        const float white = boss.hpWhiteFill->fillAmount();
        EXPECT_NEAR(previous - white, (previous - 0.5f) * kDt * 5.0f, 1e-5f) << "a tenth of the way each frame";
        previous = white;
    }
    const Vector3 camForward = cameraObject->transform().forward();
    // The bar is parallel to the camera's view direction, not turned towards the camera's
    // position.
    EXPECT_GT(glm::dot(boss.canvas->transform().forward(), camForward), 0.9999f) << "faces the screen";
}

TEST_F(ZombieTest, AZombieBehindTheCameraIsRemovedWithoutReward) {
    Zombie& z = AddZombie({0, 0, -7.9f});  // the camera stands at z -8
    StartRun();
    Frame();
    // Still listed at 0.1 in front of the camera, which pins the limit between -7.9 and -8.1.
    EXPECT_EQ(Zombie::Zombies().size(), 1u);
    z.transform().SetPosition({0, 0, -8.1f});
    const int coins = GameController::Coins();
    Frame();
    EXPECT_TRUE(Zombie::Zombies().empty());
    EXPECT_EQ(GameController::Coins(), coins);
}

TEST_F(ZombieTest, AHazardTaggedDamageHitsForTenAsThePlayer) {
    ZombieStats stats;
    stats.maxHP = 30.0f;
    Zombie& z = AddZombie({0, 0, 40}, stats);
    StartRun();
    Frame();
    GameObject& hazard = AddBox({0, 1, 40}, {2, 2, 2}, "Damage");
    hazard.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Frame(5);
    // 30 hit points become 30.3 at level 0. Five frames of overlap cost a single 10, so staying in
    // contact does not hurt again.
    EXPECT_FLOAT_EQ(z.HP(), 30.3f - 10.0f) << "once, when the contact begins";
    GameObject& other = AddBox({0, 1, 40}, {2, 2, 2}, "Untagged");
    other.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Frame(2);
    EXPECT_FLOAT_EQ(z.HP(), 20.3f);
}

TEST_F(ZombieTest, EnablingPicksOneControllerWithOneDrawAndFacesTheSquad) {
    const auto second = std::make_shared<AnimatorController>("Second", std::vector<AnimatorParameter>{});
    // An empty list still uses up one draw, so the random sequence that follows does not depend on
    // how many controllers a zombie has. With two entries both are the same controller, which
    // makes the expected result independent of the draw.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}}) {
        auto draws = Random::DrawCount();
        Zombie* made = nullptr;
        // The animations are filled in after AddComponent, so the pick has to happen when the
        // build ends and not when the component is added.
        world.Build([&] {
            GameObject& go = world.CreateGameObject("Zombie");
            go.transform().SetPosition({0, 0, 40});
            auto& anim = go.AddComponent<Animator>(zombieAnimator);
            Zombie& z = go.AddComponent<Zombie>();
            z.animator = &anim;
            if (count >= 1) z.animations.push_back(second);
            if (count >= 2) z.animations.push_back(second);
            made = &z;
        });
        EXPECT_EQ(Random::DrawCount() - draws, 1u) << count;
        EXPECT_EQ(made->animator->runtimeAnimatorController(), count ? second : zombieAnimator) << count;
        // A yaw of 180 degrees looks towards lower z, the side the squad comes from.
        EXPECT_NEAR(made->transform().eulerAngles().y, 180.0f, 1e-3f);
    }
}

TEST_F(ZombieTest, AfterTheRunTheAgentsStopWhereTheyAre) {
    AddSoldier({0, 0, 30}, true);
    Zombie& z = AddZombie({0, 0, 40});
    StartRun();
    SetFight(true);
    Frame(40);
    // The agent must really be moving first; otherwise the standstill checked below would prove
    // nothing.
    ASSERT_GT(glm::length(z.agent->velocity()), 0.1f);
    GameController::GameOver(false);
    // No frame has run since GameOver, so the stop happens within that call. The exact comparison
    // of positions afterwards rules out any gliding to a halt.
    EXPECT_TRUE(z.agent->isStopped());
    const Vector3 at = z.transform().position();
    Frame(20);
    EXPECT_EQ(z.transform().position(), at);
    EXPECT_FALSE(z.Acting());
}

}  // namespace
}  // namespace combat_test
