// What the combat content adds around the units: the hit flash, the
// footsteps of the run cycle, the pick-up through the take volume and the
// side rays that see walls but never the squad, and the synthesised clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "CombatContentScene.h"
#include "content/Barriers.h"
#include "content/CombatEffects.h"
#include "content/FootstepEvents.h"
#include "content/HitFlash.h"
#include "content/Layers.h"
#include "content/Soldiers.h"
#include "content/WallStrike.h"
#include "content/Zombies.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralRig.h"
#include "engine/render/Texture.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/level/Wall.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/feedback/SoundContainer.h"

using namespace engine;
using namespace Harrowmere;
using namespace Harrowmere::Content;
using Oskvane::GameKit::GameController;
using content_test::CombatContent;
using content_test::kDt;

namespace {

const Renderer& BodyOf(const Actor& a) {
    for (const auto& r : a.meshRenderers)
        if (r->gameObject().name() == "Body") return *r;
    return *a.meshRenderers.front();
}

// A wall as the level lays them: a box on "Default", tagged "Wall".
GameObject& AddWall(World& world, const Vector3& at, const Vector3& size) {
    GameObject& go = world.CreateGameObject("Wall");
    go.SetTag(Tags::Wall);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

}  // namespace

TEST_F(CombatContent, AHitFlashesTheUnitBrieflyAndSteadyFireLeavesItsColourShowing) {
    Zombie& z = SpawnUnit<Zombie>(ZombieTemplate("Brute"), {0.0f, 0.0f, 40.0f});
    Frames(2);
    const Color before = BodyOf(z).drawnMaterial().GetColor("_EmissionColor");
    const HitFlash& flash = *z.GetComponent<HitFlash>();
    EXPECT_FALSE(flash.Lit());
    z.Damage(0.1f, Teams::Player);
    Frames(1);
    EXPECT_TRUE(flash.Lit());
    EXPECT_EQ(BodyOf(z).drawnMaterial().GetColor("_EmissionColor"), Color(flash.strength, flash.strength, flash.strength, 1.0f));
    Frames(static_cast<int>(flash.duration / kDt) + 1);
    EXPECT_FALSE(flash.Lit());
    EXPECT_EQ(BodyOf(z).drawnMaterial().GetColor("_EmissionColor"), before);

    // A hit every frame: lit only part of the time, never for good.
    int lit = 0;
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        z.Damage(0.01f, Teams::Player);
        Frames(1);
        lit += flash.Lit() ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, frames / 2 + 1);

    // A hit from the zombie's own side changes nothing, so nothing flashes.
    Frames(30);
    z.Damage(1.0f, Teams::Enemy);
    Frames(1);
    EXPECT_FALSE(flash.Lit());
}

TEST_F(CombatContent, TheRunCyclePlantsTwoFeetPerStrideAndNoneStandingStill) {
    // A bare rig driven at full speed, as the soldier's animator would be.
    GameObject& go = world.CreateGameObject("Runner");
    BuildHumanoid(go);
    Animator& a = go.AddComponent<Animator>(Resources::Load<AnimatorController>(kSoldierAnimator));
    go.AddComponent<ProceduralRig>();
    FootstepEvents& steps = go.AddComponent<FootstepEvents>();
    int heard = 0;
    steps.onFootstep.AddListener([&] { ++heard; });
    a.SetFloat("Speed", 0.0f);
    Frames(120);
    EXPECT_EQ(heard, 0);
    a.SetFloat("Speed", 1.0f);
    const float seconds = 3.0f;
    Frames(static_cast<int>(seconds / kDt));
    const ProceduralRig& rig = *go.GetComponent<ProceduralRig>();
    const float strides = seconds * rig.stepsPerSecond * 1.25f;  // the rig's pace at full speed
    EXPECT_NEAR(heard, 2.0f * strides, 1.5f);
    EXPECT_EQ(steps.Steps(), heard);
}

TEST_F(CombatContent, TheMainSoldierStepsAudiblyWhileTheSquadRuns) {
    Soldier& s = SpawnUnit<Soldier>(SoldierTemplate(2));
    s.SetTaken(true);
    GameController::StartGame();
    const AudioSource& feet = *s.soundContainer->Source();
    std::set<std::uint64_t> plays;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        if (feet.isPlaying()) plays.insert(feet.playId());
    }
    EXPECT_GT(s.transform().position().z, 5.0f);
    EXPECT_GE(plays.size(), 4u);
}

TEST_F(CombatContent, ARunningSquadMemberTakesTheBonusSoldierItRunsInto) {
    Soldier& member = SpawnUnit<Soldier>(SoldierTemplate(1));
    member.SetTaken(true);
    Soldier& bonus = SpawnUnit<Soldier>(SoldierTemplate(3), {0.3f, 0.0f, 3.0f});
    Frames(1);
    EXPECT_FALSE(bonus.Taken());
    GameController::StartGame();
    Frames(90);
    EXPECT_TRUE(bonus.Taken());
    EXPECT_EQ(Soldier::TakenSoldiers().size(), 2u);
}

TEST_F(CombatContent, SideRaysOnDefaultSeeAWallBesideTheSquadButNeverASquadMemberOrAZombie) {
    // Three members shoulder to shoulder, a zombie close on the left, a wall on the right.
    std::vector<Soldier*> squad;
    for (int i = 0; i < 3; ++i) {
        squad.push_back(&SpawnUnit<Soldier>(SoldierTemplate(9), {-0.6f + 0.6f * i, 0.0f, 0.0f}));
        squad.back()->SetTaken(true);
    }
    Spawn(ZombieTemplate("Brute"), {-1.1f, 0.0f, 0.0f});
    AddWall(world, {1.25f, 1.0f, 0.0f}, {0.5f, 2.0f, 0.5f});
    Frames(1);
    const std::int32_t mask = LayerMask::GetMask({"Default"});
    const auto ray = [&](const Soldier* s, float dir) {
        return Physics::Raycast(s->transform().position() + Vector3(0.0f, 1.0f, 0.0f), Vector3(dir, 0.0f, 0.0f), 0.4f, mask);
    };
    EXPECT_TRUE(ray(squad[2], 1.0f));   // the wall, 0.4 beyond the rightmost
    EXPECT_FALSE(ray(squad[1], 1.0f));  // a neighbour 0.6 away, its body within reach
    EXPECT_FALSE(ray(squad[1], -1.0f));
    EXPECT_FALSE(ray(squad[0], -1.0f));  // the zombie
}

TEST_F(CombatContent, HitAndDeathBurstsAreSoftRoundParticlesNotSquares) {
    std::vector<std::string> ids = {Effects::kBulletHit,   Effects::kHeavyHit,  Effects::kWalkerDeath, Effects::kRunnerDeath,
                                    Effects::kBruteDeath,  Effects::kBossDeath, Effects::kTrackZombieDeath};
    for (int g = 1; g <= 9; ++g) ids.push_back(Effects::SoldierDeath(g));
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        GameObject& fx = Spawn("Effects/" + id);
        int bursts = 0;
        for (const ParticleSystemRenderer* r : fx.GetComponentsInChildren<ParticleSystemRenderer>()) {
            const TexturePtr tex = r->drawnMaterial().mainTexture() ? r->drawnMaterial().mainTexture() : Texture2D::SoftDisc();
            const int n = tex->width();
            EXPECT_LT(tex->GetPixel(0, 0).a, 0.05f) << "a square corner";
            EXPECT_LT(tex->GetPixel(n / 7, n / 7).a, 0.05f) << "a square corner";
            EXPECT_GT(tex->GetPixel(n / 2, n / 2).a, 0.95f);
            ++bursts;
        }
        EXPECT_GT(bursts, 0);
    }
}

// A recruit runs head-on into a row's wall: the wall that kills it glows red
// for a moment, and its death bursts big, in its colour, with a sound, even
// with the effect cap full.
TEST_F(CombatContent, ASoldierKilledByAWallMarksThatWallAndDiesLoudly) {
    GameObject& row = Spawn(std::string(BarrierNames::kWalls), {0.0f, 0.0f, 4.0f});
    Frames(1);
    Wall* killer = nullptr;
    for (Wall* w : row.GetComponentsInChildren<Wall>())
        if (!killer || std::abs(w->transform().position().x - 1.0f) < std::abs(killer->transform().position().x - 1.0f)) killer = w;
    ASSERT_NE(killer, nullptr);
    killer->Set(40, false);
    Soldier& recruit = SpawnUnit<Soldier>(SoldierTemplate(1), {killer->transform().position().x, 0.0f, 0.0f});
    recruit.SetTaken(true);
    const Handle<Soldier> member(&recruit);  // removed at the end of the frame it dies in
    Frames(1);
    Oskvane::GameKit::EffectSpawner::EffectsCounts = Oskvane::GameKit::EffectSpawner::maxEffects;
    GameController::StartGame();
    const WallStrike* strike = killer->GetComponent<WallStrike>();
    ASSERT_NE(strike, nullptr);
    for (int f = 0; f < 240 && member && !member->Dead(); ++f) Frames(1);
    ASSERT_TRUE(!member || member->Dead()) << "the recruit passed the wall";
    EXPECT_TRUE(strike->Marking());
    const Color shown = strike->body->drawnMaterial().color();
    EXPECT_GT(shown.r, 0.6f);
    EXPECT_GT(shown.r, 2.5f * shown.g) << "the wall's own pale colour";
    for (const Wall* w : row.GetComponentsInChildren<Wall>()) {
        if (w != killer) {
            EXPECT_FALSE(w->GetComponent<WallStrike>()->Marking());
        }
    }

    int chunks = 0, sounds = 0;
    for (const Oskvane::GameKit::Effect* e : world.FindObjectsOfType<Oskvane::GameKit::Effect>()) {
        if (e->gameObject().name().rfind(Effects::SoldierDeath(1), 0) != 0) continue;
        for (const ParticleSystem* ps : e->gameObject().GetComponentsInChildren<ParticleSystem>())
            if (ps->gameObject().name() == "Chunks") chunks += ps->maxParticles;
        sounds += static_cast<int>(e->gameObject().GetComponentsInChildren<AudioSource>().size());
    }
    EXPECT_GE(chunks, 18) << "the burst reads at phone size";
    EXPECT_GE(sounds, 1);
    Frames(static_cast<int>(strike->duration / kDt) + 2);
    EXPECT_FALSE(strike->Marking());
    EXPECT_EQ(strike->body->drawnMaterial().color(), killer->colorGradient.Evaluate(killer->HP() / Wall::MaxHP));
}
