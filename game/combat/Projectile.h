#pragma once
// The soldiers' bullet, a physics body inside a fire effect. It flies
// straight along its facing (spread by up to `spread` on x and y at its
// start, two float draws), never touches a soldier, and ends at its first
// solid contact: an IDamageable of the other side takes its damage, and
// anything else (scenery, ground) just stops it; then the hit effect and the
// bullet's removal. A friendly IDamageable neither takes damage nor stops
// it; trigger volumes never stop it. It lives at most kLifetime.
//
// Damage: Set(d) gives d x f and the start multiplies by f again, with
// f = 1 + 0.02 x the damage upgrade level, so a soldier's bullet deals its
// damage x f squared.
//
// A thin wall (of `layerMask`) is hit even when one physics step would carry
// the bullet through it, and two contacts in one step deal damage once.
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Teams.h"

namespace Harrowmere {

class Projectile : public engine::Component {
public:
    // Seconds a bullet flies before it is removed, hit or not.
    static constexpr float kLifetime = 0.4f;

    // --- authored ------------------------------------------------------------
    Teams team = Teams::Player;
    engine::Handle<engine::Rigidbody> rigid;
    engine::Handle<engine::Collider> coll;
    float velocity = 15.0f;  // units per second
    float spread = 0.05f;
    std::string hitEffect;
    engine::LayerMask layerMask;  // what the path test sees

    // Diagnostics for runners and tools: a bullet got its damage (it flies),
    // a bullet damaged an IDamageable of the other side.
    static inline engine::Event<> onFired;
    static inline engine::Event<> onHit;

    // Right after the fire effect was made, before the bullet starts.
    void Set(float damage);
    float damage = 1.0f;  // what Set gives; the firing soldier's, never authored
    float Damage() const { return damage; }
    bool Done() const { return done; }

    // f at a damage upgrade level, and f squared: what a bullet deals per
    // point of its soldier's damage (the shop shows it).
    static float DamageFactor(int damageLevel);
    static float HitFactor(int damageLevel) { return DamageFactor(damageLevel) * DamageFactor(damageLevel); }

    // --- engine hooks ----------------------------------------------------------
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collider& other) override;

    // Clears the diagnostic events (tests).
    static void ResetForTests() {
        onFired.Clear();
        onHit.Clear();
    }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void IgnoreSoldiers();

    engine::Vector3 oldPos{0.0f};
    bool done = false;
};

}  // namespace Harrowmere
