#include "game/combat/Soldier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/Projectile.h"
#include "game/combat/Zombie.h"
#include "game/run/RunState.h"
#include "kit/input/Joy.h"
#include "kit/feedback/Haptic.h"
#include "kit/feedback/UtilsAudio.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"

namespace Harrowmere {

using engine::Vector3;
using Oskvane::GameKit::EffectSpawner;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
using Oskvane::GameKit::Haptic;
using Oskvane::GameKit::Joy;

namespace {
constexpr float kSteerPerUnit = 0.7f;     // units per second at full joystick
constexpr float kSideLookAhead = 0.2f;    // least look-ahead of the limit test
constexpr float kSideRayLength = 0.4f;
constexpr float kSideRayHeight = 1.0f;
constexpr float kTurnRate = 8.0f;         // facing: share of the way per second
constexpr float kLeanDegrees = 20.0f;     // per unit of steer per second
constexpr int kRifleSoundFrames = 8;      // more than this many frames between rifle sounds
constexpr float kWallDamage = 500.0f;
constexpr float kWallAhead = 1.0f;
constexpr float kAuraLevels = 15.0f;
constexpr float kPointBlankClearance = 0.1f;  // a point-blank shot starts this far outside its target

// The radius of a unit's body in the world, 0 when it has no round one.
float BodyRadius(const Actor& unit) {
    const engine::Collider* c = unit.Coll();
    float r = 0.0f;
    // A cast of a null pointer gives null, so a unit without a collider also ends with radius 0.
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c)) r = capsule->radius();
    else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) r = sphere->radius();
    return r * unit.transform().lossyScale().x;
}

Joy* Joystick(const engine::Component& c) { return RunState::Of(c).joy.Get(); }

bool InGame() { return GameController::GameState() == GameStates::Game; }

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    // A vector that points almost straight up or down has no usable heading; it becomes zero
    // instead of being divided by a tiny length.
    return len > 1e-5f ? v / len : Vector3(0.0f);
}
}  // namespace

// --- registry -------------------------------------------------------------------

std::vector<Soldier*> Soldier::TakenSoldiers() {
    // The result is a copy, so a caller may change who is taken while walking through it.
    std::vector<Soldier*> out;
    for (Soldier* s : soldiers)
        if (s->taken) out.push_back(s);
    return out;
}

Soldier* Soldier::Main() {
    // The role is not stored: it goes to the earliest enabled member that is taken, and passes to
    // the next as soon as that one loses the flag.
    for (Soldier* s : soldiers)
        if (s->taken) return s;
    return nullptr;
}

Soldier::~Soldier() {
    // Torn down without hooks (a world dropped by a test): leave no dangling entry.
    if (isActiveAndEnabled()) {
        std::erase(soldiers, this);
        GameController::onDamageChanged.Remove<&Soldier::OnDamageChanged>(this);
    }
}

void Soldier::ResetForTests() {
    soldiers.clear();
    grayMaterial.reset();
    fireTime = 0;
}

void Soldier::Enable() {
    soldiers.push_back(this);
    GameController::onDamageChanged.Add<&Soldier::OnDamageChanged>(this);
}

void Soldier::Disable() {
    if (const auto it = std::find(soldiers.begin(), soldiers.end(), this); it != soldiers.end()) soldiers.erase(it);
    GameController::onDamageChanged.Remove<&Soldier::OnDamageChanged>(this);
}

// --- joining and looks -------------------------------------------------------------

void Soldier::SetTaken(bool value) {
    taken = value;
    // Outside the Game state a soldier can be set as taken without sound, vibration or punch.
    if (value && InGame()) PlayTakeFeedback();
    if (engine::Animator* a = animator.Get()) a->SetBool("Taken", taken);
    // An untaken soldier is a trigger, which lets OnTriggerEnter recruit it without blocking
    // anyone; once taken it is solid and walls reach it through OnCollisionStay.
    if (engine::Collider* c = coll.Get()) c->SetIsTrigger(!taken);
    if (taken)
        Show();
    else
        Hide();
}

void Soldier::PlayTakeFeedback() {
    namespace tw = engine::tween;
    // At full volume, as every clip plays: the file carries its level in the mix (docs/sounds.md).
    Oskvane::GameKit::Utils::PlayAudio(takeSound, 1.0f, 1.0f);
    Haptic::Vibrate(20, 20, Haptic::IosFeedback::Light);
    engine::GameObject* volume = takeColl.Get();
    if (!volume) return;
    engine::Transform& t = volume->transform();
    tw::CreateSequence(world())
        .Append(tw::Scale(t, 1.0f, 0.0f))
        .Append(tw::PunchScale(t, Vector3(0.2f), 0.3f, 4, 0.0f))
        .Append(tw::Scale(t, 1.0f, 0.1f));
}

void Soldier::Show() {
    // The lists differ in length as long as Awake has not filled materials; the shorter one bounds
    // the loop.
    const size_t n = std::min(meshRenderers.size(), materials.size());
    for (size_t i = 0; i < n; ++i)
        if (engine::Renderer* r = meshRenderers[i].Get(); r && materials[i]) r->SetSharedMaterial(materials[i]);
}

void Soldier::Hide() {
    const engine::MaterialPtr& gray = GrayMaterial();
    if (!gray) return;
    for (const auto& h : meshRenderers)
        if (engine::Renderer* r = h.Get()) r->SetSharedMaterial(gray);
}

const engine::MaterialPtr& Soldier::GrayMaterial() {
    // Loaded on first need and then kept. While it is still null each call tries again, and Hide
    // leaves the looks unchanged.
    if (!grayMaterial) grayMaterial = engine::Resources::Load<engine::Material>("GrayMaterial");
    return grayMaterial;
}

void Soldier::OnDamageChanged() {
    engine::ParticleSystem* aura = damageEffect.Get();
    if (!aura) return;
    const int level = GameController::Damage();
    aura->gameObject().SetActive(level > 0);
    if (level <= 0) return;
    aura->Clear();
    // Level 3 takes the gradient at 3 / 15 = 0.2; from level 15 on the colour stays at its end.
    // The old particles are cleared first so that none keep the former colour.
    aura->startColor = damageGradient.Evaluate(std::min(static_cast<float>(level) / kAuraLevels, 1.0f));
    aura->Play();
}

void Soldier::OnTriggerEnter(engine::Collider& other) {
    if (taken || Dead() || !InGame() || !other.gameObject().CompareTag("Take")) return;
    SetTaken(true);
}

// --- start --------------------------------------------------------------------------

void Soldier::Init() {
    transform().SetEulerAngles(taken ? Vector3(0.0f) : Vector3(0.0f, 180.0f, 0.0f));
    GameStateChanged(GameController::GameState());
    // Brings the aura to the current upgrade level without waiting for the next change event.
    OnDamageChanged();
}

// --- physics step --------------------------------------------------------------------

void Soldier::FixedUpdate() {
    const bool pre = GameController::GameState() == GameStates::Pre;
    const float step = engine::Time::deltaTime();
    engine::Rigidbody* body = rigid.Get();
    // The body moves only by the explicit move below.
    if (body) {
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
    }
    // The take volume and the collider take part only in a run.
    if (engine::GameObject* volume = takeColl.Get()) volume->SetActive(taken && !pre);
    if (engine::Collider* c = coll.Get()) c->SetEnabled(!pre);
    // Forward speed eases towards its target.
    const bool running = acting && !RunState::Of(*this).FightStage() && taken && !Dead();
    const float targetSpeed = running ? maxSpeed : 0.0f;
    speed += (targetSpeed - speed) * std::clamp(step * acceleration, 0.0f, 1.0f);
    // Along the world axes, inside the track.
    if (!body) return;
    Vector3 next = body->position() + step * (engine::kForward * speed + engine::kRight * steer);
    next.x = std::clamp(next.x, RunState::XLimits().x, RunState::XLimits().y);
    body->MovePosition(next);
}

// --- frame --------------------------------------------------------------------------

void Soldier::Tick() {
    if (!taken || !acting) return;
    if (RunState::Of(*this).FightStage())
        FightTick();
    else
        RunTick();
    // Lean into the steering; the next frame's facing pulls it back.
    transform().Rotate(engine::kUp, steer * kLeanDegrees * engine::Time::deltaTime());
}

void Soldier::FightTick() {
    targetDir = Flat(targetDir);
    TurnTowards(targetDir);
    // Ends both the sideways movement in FixedUpdate and the lean that Tick adds after this call.
    steer = 0.0f;
    if (target.Get() && targetDist <= attackDist) Attack();
    // Reached every frame once no zombie is registered; SetVictoryState lets only the first call
    // through.
    if (Zombie::Zombies().empty()) SetVictoryState(true);
}

void Soldier::RunTick() {
    if (Main() == this)
        SteerSquad();
    else if (const Soldier* main = Main())
        steer = main->steer;
    if (target.Get()) {
        targetDir = Flat(targetDir);
        TurnTowards(targetDir);
    } else {
        TurnTowards(engine::kForward);
    }
    if (const Joy* joy = Joystick(*this); joy && joy->Pressing()) Attack();
}

void Soldier::TurnTowards(const Vector3& direction) {
    const Vector3 facing =
        engine::Slerp(transform().forward(), direction, engine::Time::deltaTime() * kTurnRate);
    transform().SetRotation(engine::LookRotation(facing));
}

void Soldier::SteerSquad() {
    const Joy* joy = Joystick(*this);
    steer = (joy ? joy->ValueSmoothed().x : 0.0f) * kSteerPerUnit;
    if (steer == 0.0f) return;
    // The outermost member on the steering side; among equal x any serves the test.
    float minX = INFINITY, maxX = -INFINITY;
    for (const Soldier* s : soldiers) {
        if (!s->taken) continue;
        const float x = s->transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    const float stepLength = engine::Time::fixedDeltaTime();
    if (steer < 0.0f) {
        const float lookAhead = std::min(-kSideLookAhead, steer * stepLength);
        if (minX + lookAhead <= RunState::XLimits().x || SideBlocked(-1.0f)) steer = 0.0f;
    } else {
        const float lookAhead = std::max(kSideLookAhead, steer * stepLength);
        if (maxX + lookAhead >= RunState::XLimits().y || SideBlocked(1.0f)) steer = 0.0f;
    }
}

bool Soldier::SideBlocked(float direction) const {
    const std::int32_t mask = engine::LayerMask::GetMask({"Default"});
    const Vector3 dir(direction, 0.0f, 0.0f);
    for (const Soldier* s : soldiers) {
        if (!s->taken) continue;
        const Vector3 from = s->transform().position() + engine::kUp * kSideRayHeight;
        // One obstructed member is enough to block everyone, which keeps the formation from being
        // squeezed against an obstacle.
        if (engine::Physics::Raycast(from, dir, kSideRayLength, mask)) return true;
    }
    return false;
}

// --- fire -----------------------------------------------------------------------------

void Soldier::Attack() {
    if (!taken) return;
    const float now = engine::Time::time();
    // Callers ask for an attack every frame, so the fire rate is kept here.
    if (now < nextFire) return;
    nextFire = now + fireDelay;
    const int frame = static_cast<int>(engine::Time::frameCount());
    // After a sound at frame 100, a shot at frame 108 is silent and one at 109 is heard again. The
    // leader's source plays it, whichever soldier fired.
    if (frame - fireTime > kRifleSoundFrames) {
        if (const Soldier* main = Main(); main && main->rifleSound) main->rifleSound->Play();
        fireTime = frame;
    }
    if (attackAnimation) FireAttackTrigger();
    SpawnShot();
}

Vector3 Soldier::ShotOrigin() const {
    // A target nearer than the muzzle (one that has walked into the squad)
    // would have the bullet start beyond it and fly away: start it short of
    // the target instead, on the line of fire, so its first step runs into
    // it. Only for a target that line would reach: in front of the soldier
    // and within its body's reach of the line; one behind or beside is for
    // the turn towards it to bring in front.
    const Vector3 muzzleAt = MuzzlePosition();
    const Actor* t = target.Get();
    if (!t) return muzzleAt;
    const Vector3 here = transform().position();
    const Vector3 there = t->transform().position();
    const auto flatDistance = [&](const Vector3& p) { return glm::length(Vector3(p.x - here.x, 0.0f, p.z - here.z)); };
    if (flatDistance(there) >= flatDistance(muzzleAt)) return muzzleAt;
    const Vector3 ahead = Flat(transform().forward());
    if (glm::dot(Flat(there - here), ahead) < 0.0f) return muzzleAt;  // behind
    const Vector3 fromMuzzle(there.x - muzzleAt.x, 0.0f, there.z - muzzleAt.z);
    const float along = glm::dot(fromMuzzle, ahead);
    const float radius = BodyRadius(*t);
    if (glm::length(fromMuzzle - ahead * along) > radius) return muzzleAt;  // beside the line
    return muzzleAt + ahead * (along - radius - kPointBlankClearance);
}

void Soldier::SpawnShot() {
    Oskvane::GameKit::Effect* fx = EffectSpawner::SpawnEffect(fireEffect, ShotOrigin(), transform().rotation());
    if (!fx) return;  // refused at the cap: no bullet for this shot
    // The bullet sits inside the effect's object; an effect without one simply plays and deals no
    // damage.
    if (Projectile* bullet = fx->gameObject().GetComponentInChildren<Projectile>()) bullet->Set(damage);
}

void Soldier::SearchForTarget() {
    // Each pass overwrites the target, so one that has moved out of range is dropped when nothing
    // else qualifies.
    if (taken && acting) target = GetClosest(Zombie::Zombies());
}

bool Soldier::TargetCondition(const Actor& candidate) const {
    if (candidate.Dead()) return false;
    if (const auto* z = dynamic_cast<const Zombie*>(&candidate); z && z->IsBoss()) return true;
    // Every ordinary zombie is claimed by one soldier at a time, while a boss may be shared.
    // Skipping this soldier lets it keep the target it already has.
    for (const Soldier* s : soldiers)
        if (s != this && s->target.Get() == &candidate) return false;
    return true;
}

void Soldier::SetVictoryState(bool value) {
    if (value == victoryState) return;
    victoryState = value;
    if (value)
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Victory");
}

// --- contacts -------------------------------------------------------------------------

void Soldier::OnCollisionStay(engine::Collider& other) {
    if (!taken || Dead()) return;
    const engine::GameObject& obj = other.gameObject();
    // A moving wall hits from any side, a plain one only when its origin lies more than 1 unit
    // ahead: with the wall at z 12, a soldier at 10.5 is hit and one at 11.2 is not. The damage is
    // dealt as Enemy because a unit ignores its own side.
    if (obj.CompareTag("WallMoving")) {
        Damage(kWallDamage, Teams::Enemy);
    } else if (obj.CompareTag("Wall") && obj.transform().position().z - transform().position().z > kWallAhead) {
        Damage(kWallDamage, Teams::Enemy);
    }
}

// --- death, footsteps, hand ---------------------------------------------------------------

void Soldier::Die() {
    // Actor::Die returns silently on a second call, so the check is repeated here to keep the
    // steps below from running twice.
    if (Dead()) return;
    Actor::Die();
    // The object stays registered until the end of the frame; dropping the flag now passes on
    // leadership and takes it out of the steering tests at once.
    SetTaken(false);
    Haptic::VibratePredefined(Haptic::PredefinedEffect::Effects::DoubleClick,
                              [] { Haptic::Vibrate(30, 30, Haptic::IosFeedback::Medium); });
}

void Soldier::Footstep() {
    if (SpeedCoeff() < 0.5f || RunState::Of(*this).FightStage() || Main() != this) return;
    if (Oskvane::GameKit::SoundContainer* sounds = soundContainer.Get()) sounds->PlaySound("footstep");
}

void Soldier::OnAnimatorIK(int /*layerIndex*/) {
    const engine::GameObject* grip = leftHandIK.Get();
    engine::Animator* a = animator.Get();
    if (!grip || !a) return;
    // Full weight pins the hand to the grip instead of blending with the animation; the grip's
    // current pose is read again on each call.
    a->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
    a->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
    a->SetIKPosition(engine::AvatarIKGoal::LeftHand, grip->transform().position());
    a->SetIKRotation(engine::AvatarIKGoal::LeftHand, grip->transform().rotation());
}

}  // namespace Harrowmere
