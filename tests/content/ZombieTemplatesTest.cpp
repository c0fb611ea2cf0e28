// The zombie kinds and the boss as shipped: their gaits, the empty-list
// case of the gait draw, the boss's size and bar, and the effects they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "CombatContentScene.h"
#include "content/Layers.h"
#include "content/Soldiers.h"
#include "content/Zombies.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralRig.h"
#include "engine/ui/Canvas.h"
#include "game/combat/Boss.h"
#include "game/combat/Zombie.h"
#include "kit/templates/DataBase.h"

using namespace engine;
using namespace Harrowmere;
using namespace Harrowmere::Content;
using Oskvane::GameKit::DataBase;
using content_test::CombatContent;

namespace {

// The last test looks these names up in the kind table and expects three different scales, so
// adding a name here means changing that count too.
const char* const kArena[] = {"Walker", "Runner", "Brute"};

// The highest world point of any mesh under `go`.
float Top(GameObject& go) {
    // Starts far below any scene so the first corner replaces it; a tree without a MeshRenderer
    // returns this value unchanged.
    float top = -1e9f;
    for (const MeshRenderer* mr : go.GetComponentsInChildren<MeshRenderer>()) {
        const Vector3 lo = mr->mesh()->boundsMin(), hi = mr->mesh()->boundsMax();
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i pick the low or high bound per axis: i = 5, binary 101,
            // gives hi.x, lo.y, hi.z. All eight corners are transformed because a rotated part may
            // have any of them on top. The result is the top of the turned box, which can lie a
            // little above the mesh itself.
            const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            top = std::max(top, mr->transform().TransformPoint(corner).y);
        }
    }
    return top;
}

}  // namespace

TEST_F(CombatContent, EveryZombieKindDrawsOneOfTwoGaitsThatReachItsRig) {
    for (const ZombieKind& kind : kZombieKinds) {
        SCOPED_TRACE(kind.name);
        std::set<const AnimatorController*> drawn;
        std::vector<Zombie*> crowd;
        // If the draw is even between two gaits, 24 zombies all miss one of them with a chance of
        // 2 in 2^24, about one in eight million, so the check on the drawn set does not depend on
        // luck.
        for (int i = 0; i < 24; ++i) crowd.push_back(&SpawnUnit<Zombie>(ZombieTemplate(kind.name), {i * 1.5f, 0.0f, 40.0f}));
        Frames(1);
        const Zombie& first = *crowd.front();
        // Has to stop the test when it fails, since the next line indexes the first two entries.
        ASSERT_GE(first.animations.size(), 2u);
        EXPECT_NE(first.animations[0], first.animations[1]);
        for (const auto& c : first.animations)
            for (const char* p : {"Offset", "AnimationSpeed", "Speed", "Attack_0", "Attack_1", "Stride", "Cadence", "Reach"})
                EXPECT_NE(c->FindParameter(p), nullptr) << c->name() << " lacks " << p;
        for (Zombie* z : crowd) {
            const AnimatorController* c = z->animator->runtimeAnimatorController().get();
            // The set holds pointers, so zombies sharing a controller count once.
            drawn.insert(c);
            // The rig walks the way the drawn controller says.
            EXPECT_EQ(z->GetComponent<ProceduralRig>()->strideDegrees, c->FindParameter("Stride")->defaultValue);
            EXPECT_EQ(z->GetComponent<ProceduralRig>()->stepsPerSecond, c->FindParameter("Cadence")->defaultValue);
        }
        EXPECT_EQ(drawn.size(), first.animations.size());
        // The next kind's crowd spawns at the same positions, so this one is removed first.
        for (Zombie* z : crowd) world.Destroy(z->gameObject());
        Frames(1);
    }
}

TEST_F(CombatContent, AZombieWithNoGaitsMakesItsOneDrawAndKeepsItsAnimatorAsBuilt) {
    const auto walker = Resources::LoadTemplate(ZombieTemplate("Walker"));
    ASSERT_TRUE(walker);
    // The walker's own build has to run first, because it adds the Zombie whose list is then
    // emptied.
    Template bare("Bare", [walker](GameObject& root) {
        walker->Build(root);
        root.GetComponent<Zombie>()->animations.clear();
    });
    const std::uint64_t before = Random::DrawCount();
    GameObject* go = world.Instantiate(bare, {0.0f, 0.0f, 40.0f}, IdentityRotation());
    ASSERT_NE(go, nullptr);
    // No frame has run since the count was taken, so the draw belongs to the spawn itself. An
    // empty list still uses exactly one; skipping it or drawing twice fails here.
    EXPECT_EQ(Random::DrawCount() - before, 1u);
    const Zombie& z = *go->GetComponent<Zombie>();
    EXPECT_EQ(z.animator->runtimeAnimatorController(), Resources::Load<AnimatorController>(Gaits::kShamble));
    Frames(3);
    EXPECT_GT(z.animator->EvaluationCount(), 0);
    EXPECT_FALSE(z.Dead());
}

TEST_F(CombatContent, TheBossStandsOverTwiceAsTallAsTheTallestSoldierWithItsBarAboveItsHorns) {
    GameObject& boss = Spawn(ZombieTemplate("Boss"), {0.0f, 0.0f, 40.0f});
    GameObject& veteran = Spawn(SoldierTemplate(9), {5.0f, 0.0f, 0.0f});
    const float bossTop = Top(boss);
    // Both stand at y = 0, so the tops are heights: a soldier reaching 2.0 needs a boss above 4.0.
    EXPECT_GT(bossTop, 2.0f * Top(veteran));

    const Boss* b = boss.GetComponent<Boss>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsBoss());
    ASSERT_TRUE(b->canvas && b->hpFill && b->hpWhiteFill);
    GameObject& bar = *b->canvas.Get();
    EXPECT_FALSE(bar.activeSelf());  // hidden until the first hit
    const ui::Canvas* canvas = bar.GetComponent<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), ui::Canvas::RenderMode::WorldSpace);
    EXPECT_GT(bar.transform().position().y, bossTop);
    // About two units wide in the world, whatever the boss's own scale.
    EXPECT_NEAR(canvas->size().x * bar.transform().lossyScale().x, 2.0f, 0.01f);
    // The lag is drawn first, the red fill over it.
    EXPECT_LT(b->hpWhiteFill->transform().GetSiblingIndex(), b->hpFill->transform().GetSiblingIndex());
}

TEST_F(CombatContent, EveryZombieNamesKnownEffectsAndStandsOnItsOwnLayer) {
    for (const ZombieKind& kind : kZombieKinds) {
        SCOPED_TRACE(kind.name);
        GameObject& go = Spawn(ZombieTemplate(kind.name), {0.0f, 0.0f, 40.0f});
        const Zombie& z = *go.GetComponent<Zombie>();
        EXPECT_EQ(go.layer(), Layers::Zombie);
        EXPECT_EQ(z.Team(), Teams::Enemy);
        EXPECT_EQ(z.maxHP, kind.maxHP);
        EXPECT_EQ(z.coins, kind.coins);
        EXPECT_EQ(z.agent->speed(), kind.speed);
        // An agent that stopped at or beyond the attack distance could halt without its target in
        // reach.
        EXPECT_LT(z.agent->stoppingDistance(), z.attackDist);
        for (const std::string& id : {z.deathEffect, z.hitEffect})
            EXPECT_NE(DataBase::GetEffect(id), nullptr) << id;
        // A kind may leave this one empty, unlike the death and hit effects, which are looked up
        // for every kind.
        if (!z.fireEffect.empty()) {
            EXPECT_NE(DataBase::GetEffect(z.fireEffect), nullptr) << z.fireEffect;
        }
        world.Destroy(go);
        Frames(1);
    }
    // Only the boss's and the squad's deaths ignore the effect cap: the player must see them.
    for (const char* id : {"BossDeath", "SoldierDeath_1", "SoldierDeath_9"}) EXPECT_TRUE(DataBase::GetEffect(id)->Important()) << id;
    for (const char* id : {"Shot_1", "Shot_9", "BulletHit", "HeavyHit", "ClawHit", "SlamHit", "BossSlam", "WalkerDeath",
                           "RunnerDeath", "BruteDeath", "TrackZombieDeath"}) {
        ASSERT_NE(DataBase::GetEffect(id), nullptr) << id;
        EXPECT_FALSE(DataBase::GetEffect(id)->Important()) << id;
    }
}

TEST(ZombieKinds, TheArenaKindsDifferInSizeAndTheBossIsTheToughest) {
    std::set<float> scales;
    for (const char* name : kArena) {
        const ZombieKind* k = FindZombieKind(name);
        ASSERT_NE(k, nullptr) << name;
        // Equal scales collapse into one entry, so two kinds of the same size leave two and fail
        // the count below.
        scales.insert(k->scale);
        EXPECT_LT(k->maxHP, FindZombieKind("Boss")->maxHP);
    }
    EXPECT_EQ(scales.size(), 3u);
    EXPECT_GE(FindZombieKind("Boss")->scale, 2.0f);
}
