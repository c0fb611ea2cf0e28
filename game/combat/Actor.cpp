/*
 * Drives a fighting unit from registration to death. Two paths share target and targetDist: a
 * timed coroutine searches for a target, and Update aims at it each frame, strikes if the unit
 * attacks from there, and then calls Tick. Damage and SetHP both end in Die, whose dead_ flag
 * stops later frames and repeated deaths.
 */
#include "game/combat/Actor.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "kit/templates/EffectSpawner.h"

namespace Harrowmere {

using Oskvane::GameKit::EffectSpawner;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

namespace {
constexpr const char* kAttackTriggers[2] = {"Attack_0", "Attack_1"};
constexpr float kPunch = 0.15f;
constexpr float kPunchTime = 0.1f;
constexpr int kPunchVibrato = 4;
constexpr float kPunchSettleTime = 0.05f;
}  // namespace

Actor::~Actor() {
    // A world torn down without hooks (tests, exit) must leave no dangling entry.
    if (registered_) {
        GameController::onGameStateChanged.Remove<&Actor::OnGameStateChanged>(this);
        std::erase(actors, this);
    }
}

// --- lifecycle -----------------------------------------------------------------

void Actor::Awake() {
    startScale = transform().localScale().x;
    materials.clear();
    materials.reserve(meshRenderers.size());
    for (const auto& r : meshRenderers) {
        if (engine::Renderer* renderer = r.Get()) {
            renderer->material();  // this renderer's own copy, so later swaps touch no other unit
            materials.push_back(renderer->materialInstance());
        } else {
            // The null entry keeps materials[i] matched to meshRenderers[i].
            materials.push_back(nullptr);
        }
    }
}

void Actor::OnEnable() {
    GameController::onGameStateChanged.Add<&Actor::OnGameStateChanged>(this);
    actors.push_back(this);
    // Tells the destructor whether OnDisable has already undone the registration.
    registered_ = true;
    Enable();
}

void Actor::OnDisable() {
    GameController::onGameStateChanged.Remove<&Actor::OnGameStateChanged>(this);
    if (const auto it = std::find(actors.begin(), actors.end(), this); it != actors.end()) actors.erase(it);
    registered_ = false;
    Disable();
}

void Actor::Start() { StartRoutine(SearchLoop()); }

engine::Routine Actor::SearchLoop() {
    const float offset = engine::Random::value();  // drawn with or without an animator
    if (engine::Animator* a = animator.Get()) {
        a->SetFloat("Offset", offset);
        a->SetFloat("AnimationSpeed", animationSpeed);
    }
    // Set before Init, so a derived unit can still change its hit points there; a value set before
    // Start is overwritten.
    hp = maxHP;
    acting = GameController::GameState() == GameStates::Game;
    Init();
    // The routine ends with the object's activity.
    for (;;) {
        if (acting) SearchForTarget();
        co_await engine::WaitForSeconds{TargetCheckTime()};
    }
}

float Actor::TargetCheckTime() { return engine::Random::Range(0.4f, 0.5f); }

void Actor::GameStateChanged(GameStates state) {
    if (!dead_) acting = state == GameStates::Game;
}

// --- frame -----------------------------------------------------------------------

void Actor::Update() {
    if (dead_) return;
    // The model's pace, also outside a run.
    if (engine::Animator* a = animator.Get()) {
        const float coeff = SpeedCoeff();
        // Small and negative values count as standing still: 0.005 gives 0, while 0.02 passes
        // unchanged.
        const float speed = coeff > 0.01f ? coeff : 0.0f;
        // By name only when the slot is missing, for the animator's warning.
        if (const int slot = speedSlot_.In(*a); slot >= 0)
            a->SetFloat(slot, speed);
        else
            a->SetFloat(speedSlot_.name(), speed);
    }
    if (!acting) return;
    // The zombie kind strikes from here, once aimed.
    if (Actor* t = target.Get()) {
        // A killed unit's object lasts until the end of the frame, so the handle can still lead to
        // a dead target. Dropping it also skips Tick for this frame.
        if (t->Dead()) {
            target.Reset();
            return;
        }
        const engine::Vector3 to = t->transform().position() - transform().position();
        const float len = glm::length(to);
        // A target at the very same position gives a zero direction instead of a division by zero.
        targetDir = len > 0.0f ? to / len : engine::Vector3(0.0f);
        // targetDir is fresh each frame, but targetDist dates from the last search, so range can
        // lag behind movement. With fireDelay 1, a blow at time 10 allows the next on the first
        // frame after 11.
        if (attacksInUpdate && targetDist <= attackDist && engine::Time::time() > nextFire) Attack();
    }
    Tick();
}

void Actor::Attack() {
    nextFire = engine::Time::time() + fireDelay;
    if (attackAnimation) FireAttackTrigger();
    EffectSpawner::SpawnEffect(fireEffect, MuzzlePosition(), transform().rotation());
    // Looked up after the trigger and the fire effect, which therefore play even without a target.
    Actor* t = target.Get();
    if (!t) return;
    EffectSpawner::SpawnEffect(hitEffect, t->transform().position(), engine::IdentityRotation());
    t->Damage(damage, team);
}

void Actor::FireAttackTrigger() {
    // The upper bound is excluded, so r is a valid index into the two triggers. Drawing before the
    // animator check keeps the random sequence the same for units without one.
    const int r = engine::Random::Range(0, 2);
    if (engine::Animator* a = animator.Get()) a->SetTrigger(kAttackTriggers[r]);
}

engine::Vector3 Actor::MuzzlePosition() const {
    const engine::GameObject* from = muzzle.Get();
    return from ? from->transform().position() : transform().position();
}

// --- damage and death --------------------------------------------------------------

void Actor::Damage(float amount, Teams from) {
    if (from == team) return;
    hp -= amount;
    // The limit is 1, not 0: 1.5 hit points less 0.6 leaves 0.9, which kills.
    if (hp < 1.0f) Die();
    if (scaleOnDamage) PunchScale();
}

void Actor::PunchScale() {
    namespace tw = engine::tween;
    // A punch still running is stopped and the scale put back to startScale at once, so rapid hits
    // don't build on a half-finished punch. The steps then take 0 + 0.1 + 0.05 = 0.15 seconds.
    seq.Kill();
    seq = tw::CreateSequence(world());
    seq.Append(tw::Scale(transform(), startScale, 0.0f))
        .Append(tw::PunchScale(transform(), engine::Vector3(kPunch), kPunchTime, kPunchVibrato, 0.0f))
        .Append(tw::Scale(transform(), startScale, kPunchSettleTime));
}

void Actor::SetHP(float value) {
    hp = value;
    if (value < 1.0f) Die();
}

void Actor::Die() {
    if (dead_) return;
    // Set before the destroy and the effect, so a nested or later call returns at the check above.
    dead_ = true;
    target.Reset();
    world().Destroy(gameObject());
    EffectSpawner::SpawnEffect(deathEffect, transform().position(), engine::IdentityRotation());
}

void Actor::Clear() {
    // Destroy only marks; the registry keeps its entries until the end of the frame.
    for (size_t i = actors.size(); i-- > 0;) actors[i]->world().Destroy(actors[i]->gameObject());
}

}  // namespace Harrowmere
