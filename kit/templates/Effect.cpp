/*
 * Ties an effect instance's life to the spawner's shared count and to the level. Enabling adds to
 * the count and subscribes to level changes, and disabling undoes both, so a disabled instance no
 * longer hears the event.
 */
#include "kit/templates/Effect.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/level/LevelControllerBase.h"

namespace Oskvane::GameKit {

void Effect::InstantiateEffect(std::string_view id) {
    // The spawn passes through SpawnEffect's own checks, so an unknown id or a full cap yields no
    // effect here, and the returned pointer is dropped.
    EffectSpawner::SpawnEffect(id, transform().position(), engine::IdentityRotation());
}

void Effect::Awake() {
    if (destroyTime != 0.0f) world().Destroy(gameObject(), destroyTime);
}

void Effect::OnEnable() {
    if (!important) {
        ++EffectSpawner::EffectsCounts;
        counted_ = true;
    }
    LevelControllerBase::onLevelChanged.Add<&Effect::LevelChanged>(this);
}

void Effect::OnDisable() {
    if (counted_) {
        --EffectSpawner::EffectsCounts;
        counted_ = false;
    }
    LevelControllerBase::onLevelChanged.Remove<&Effect::LevelChanged>(this);
}

void Effect::OnDestroy() {
    // Instances torn down by the shutdown fire nothing, even those that were
    // inactive when the quit message went round.
    if (quitting || world().IsQuitting()) return;
    onDestroy.Invoke();
}

void Effect::OnApplicationQuit() { quitting = true; }

void Effect::LevelChanged(LevelControllerBase* /*levelController*/) { world().Destroy(gameObject()); }

}  // namespace Oskvane::GameKit
