/*
 * Turns each row of kZombieKinds into a template that builds a zombie on a root object: model,
 * collider, agent, animator, combat component and hit flash. LookOf adds what the table leaves
 * out, chosen by the kind's name: proportions, colours, effects and two gaits. RegisterZombies
 * registers the gait controllers before the templates, because BuildZombie loads them by path. The
 * boss takes the same route, but gets a Boss component, a health bar and its own flash settings.
 */
#include "content/Zombies.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/CombatEffects.h"
#include "content/HitFlash.h"
#include "content/Layers.h"
#include "content/Palette.h"
#include "content/RigStyle.h"
#include "content/UnitAuthoring.h"
#include "content/UnitModels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ProceduralRig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Boss.h"
#include "game/combat/Zombie.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {

// The four numbers become the defaults of the Stride, Cadence, Reach and Lunge parameters, so a
// new field here also needs a parameter in RegisterGaits.
struct Gait {
    const char* path;
    float stride, cadence, reach, lunge;
};

// Stride and cadence set the walk, reach the arms, lunge how far a blow
// throws the body forward.
constexpr Gait kGaits[] = {
    {Gaits::kShamble, 22.0f, 1.3f, -85.0f, 0.2f},
    {Gaits::kLurch, 32.0f, 1.0f, -70.0f, 0.3f},
    {Gaits::kSprint, 40.0f, 2.4f, -60.0f, 0.25f},
    {Gaits::kStomp, 18.0f, 0.9f, -95.0f, 0.35f},
    {Gaits::kRoar, 26.0f, 0.8f, -115.0f, 0.45f},
};

void RegisterGaits() {
    for (const Gait& g : kGaits) {
        // A path that is already registered keeps its controller, so calling this again changes
        // nothing.
        if (Resources::Load<AnimatorController>(g.path)) continue;
        const std::string path = g.path;
        // The controller is named by what follows the last slash: "Animators/Zombie_Lurch" gives
        // "Zombie_Lurch".
        auto c = std::make_shared<AnimatorController>(
            path.substr(path.rfind('/') + 1),
            std::vector<AnimatorParameter>{{"Offset", AnimatorParameterType::Float, 0.0f},
                                           {"AnimationSpeed", AnimatorParameterType::Float, 1.0f},
                                           {"Speed", AnimatorParameterType::Float, 0.0f},
                                           {"Attack_0", AnimatorParameterType::Trigger, 0.0f},
                                           {"Attack_1", AnimatorParameterType::Trigger, 0.0f},
                                           {"Stride", AnimatorParameterType::Float, g.stride},
                                           {"Cadence", AnimatorParameterType::Float, g.cadence},
                                           {"Reach", AnimatorParameterType::Float, g.reach},
                                           {"Lunge", AnimatorParameterType::Float, g.lunge}});
        Resources::Register<AnimatorController>(g.path, c);
    }
}

std::shared_ptr<const AnimatorController> GaitController(const char* path) {
    return Resources::Load<AnimatorController>(path);
}

// What each kind looks like, hits with and bursts into.
struct Look {
    ZombieBuild build;
    const char* deathEffect;
    const char* hitEffect;
    const char* fireEffect;
    // The first is the animator's starting controller; both go into the zombie's animations.
    const char* gaits[2];
};

// Any name without a branch, "Walker" among them, gets the walker's look, so a new row in the
// table needs a branch here to look different. Only the "Boss" branch sets the flag that makes
// BuildZombie add a Boss.
Look LookOf(const std::string& name) {
    if (name == "Runner")
        return {{Palette::kRunner, 0.85f, 24.0f, false}, Effects::kRunnerDeath, Effects::kClawHit, "", {Gaits::kSprint, Gaits::kLurch}};
    if (name == "Brute")
        return {{Palette::kBrute, 1.35f, 12.0f, false}, Effects::kBruteDeath, Effects::kSlamHit, "", {Gaits::kStomp, Gaits::kShamble}};
    if (name == "Track")
        return {{Palette::kTrackZombie, 1.0f, 18.0f, false}, Effects::kTrackZombieDeath, Effects::kClawHit, "",
                {Gaits::kShamble, Gaits::kLurch}};
    if (name == "Boss")
        return {{Palette::kBoss, 1.25f, 14.0f, true}, Effects::kBossDeath, Effects::kSlamHit, Effects::kBossSlam,
                {Gaits::kStomp, Gaits::kRoar}};
    return {{Palette::kWalker, 1.0f, 18.0f, false}, Effects::kWalkerDeath, Effects::kClawHit, "", {Gaits::kShamble, Gaits::kLurch}};
}

ui::Image& BarImage(GameObject& parent, const char* name, const Color& c, float inset, bool filled) {
    GameObject& go = parent.CreateChild(name);
    ui::RectTransform& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the parent, so the size is relative to it: an inset of 3 on the 200 x 26
    // canvas leaves 194 x 20.
    rt.SetSizeDelta({-2.0f * inset, -2.0f * inset});
    ui::Image& image = go.AddComponent<ui::Image>();
    image.SetColor(c);
    if (filled) {
        image.SetType(ui::Image::Type::Filled);
        image.SetFillMethod(ui::Image::FillMethod::Horizontal);
        image.SetFillOrigin(ui::Image::Left);
    }
    return image;
}

// The bar above the boss's horns: a dark frame, the white lag, the red fill.
void BuildHealthBar(GameObject& root, Boss& boss, float scale) {
    GameObject& canvasGo = root.CreateChild("HealthBar");
    canvasGo.AddComponent<ui::RectTransform>();
    ui::Canvas& canvas = canvasGo.AddComponent<ui::Canvas>();
    canvas.SetRenderMode(ui::Canvas::RenderMode::WorldSpace);
    canvas.SetWorldCanvasSize({200.0f, 26.0f});
    // 2 x 0.26 world units whatever the boss's own scale.
    canvasGo.transform().SetLocalPosition({0.0f, 2.05f, 0.0f});
    // Dividing by the root's scale cancels it: at 2.7, 0.01 / 2.7 x 2.7 leaves 0.01 world units
    // per canvas unit. The height above is not divided, so it grows with the boss, to about 5.5
    // units.
    canvasGo.transform().SetLocalScale(Vector3(0.01f / scale));
    BarImage(canvasGo, "Frame", Palette::kBarFrame, 0.0f, false);
    boss.hpWhiteFill = &BarImage(canvasGo, "WhiteFill", Palette::kBarLag, 3.0f, true);
    boss.hpFill = &BarImage(canvasGo, "Fill", Palette::kBarFill, 3.0f, true);
    boss.canvas = &canvasGo;
    canvasGo.SetActive(false);  // hidden until the first hit
}

void BuildZombie(GameObject& root, const ZombieKind& kind) {
    const Look look = LookOf(kind.name);
    const bool isBoss = look.build.boss;
    root.SetLayer(Layers::Zombie);
    root.transform().SetLocalScale(Vector3(kind.scale));
    const ZombieModel model = BuildZombieModel(root, look.build);

    // A body only so that hazard triggers without one still report contacts.
    root.AddComponent<Rigidbody>();
    // The capsule is sized without kind.scale because the root already carries it, while the agent
    // and the shadow below multiply it in. The centre is half the height, so the capsule stands on
    // y = 0.
    CapsuleCollider& coll = root.AddComponent<CapsuleCollider>();
    coll.SetRadius(0.35f * look.build.width);
    coll.SetHeight(1.7f);
    coll.SetCenter({0.0f, 0.85f, 0.0f});
    NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
    agent.SetSpeed(kind.speed);
    agent.SetAcceleration(8.0f);
    agent.SetAngularSpeed(400.0f);
    // The cap holds back the big kinds: the brute would have about 0.60 and the boss 1.18, while
    // the runner keeps its 0.26.
    agent.SetRadius(std::min(0.35f * look.build.width * kind.scale, 0.45f));
    agent.SetHeight(1.8f * kind.scale);
    // A walker with a reach of 0.9 stops at 0.6, the boss at 1.5; a reach of 0.3 or less would
    // leave no positive distance.
    agent.SetStoppingDistance(kind.attackDist - 0.3f);  // just inside its blow
    Animator& animator = root.AddComponent<Animator>(GaitController(look.gaits[0]));
    root.AddComponent<RigStyle>();
    ProceduralRig& rig = root.AddComponent<ProceduralRig>();
    rig.recoilTime = 0.25f;
    root.AddComponent<BlobShadow>().radius = 0.5f * look.build.width * kind.scale;

    // The later cast back to Boss has no run-time check, so it must stay behind the same isBoss
    // that picks the type here.
    Zombie& z = isBoss ? static_cast<Zombie&>(root.AddComponent<Boss>()) : root.AddComponent<Zombie>();
    Author(z, {.animator = &animator,
               .coll = &coll,
               .renderers = &model.renderers,
               .muzzle = model.hands,
               .maxHP = kind.maxHP,
               .damage = kind.damage,
               .attackDist = kind.attackDist,
               .fireDelay = kind.fireDelay,
               .animationSpeed = kind.animationSpeed,
               .team = Teams::Enemy,
               .deathEffect = look.deathEffect,
               .fireEffect = look.fireEffect,
               .hitEffect = look.hitEffect});
    z.agent = &agent;
    z.runDist = kind.runDist;
    z.coins = kind.coins;
    for (const char* gait : look.gaits) z.animations.push_back(GaitController(gait));
    if (isBoss) BuildHealthBar(root, static_cast<Boss&>(z), kind.scale);

    HitFlash& flash = root.AddComponent<HitFlash>();
    for (MeshRenderer* r : model.renderers) flash.renderers.emplace_back(r);
    // The boss fills much of the screen and is hit all the time: it flares
    // in its own purple-red instead of going white.
    if (isBoss) {
        flash.inOwnColour = true;
        flash.strength = 0.7f;
    }
}

}  // namespace

// The result points into the constant table, so it stays valid for the whole run; an unknown name
// gives null.
const ZombieKind* FindZombieKind(const std::string& name) {
    for (const ZombieKind& k : kZombieKinds)
        if (name == k.name) return &k;
    return nullptr;
}

std::string ZombieTemplate(const std::string& name) { return "Zombies/" + name; }

void RegisterZombies() {
    RegisterGaits();
    // The row is captured by reference, which holds because the table has static storage; a copy
    // local to the loop would be gone when the template is built.
    for (const ZombieKind& kind : kZombieKinds)
        Resources::RegisterTemplate(ZombieTemplate(kind.name), [&kind](GameObject& root) { BuildZombie(root, kind); });
}

}  // namespace Harrowmere::Content
