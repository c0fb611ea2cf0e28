#pragma once
// The base of every fighting unit (soldiers, zombies, the boss): hit points
// and death, its side, a damage punch of its scale, the registry of all
// enabled units, a timed target search, the per-frame update that aims at
// the target and runs the unit's own behaviour, melee attack timing, and
// the animator parameters every unit model has ("Offset", "AnimationSpeed",
// "Speed", "Attack_0" / "Attack_1").
//
// Lifecycle: created (startScale and a material copy per renderer taken),
// enabled (registered in Actors, listening to the game state), started
// (hp = maxHP, acting = state is Game, Init, then the search loop: while the
// object is active, SearchForTarget when acting, then wait TargetCheckTime()
// of game time), updated each frame while alive, and ended by Die (the
// object goes at the end of the frame and stays registered until then) or by
// the removal of its object. `acting` follows the game state (true only in
// Game) and never comes back after death.
//
// Damage from the unit's own side is ignored; otherwise hit points drop
// without clamping and the unit dies below 1. Die runs once: the overrides of
// derived units add their steps only on the call that killed the unit.
//
// Derived units refine the virtual operations below; the base behaviour of
// each is described beside it. GetClosest is the shared target scan.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/combat/IDamageable.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

class Actor : public engine::Component, public IDamageable {
public:
    // --- authored ------------------------------------------------------------
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Collider> coll;  // the unit's own collider
    float animationSpeed = 1.0f;            // written once to "AnimationSpeed"
    std::vector<engine::Handle<engine::Renderer>> meshRenderers;  // recoloured by soldiers
    float maxHP = 1.0f;
    float damage = 1.0f;      // of one attack
    float attackDist = 0.7f;  // world units
    float fireDelay = 1.0f;   // seconds between attacks
    float maxSpeed = 4.0f;    // units per second (soldiers)
    Teams team = Teams::Enemy;
    bool scaleOnDamage = true;
    engine::Handle<engine::GameObject> muzzle;  // where fire effects appear; the unit itself when none
    std::string deathEffect;
    std::string fireEffect;  // on each attack; a soldier's carries its bullet
    std::string hitEffect;   // on the target of a melee attack
    bool attackAnimation = true;

    ~Actor() override;

    // --- IDamageable -----------------------------------------------------------
    float HP() const override { return hp; }
    bool Dead() const override { return dead_; }
    Teams Team() const override { return team; }
    // Base: marks the unit dead, drops the target, destroys the object (end of
    // frame) and spawns deathEffect at its position. Nothing on a second call.
    void Die() override;
    // Ignored from the own side; otherwise hp -= damage, Die below 1, and the
    // scale punch (also on the killing hit) when scaleOnDamage.
    void Damage(float damage, Teams team) override;

    engine::Collider* Coll() const { return coll.Get(); }
    // What the unit aims at (read by the other soldiers when they pick targets).
    Actor* Target() const { return target.Get(); }
    // Distance to the target as of the last search (1000 when none was in range).
    float TargetDist() const { return targetDist; }
    bool Acting() const { return acting; }
    float NextFire() const { return nextFire; }

    // Every enabled unit of every kind, in the order they were enabled.
    static const std::vector<Actor*>& Actors() { return actors; }
    // Destroys every registered unit's object (end of frame), last to first.
    static void Clear();

    // --- engine hooks ----------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

protected:
    // Base 0; the "Speed" parameter (0 when not above 0.01).
    virtual float SpeedCoeff() const { return 0.0f; }
    // Base 20 world units: GetClosest ignores anything farther.
    virtual float MaxTargetDist() const { return 20.0f; }
    // Base: one float draw in [0.4, 0.5] seconds, a new one every pass.
    virtual float TargetCheckTime();
    // At the start, after hp = maxHP. Base: nothing.
    virtual void Init() {}
    // At enabling and disabling, after the registry. Base: nothing.
    virtual void Enable() {}
    virtual void Disable() {}
    // From the game-state event. Base: acting = (state is Game) unless dead.
    virtual void GameStateChanged(Oskvane::GameKit::GameStates state);
    // Each search pass while acting. Base: nothing.
    virtual void SearchForTarget() {}
    // Each frame while alive and acting, unless the target died. Base: nothing.
    virtual void Tick() {}
    // Base: the melee blow (next fire time, attack trigger with one integer
    // draw, fireEffect at the muzzle, hitEffect on the target, target.Damage).
    virtual void Attack();
    // Whether a candidate may become the target. Base: it is not dead.
    virtual bool TargetCondition(const Actor& candidate) const { return !candidate.Dead(); }

    // The nearest element of `list` within MaxTargetDist that passes
    // TargetCondition (earlier wins ties); sets targetDist to its distance, or
    // to 1000 when there is none. An empty list leaves targetDist as it is.
    template <class T>
    T* GetClosest(const std::vector<T*>& list);

    // hp = value; Die when below 1.
    void SetHP(float value);
    // One integer draw r in [0, 2) and the trigger "Attack_<r>".
    void FireAttackTrigger();
    // Where fire effects appear: the muzzle, or the unit when there is none.
    engine::Vector3 MuzzlePosition() const;

    // Units whose melee attack the per-frame update triggers (the zombie kind).
    bool attacksInUpdate = false;

    // --- runtime ---------------------------------------------------------------
    float nextFire = 0.0f;  // game seconds
    engine::Handle<Actor> target;
    engine::Vector3 targetDir{0.0f};  // unit vector to the target, each frame
    float targetDist = 0.0f;          // from the last search only
    bool acting = false;
    engine::tween::Sequence seq;  // the running damage punch
    std::vector<engine::MaterialPtr> materials;  // each renderer's own copy, taken at creation
    float startScale = 1.0f;
    float hp = 0.0f;

private:
    engine::Routine SearchLoop();
    void OnGameStateChanged(Oskvane::GameKit::GameStates state) { GameStateChanged(state); }
    void PunchScale();

    engine::AnimatorParameterSlot speedSlot_{"Speed", engine::AnimatorParameterType::Float};
    bool dead_ = false;
    bool registered_ = false;
    static inline std::vector<Actor*> actors;
};

template <class T>
T* Actor::GetClosest(const std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    const engine::Vector3 here = transform().position();
    const float maxDist = MaxTargetDist();
    T* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (T* item : list) {
        // Distance first: the condition may scan a registry, and both must hold.
        const float d = glm::distance(here, item->transform().position());
        if (d <= maxDist && d < bestDist && TargetCondition(*item)) {
            best = item;
            bestDist = d;
        }
    }
    targetDist = best ? bestDist : 1000.0f;
    return best;
}

}  // namespace Harrowmere
