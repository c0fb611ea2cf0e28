// Bullets fired in a scene: their damage, reach, path test and whom they spare.
#include "CombatScene.h"
#include "game/combat/IDamageable.h"

namespace combat_test {
namespace {

// Something hittable of the test's own: a wall-like block on "Default".
struct Block : Component, IDamageable {
    Teams side = Teams::Enemy;
    float hp = 100.0f;
    int hits = 0;
    float HP() const override { return hp; }
    bool Dead() const override { return false; }
    Teams Team() const override { return side; }
    void Die() override {}
    // Ignores which side hits it, unlike an Actor, so a friendly block without hits shows that the
    // bullet itself spared it.
    void Damage(float d, Teams) override {
        hp -= d;
        ++hits;
    }
};

class ProjectileTest : public CombatScene {
protected:
    // A shot as a soldier makes it: spawned, then Set with the soldier's damage.
    Projectile& Shoot(const Vector3& at, float damage = 5.0f, float velocity = 15.0f, float spread = 0.0f) {
        auto* fx = Oskvane::GameKit::EffectSpawner::SpawnEffect("TestShot", at, IdentityRotation());
        Projectile* p = fx->gameObject().GetComponentInChildren<Projectile>();
        // The bullet starts in the next Frame, so what is set here, after the spawn, still applies
        // to its first step.
        p->velocity = velocity;
        p->spread = spread;
        p->Set(damage);
        return *p;
    }
    Block& AddBlock(const Vector3& at, const Vector3& size, Teams side = Teams::Enemy, bool trigger = false) {
        GameObject& go = AddBox(at, size, "Wall");
        go.GetComponent<BoxCollider>()->SetIsTrigger(trigger);
        Block& b = go.AddComponent<Block>();
        b.side = side;
        return b;
    }
};

TEST_F(ProjectileTest, TheUpgradeFactorIsAppliedTwice) {
    // The factor is 1 + 0.02 per level, applied once in Set and once more at the hit: level 5
    // gives 5 * 1.1 = 5.5, then 5.5 * 1.1 = 6.05.
    for (const auto& [level, dealt] : {std::pair{0, 5.0f}, {5, 6.05f}, {10, 7.2f}}) {
        LoadProgress(0, level);
        Block& block = AddBlock({0, 1, 2}, {2, 2, 0.5f});
        Projectile& p = Shoot({0, 1, 0});
        EXPECT_FLOAT_EQ(p.Damage(), 5.0f * (1.0f + 0.02f * level)) << "Set: once";
        Frame(15);
        EXPECT_NEAR(100.0f - block.hp, dealt, 1e-4f) << level;
        EXPECT_EQ(block.hits, 1);
        world.Destroy(block.gameObject());
        Frame();
    }
}

TEST_F(ProjectileTest, ABulletLivesPointFourSecondsAboutSixUnitsAtDefaultSpeed) {
    Projectile& p = Shoot({0, 1, 0});
    const Handle<Projectile> bullet(p);
    float reach = 0.0f;
    int frames = 0;
    // The handle turns false when the bullet is destroyed, which a plain reference could not show;
    // the limit of 100 keeps a bullet that never ends from hanging the test.
    while (bullet && frames < 100) {
        reach = bullet->transform().position().z;
        Frame();
        ++frames;
    }
    // 15 units per second for 0.4 s make 6; the tolerance is one step of 0.3 and a little
    // rounding.
    EXPECT_NEAR(reach, 6.0f, 0.31f);
    EXPECT_GE(frames * kDt, 0.4f);  // 0.4 s from its start, the frame after the shot
    EXPECT_LE(frames * kDt, 0.45f);
}

TEST_F(ProjectileTest, BulletsPassEverySoldierEvenFromInsideOne) {
    // The scene's layers keep bullets off soldiers; here they meet and the
    // path test sees them, so only the bullet's own ignoring of every soldier
    // keeps it from stopping at one.
    Physics::IgnoreLayerCollision(BulletLayer(), SoldierLayer(), false);
    Soldier& member = AddSoldier({0, 0, 0}, true);
    Soldier& ahead = AddSoldier({0, 0, 2}, true);
    Soldier& bonus = AddSoldier({0, 0, 3}, false);
    Block& block = AddBlock({0, 1, 6}, {2, 2, 0.5f});
    StartRun();
    Frame();
    Projectile& shot = Shoot({0, 1, member.transform().position().z});  // inside the squad member
    shot.layerMask = shot.layerMask | LayerBit(SoldierLayer());
    const Handle<Projectile> bullet(shot);
    Frame();
    // Every step a full one (0.3 units) past both squad members and the bonus soldier.
    for (float z = shot.transform().position().z; z < 5.0f; z = shot.transform().position().z) {
        Frame();
        ASSERT_TRUE(bullet);
        EXPECT_NEAR(shot.transform().position().z - z, 0.3f, 1e-4f) << "held up at z = " << z;
    }
    Frame(5);
    EXPECT_EQ(member.HP(), member.maxHP);
    EXPECT_EQ(ahead.HP(), ahead.maxHP);
    EXPECT_EQ(bonus.HP(), bonus.maxHP);
    EXPECT_EQ(block.hits, 1) << "it flew on to the block";
}

TEST_F(ProjectileTest, ABulletTouchingTwoTargetsInOneStepHitsOnce) {
    Block& front = AddBlock({0, 1, 3}, {2, 2, 0.5f});
    Block& behind = AddBlock({0, 1, 3}, {2, 2, 0.5f});  // in the same place: both touched at once
    Shoot({0, 1, 2.5f}, 5.0f, 300.0f);
    Frame(5);
    EXPECT_EQ(front.hits + behind.hits, 1);
}

TEST_F(ProjectileTest, AStepThatWouldCrossAThinWallStopsAtTheCrossingPoint) {
    // The wall lies wholly between z = 0 and z = 6, the two ends of one step, so the bullet
    // overlaps it at neither; only a test along the path finds it.
    Block& wall = AddBlock({0, 1, 3}, {2, 2, 0.1f});
    Projectile& p = Shoot({0, 1, 0}, 5.0f, 300.0f);  // 6 units per step
    const Handle<Projectile> bullet(p);
    Frame();
    EXPECT_EQ(wall.hits, 1);
    EXPECT_FALSE(bullet) << "ended at the wall";
    EXPECT_EQ(EffectsAlive(), 2) << "the shot and its hit effect";
}

TEST_F(ProjectileTest, ATriggerFirstOnThePathNeitherStopsNorRedirectsTheBullet) {
    Block& trigger = AddBlock({0, 1, 2}, {2, 2, 0.1f}, Teams::Enemy, true);
    Block& wall = AddBlock({0, 1, 4}, {2, 2, 0.1f});
    Projectile& p = Shoot({0, 1, 0}, 5.0f, 300.0f);
    Frame();
    // A full step of 6: the wall at 4, behind the trigger, does not end it either.
    EXPECT_NEAR(p.transform().position().z, 6.0f, 1e-4f) << "carried past both";
    EXPECT_EQ(trigger.hits, 0);
    EXPECT_EQ(wall.hits, 0);
    EXPECT_FALSE(p.Done());
}

TEST_F(ProjectileTest, AFriendlyTargetNeitherTakesDamageNorStopsTheBullet) {
    Block& friendly = AddBlock({0, 1, 1}, {2, 2, 0.5f}, Teams::Player);
    Block& enemy = AddBlock({0, 1, 3}, {2, 2, 0.5f}, Teams::Enemy);
    GameObject& ground = AddBox({0, 1, 5}, {2, 2, 0.5f}, "Untagged");
    Shoot({0, 1, 0});
    Frame(30);
    EXPECT_EQ(friendly.hits, 0);
    EXPECT_EQ(enemy.hits, 1);
    // Scenery without IDamageable ends a bullet too, without damage.
    world.Destroy(enemy.gameObject());
    Frame();
    Projectile& p = Shoot({0, 1, 0});
    const Handle<Projectile> bullet(p);
    // 18 frames last 0.36 s, less than the 0.4 s a bullet lives, so it was the box that ended it.
    Frame(18);  // 4.75 units at 0.3 a step
    EXPECT_FALSE(bullet);
    EXPECT_TRUE(ground.IsAlive());
}

TEST_F(ProjectileTest, TheSpreadIsTwoDrawsOnXThenY) {
    Projectile& p = Shoot({0, 1, 0}, 5.0f, 15.0f, 0.05f);
    // A copy of the shared generator, so the expected numbers are drawn without using up the ones
    // the bullet will get.
    Rng expected = Random::Global();
    // The declarators are evaluated from left to right, so a is the first draw and belongs to x.
    const float a = expected.Range(-0.05f, 0.05f), b = expected.Range(-0.05f, 0.05f);
    const auto draws = Random::DrawCount();
    Frame();  // the bullet starts
    EXPECT_EQ(Random::DrawCount() - draws, 2u);
    const Vector3 f = p.transform().forward();
    const Vector3 want = glm::normalize(Vector3(a, b, 1.0f));
    EXPECT_NEAR(f.x, want.x, 1e-5f);
    EXPECT_NEAR(f.y, want.y, 1e-5f);
}

}  // namespace
}  // namespace combat_test
