/*
 * Turns an effect id into a live instance, or into nullptr when the lookup or the cap refuses it.
 */
#include "kit/templates/EffectSpawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/Effect.h"

namespace Oskvane::GameKit {

Effect* EffectSpawner::SpawnEffect(std::string_view effect, const engine::Vector3& position,
                                   const engine::Quaternion& rotation) {
    if (effect.empty()) return nullptr;
    const Effect* entry = DataBase::GetEffect(effect);
    // The lookup comes before the cap test, so an unknown id is logged even when the cap is full.
    if (!entry) {
        engine::Log::Error("'" + std::string(effect) + "' effect is not found");
        return nullptr;
    }
    // With 39 counted instances an ordinary effect still passes; with 40 it is refused.
    if (!entry->Important() && EffectsCounts >= maxEffects) return nullptr;
    // The instance counts itself while it is being enabled, inside this call.
    return InstantiateEntry(*entry, position, rotation);
}

}  // namespace Oskvane::GameKit
