/*
 * Fires an authored effect by passing its predefined kind to Haptic together with a fallback,
 * which Haptic runs where predefined effects are missing. Names are resolved to an index first, so
 * both overloads share one path.
 */
#include "kit/feedback/HapticAnchor.h"

#include <cmath>
#include <limits>

#include "engine/core/Handle.h"

namespace Oskvane::GameKit {

namespace {
// Truncates towards zero; values no 64-bit integer holds saturate (NaN is 0).
std::int64_t WholeMilliseconds(float ms) {
    if (std::isnan(ms)) return 0;
    constexpr auto kMax = static_cast<float>(std::numeric_limits<std::int64_t>::max());
    // As a float the limit rounds up to 2^63, one past the largest integer, so equality must
    // saturate too. 10.9 gives 10.
    if (ms >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (ms <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ms);
}
}  // namespace

void HapticAnchor::ActivateEffect(int index) {
    if (index < 0 || index >= static_cast<int>(effects.size())) return;
    // A handle rather than `this`, so the fallback can tell when the component is gone.
    const engine::Handle<HapticAnchor> self(this);
    // The fallback reads the record when it runs, not now.
    Haptic::VibratePredefined(effects[static_cast<size_t>(index)].predefinedEffect, [self, index] {
        HapticAnchor* anchor = self.Get();
        // The list may have shrunk since the check above.
        if (!anchor || index >= static_cast<int>(anchor->effects.size())) return;
        const Effect& e = anchor->effects[static_cast<size_t>(index)];
        Haptic::Vibrate(WholeMilliseconds(e.ms), e.amplitude, e.iosFeedback);
    });
}

void HapticAnchor::ActivateEffect(const std::string& name) {
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i].name == name) return ActivateEffect(static_cast<int>(i));
}

}  // namespace Oskvane::GameKit
