/*
 * Registers the templates of the nine soldier grades and of the shots they fire, with the animator
 * controller and the gray material. Each template is a callback that captures only its grade and
 * fills the root it is given. The grade picks the figures from the grade table and the body's
 * scale, and from kHeavyGunGrade up also the heavier sound, flash and tracer. A soldier refers to
 * its shot by effect name, and the shot's template holds both the muzzle flash and the flying
 * bullet.
 */
#include "content/Soldiers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/CombatEffects.h"
#include "content/Sounds.h"
#include "content/FootstepEvents.h"
#include "content/HitFlash.h"
#include "content/Layers.h"
#include "content/Palette.h"
#include "content/UnitAuthoring.h"
#include "content/UnitModels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Gradient.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralRig.h"
#include "game/combat/Projectile.h"
#include "game/combat/Soldier.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/feedback/SoundEmitter.h"
#include "kit/templates/DBEntryMono.h"
#include "kit/templates/Effect.h"

namespace Harrowmere::Content {

using namespace engine;
using Oskvane::GameKit::SoundContainer;
using Oskvane::GameKit::SoundEmitter;

namespace {

// Body proportions, in the unit's own space (the root carries the grade's scale).
constexpr float kBodyRadius = 0.3f;
// Colliders are centred at half of this, 0.9, so the capsule stands on the root's origin.
constexpr float kBodyHeight = 1.8f;
// Wider than the body's 0.3, so the volume reaches past the capsule. Both grow with the root: at
// grade 9, scaled by 1.32, they are about 0.73 and 0.40.
constexpr float kTakeRadius = 0.55f;

// Creates the controller on the first call and registers it; later calls get that same one, so the
// soldiers share it.
std::shared_ptr<const AnimatorController> SoldierController() {
    if (auto c = Resources::Load<AnimatorController>(kSoldierAnimator)) return c;
    auto c = std::make_shared<AnimatorController>(
        "Soldier",
        std::vector<AnimatorParameter>{{"Offset", AnimatorParameterType::Float, 0.0f},
                                       {"AnimationSpeed", AnimatorParameterType::Float, 1.0f},
                                       {"Speed", AnimatorParameterType::Float, 0.0f},
                                       {"Attack_0", AnimatorParameterType::Trigger, 0.0f},
                                       {"Attack_1", AnimatorParameterType::Trigger, 0.0f},
                                       {"Taken", AnimatorParameterType::Bool, 0.0f},
                                       {"Victory", AnimatorParameterType::Trigger, 0.0f}},
        // The base layer asks for IK: the left hand goes to the gun's grip.
        std::vector<AnimatorControllerLayer>{{"Base Layer", true}});
    Resources::Register<AnimatorController>(kSoldierAnimator, c);
    return c;
}

// Spreads the palette's keys evenly from 0 to 1: five keys would land at 0, 0.25, 0.5, 0.75 and 1.
// It needs at least two, since the step divides by the count less one.
Gradient AuraGradient() {
    std::vector<GradientColorKey> keys;
    for (size_t i = 0; i < Palette::kAuraKeys.size(); ++i)
        keys.push_back({Palette::kAuraKeys[i], static_cast<float>(i) / static_cast<float>(Palette::kAuraKeys.size() - 1)});
    // Opaque from end to end; the motes fade through the particle system's alpha over lifetime
    // instead.
    return Gradient(std::move(keys), {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

// The POWER aura: motes rising from a ring at the feet. Its object starts
// inactive; the soldier shows it from damage level 1 and colours it.
ParticleSystem& BuildAura(GameObject& root) {
    GameObject& go = root.CreateChild("DamageAura");
    go.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    // The cone emits along its forward axis; this turn points it straight up.
    go.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.looping = true;
    ps.playOnAwake = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 14.0f;
    // Above what the rate can reach: 14 a second living at most 0.9 s makes about 13 at once, so
    // the cap cuts none off. Raise it together with the rate or the lifetime.
    ps.maxParticles = 16;
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shapeRadius = 0.4f;
    ps.shapeAngle = 8.0f;
    // With the lifetimes below, a mote travels between 0.6 × 0.6 = 0.36 and 1.1 × 0.9 = 0.99
    // units, so it fades out well below the head.
    ps.startSpeed = {0.6f, 1.1f};
    ps.startLifetime = {0.6f, 0.9f};
    ps.startSize = {0.12f, 0.2f};
    ps.sizeOverLifetime = {1.0f, 0.3f};
    ps.alphaOverLifetime = {0.9f, 0.0f};
    go.AddComponent<ParticleSystemRenderer>().material().SetBlend(Material::Blend::Additive);
    go.SetActive(false);
    return ps;
}

SoundContainer& BuildFeet(GameObject& root) {
    // The bank and the emitter add their own sources, through the game's
    // mixer; the clips carry the levels (docs/sounds.md).
    GameObject& go = root.CreateChild("Footsteps");
    SoundContainer& feet = go.AddComponent<SoundContainer>();
    SoundContainer::Sound step;
    step.id = "footstep";
    step.pitchRange = 0.08f;
    step.delay = 0.12f;  // a fast cadence never stutters
    step.clips = Clips(Sounds::kFootstep);
    feet.SetSounds({step});
    return feet;
}

SoundEmitter& BuildRifleSound(GameObject& root, int grade) {
    GameObject& go = root.CreateChild("RifleSound");
    SoundEmitter& rifle = go.AddComponent<SoundEmitter>();
    // The same threshold chooses the flash and the tracer, so a gun's sound and look change at the
    // same grade.
    rifle.clips = grade >= kHeavyGunGrade ? Clips(Sounds::kHeavyRifle) : Clips(Sounds::kRifle);
    return rifle;
}

// The order matters: the model, body, collider and animator are made first because the Soldier
// component is given pointers to them.
void BuildSoldier(GameObject& root, int grade) {
    const SoldierGrade& g = Grade(grade);
    root.SetLayer(Layers::Soldier);
    // Set on the root, so the model, the colliders and the child objects all scale with the grade,
    // and the sizes below are those of grade 1.
    root.transform().SetLocalScale(Vector3(SoldierScale(grade)));
    // The row of the template database's soldier table.
    root.AddComponent<Oskvane::GameKit::DBEntryMono>();
    const SoldierModel model = BuildSoldierModel(root, grade);

    Rigidbody& body = root.AddComponent<Rigidbody>();
    CapsuleCollider& coll = root.AddComponent<CapsuleCollider>();
    coll.SetRadius(kBodyRadius);
    coll.SetHeight(kBodyHeight);
    coll.SetCenter({0.0f, kBodyHeight * 0.5f, 0.0f});
    Animator& animator = root.AddComponent<Animator>(SoldierController());
    // A won squad turns round to the win camera behind it to cheer, its
    // faces in the sun (docs/content-combat.md).
    root.AddComponent<ProceduralRig>().victoryFacesCamera = true;
    FootstepEvents& steps = root.AddComponent<FootstepEvents>();
    root.AddComponent<BlobShadow>().radius = 0.45f;

    // A child of its own, because it needs the Take tag and a trigger collider while the body's
    // capsule stays solid.
    GameObject& take = root.CreateChild("TakeVolume");
    take.SetTag(Tags::Take);
    take.SetLayer(Layers::Soldier);
    SphereCollider& volume = take.AddComponent<SphereCollider>();
    volume.SetIsTrigger(true);
    volume.SetRadius(kTakeRadius);
    volume.SetCenter({0.0f, kBodyHeight * 0.5f, 0.0f});

    Soldier& s = root.AddComponent<Soldier>();
    // The renderer list belongs to the local model, so the pointer to it is good only until this
    // function returns.
    Author(s, {.animator = &animator,
               .coll = &coll,
               .renderers = &model.renderers,
               .muzzle = model.muzzle,
               .maxHP = g.maxHP,
               .damage = g.damage,
               .attackDist = g.attackDist,
               .fireDelay = g.fireDelay,
               .team = Teams::Player,
               .deathEffect = Effects::SoldierDeath(grade),
               .fireEffect = Effects::Shot(grade),
               .hitEffect = ""});
    s.maxSpeed = g.maxSpeed;
    s.rigid = &body;
    s.acceleration = g.acceleration;
    s.takeSound = Clip(Sounds::kTake);
    s.takeColl = &take;
    s.leftHandIK = model.leftGrip;
    s.soundContainer = &BuildFeet(root);
    s.rifleSound = &BuildRifleSound(root, grade);
    s.damageGradient = AuraGradient();
    s.damageEffect = &BuildAura(root);

    HitFlash& flash = root.AddComponent<HitFlash>();
    // The flash covers the same renderers that the Soldier was given above.
    for (MeshRenderer* r : model.renderers) flash.renderers.emplace_back(r);
    // Passes each step on to the soldier, which was given the footstep bank above. The handle is
    // resolved at every step, so one that comes after the soldier is gone is dropped.
    steps.onFootstep.AddListener([soldier = Handle<Soldier>(&s)] {
        if (Soldier* me = soldier.Get()) me->Footstep();
    });
}

// --- shots -------------------------------------------------------------------

void BuildMuzzleFlash(GameObject& root, bool heavy) {
    // Heavy guns differ only in the number and size of the sparks: nine of up to 0.55 against six
    // of up to 0.4.
    const Burst sparks{.name = "Flash",
                       .color = Palette::kMuzzle,
                       .count = heavy ? 9 : 6,
                       .speed = {3.0f, 6.0f},
                       .lifetime = {0.05f, 0.1f},
                       .size = heavy ? ParticleSystem::Range{0.35f, 0.55f} : ParticleSystem::Range{0.25f, 0.4f},
                       .shape = ParticleSystem::Shape::Cone,
                       .coneAngle = 14.0f,
                       .radius = 0.03f};
    AddBurst(root, sparks);
}

void BuildBullet(GameObject& root, int grade) {
    const SoldierGrade& g = Grade(grade);
    const bool heavy = grade >= kHeavyGunGrade;
    GameObject& go = root.CreateChild("Bullet");
    go.SetLayer(Layers::Bullet);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    SphereCollider& coll = go.AddComponent<SphereCollider>();
    coll.SetRadius(0.08f);
    // The tracer: a streak along the flight, lit by nothing but itself.
    // About a frame's flight long, thick enough to read at arm's length.
    GameObject& tracer = go.CreateChild("Tracer");
    const float thick = heavy ? 0.11f : 0.08f;
    const float length = heavy ? 0.9f : 0.7f;
    // Moved back by half its length, so the streak's front end sits at the bullet's centre: the
    // heavy one reaches from -0.9 to 0.
    tracer.transform().SetLocalPosition({0.0f, 0.0f, -0.5f * length});
    tracer.transform().SetLocalScale({thick, thick, length});
    MeshRenderer& mr = tracer.AddComponent<MeshRenderer>(PrimitiveType::Box, MakeColorMaterial(Palette::kTracer, "Tracer"));
    mr.sharedMaterial()->SetShading(Material::Shading::Unlit);

    Projectile& p = go.AddComponent<Projectile>();
    p.team = Teams::Player;
    p.rigid = &body;
    p.coll = &coll;
    // Speed and spread come from the grade's row; the damage is not set here but on the soldier.
    p.velocity = g.bulletVelocity;
    p.spread = g.spread;
    p.hitEffect = heavy ? Effects::kHeavyHit : Effects::kBulletHit;
    p.layerMask = Layers::kBulletMask;
}

// The shot's effect holds its bullet, so it must not end before the bullet does.
static_assert(Effects::kShotLife > Projectile::kLifetime);

// The template's name is "Effects/" before the same Effects::Shot name that BuildSoldier gives as
// fireEffect, so both must keep using that function. The grade is captured by value because the
// callback outlives the loop that registers it.
void RegisterShot(int grade) {
    Resources::RegisterTemplate("Effects/" + Effects::Shot(grade), [grade](GameObject& root) {
        Oskvane::GameKit::Effect& e = root.AddComponent<Oskvane::GameKit::Effect>();
        e.destroyTime = Effects::kShotLife;
        BuildMuzzleFlash(root, grade >= kHeavyGunGrade);
        BuildBullet(root, grade);
    });
}

// Keeps a material already registered under the name.
void RegisterGrayMaterial() {
    if (Resources::Load<Material>(kGrayMaterial)) return;
    auto gray = std::make_shared<Material>(kGrayMaterial);
    gray->SetColor(Palette::kGray);
    Resources::Register<Material>(kGrayMaterial, gray);
}

}  // namespace

// Grades outside 1 to 9 are clamped, so 0 reads the first row and 12 the ninth. The table must
// have nine rows.
const SoldierGrade& Grade(int grade) { return kSoldierGrades[static_cast<size_t>(std::clamp(grade, 1, 9) - 1)]; }

// Adds 4% per grade: 1.0 at grade 1, 1.16 at grade 5, 1.32 at grade 9. Clamped in the same way as
// Grade.
float SoldierScale(int grade) { return 1.0f + 0.04f * static_cast<float>(std::clamp(grade, 1, 9) - 1); }

// Not clamped, unlike the two above: grade 10 gives a name that RegisterSoldiers does not
// register.
std::string SoldierTemplate(int grade) { return "Soldiers/Soldier_" + std::to_string(grade); }

void RegisterSoldiers() {
    RegisterGrayMaterial();
    // The result is dropped on purpose: the call registers the controller, so it can be loaded by
    // name before any soldier is built.
    SoldierController();
    for (int grade = 1; grade <= 9; ++grade) {
        RegisterShot(grade);
        Resources::RegisterTemplate(SoldierTemplate(grade), [grade](GameObject& root) { BuildSoldier(root, grade); });
    }
}

}  // namespace Harrowmere::Content
