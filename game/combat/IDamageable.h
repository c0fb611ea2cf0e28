#pragma once
// Anything a bullet or a blow can hit: units and walls. Damage names the side
// that deals it, so that an implementation can ignore its own side's hits.
// Found on a collider's object with GetComponent<IDamageable>().
#include "game/combat/Teams.h"

namespace Harrowmere {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    virtual float HP() const = 0;
    // True once it has died; never false again.
    virtual bool Dead() const = 0;
    virtual Teams Team() const = 0;
    virtual void Die() = 0;
    // `damage` hit points dealt by side `team`.
    virtual void Damage(float damage, Teams team) = 0;
};

}  // namespace Harrowmere
