#include "game/combat/Projectile.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/combat/IDamageable.h"
#include "game/combat/Soldier.h"
#include "kit/progress/GameController.h"
#include "kit/templates/EffectSpawner.h"

namespace Harrowmere {

namespace {
constexpr float kDamagePerLevel = 0.02f;
// The path test starts this far along: a bullet left on a surface by the
// previous step (a friendly unit's) counts as past it, not stuck on it.
constexpr float kPathSkip = 1e-3f;
}  // namespace

float Projectile::DamageFactor(int damageLevel) { return 1.0f + kDamagePerLevel * static_cast<float>(damageLevel); }

void Projectile::Set(float d) {
    damage = d * DamageFactor(Oskvane::GameKit::GameController::Damage());
    onFired.Invoke();
}

void Projectile::Start() {
    // The factor once more (Set gave it once).
    damage *= DamageFactor(Oskvane::GameKit::GameController::Damage());
    // The x draw before the y draw.
    engine::Rigidbody* body = rigid.Get();
    oldPos = body ? body->position() : transform().position();
    const float a = engine::Random::Range(-spread, spread);
    const float b = engine::Random::Range(-spread, spread);
    const engine::Vector3 f = transform().forward();
    transform().SetRotation(engine::LookRotation(engine::Vector3(f.x + a, f.y + b, f.z)));
    world().Destroy(gameObject(), kLifetime);
    IgnoreSoldiers();
}

void Projectile::IgnoreSoldiers() {
    engine::Collider* mine = coll.Get();
    if (!mine) return;
    for (Soldier* s : Soldier::Soldiers())
        if (engine::Collider* theirs = s->Coll()) engine::Physics::IgnoreCollision(*mine, *theirs);
}

void Projectile::FixedUpdate() {
    engine::Rigidbody* body = rigid.Get();
    if (!body) return;
    oldPos = body->position();
    const engine::Vector3 next = oldPos + transform().forward() * velocity * engine::Time::deltaTime();
    body->MovePosition(next);
    // A step may carry the bullet through a thin wall: stop it where the path meets one.
    const engine::Vector3 path = next - oldPos;
    const float length = glm::length(path);
    if (length <= kPathSkip) return;
    const engine::Vector3 from = oldPos + path * (kPathSkip / length);
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, next, hit, layerMask, engine::QueryTriggerInteraction::Collide)) return;
    const engine::Collider* first = hit.collider;
    if (first->isTrigger()) return;
    if (const engine::Collider* mine = coll.Get(); mine && engine::Physics::GetIgnoreCollision(*mine, *first)) return;
    body->MovePosition(hit.point);
}

void Projectile::OnCollisionEnter(engine::Collider& other) {
    if (done) return;
    if (IDamageable* target = other.gameObject().GetComponent<IDamageable>()) {
        if (target->Team() == team) return;  // friendly: flies on
        target->Damage(damage, team);
        onHit.Invoke();
    }
    done = true;
    const engine::Vector3 at = transform().position();
    Oskvane::GameKit::EffectSpawner::SpawnEffect(hitEffect, at, engine::IdentityRotation());
    world().Destroy(gameObject());
}

}  // namespace Harrowmere
