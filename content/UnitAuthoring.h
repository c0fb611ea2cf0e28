/*
 * Carries a unit's authored values from its template to its Actor: the template fills an
 * ActorAuthoring and Author copies it over in one go.
 */
#pragma once
// The authored fields every unit template fills on its Actor, in one place
// for the soldier and zombie templates.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/combat/Actor.h"

namespace Harrowmere::Content {

struct ActorAuthoring {
    engine::Animator* animator = nullptr;
    engine::Collider* coll = nullptr;
    // Read only while Author runs, so the list itself need not outlive the call.
    const std::vector<engine::MeshRenderer*>* renderers = nullptr;
    engine::GameObject* muzzle = nullptr;
    float maxHP = 1.0f, damage = 1.0f, attackDist = 0.7f, fireDelay = 1.0f;
    float animationSpeed = 1.0f;
    Teams team = Teams::Enemy;
    std::string deathEffect, fireEffect, hitEffect;
};

// A field left unset still overwrites the Actor's value with the default above. The renderers are
// appended instead, so a second call on the same Actor would list them twice.
inline void Author(Actor& a, const ActorAuthoring& v) {
    a.animator = v.animator;
    a.coll = v.coll;
    if (v.renderers)
        for (engine::MeshRenderer* r : *v.renderers) a.meshRenderers.emplace_back(r);
    a.muzzle = v.muzzle;
    a.maxHP = v.maxHP;
    a.damage = v.damage;
    a.attackDist = v.attackDist;
    a.fireDelay = v.fireDelay;
    a.animationSpeed = v.animationSpeed;
    a.team = v.team;
    a.deathEffect = v.deathEffect;
    a.fireEffect = v.fireEffect;
    a.hitEffect = v.hitEffect;
}

}  // namespace Harrowmere::Content
