#pragma once
// Spawns effect templates by id, under a cap of maxEffects live ordinary
// (not important) instances. Important effects are never refused and never
// counted. An unknown id logs "'<id>' effect is not found"; an empty id and a
// refusal at the cap are silent. Every spawn returns the new instance's
// Effect, or nullptr for none.
#include <string_view>

#include "engine/core/ClassState.h"
#include "engine/core/Math.h"

namespace Oskvane::GameKit {

class Effect;

class EffectSpawner {
public:
    EffectSpawner() = delete;

    static constexpr int maxEffects = 40;
    // Live, enabled, ordinary instances. Only Effect's enable and disable
    // steps move it.
    static inline int EffectsCounts = 0;

    static Effect* SpawnEffect(std::string_view effect, const engine::Vector3& position,
                               const engine::Quaternion& rotation);

    // Back to a new process's count (tests).
    static void ResetForTests() { EffectsCounts = 0; }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);
};

}  // namespace Oskvane::GameKit
