/*
 * Filters trigger entries by game state and tag, then runs the authored calls before the
 * overridable reaction.
 */
#include "kit/level/PickUp.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "kit/progress/GameController.h"
#include "kit/util/Utils.h"

namespace Oskvane::GameKit {

void PickUp::OnTriggerEnter(engine::Collider& other) {
    if (GameController::GameState() != GameStates::Game) return;
    if (!Utils::CompareTags(other.transform(), tags)) return;
    // The calls in onPickUp may destroy the collider, so the handle is checked before the
    // reference is used again.
    engine::Handle<engine::Collider> entering(&other);
    onPickUp.Invoke();
    if (entering) OnPickUp(*entering);
}

void PickUp::OnPickUp(engine::Collider& /*other*/) { world().Destroy(gameObject()); }

}  // namespace Oskvane::GameKit
