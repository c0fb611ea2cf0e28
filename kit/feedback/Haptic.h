#pragma once
// The kit's vibration layer. It drives the Android vibrator service through
// the engine's Java bridge and picks one of three ways to vibrate by the
// device's API level: a plain vibration (API 25 and older), a one-shot
// effect with an amplitude (26 and later), predefined effects (29 and
// later). Nothing happens, not even initialisation, while Settings::Vibration
// is off. A bridge call that fails is logged once and the request does
// nothing; initialisation is tried again on the next request.
#include <cstdint>
#include <functional>

#include "engine/core/ClassState.h"
#include "engine/platform/android/JavaBridge.h"

namespace Oskvane::GameKit {

class Haptic {
public:
    Haptic() = delete;

    // The iOS impact style; only the iOS haptics plugin would use it.
    enum class IosFeedback { Light = 0, Medium = 1, Heavy = 2 };

    class PredefinedEffect {
    public:
        PredefinedEffect() = delete;
        enum class Effects { Click = 0, DoubleClick = 1, HeavyClick = 2, Tick = 3 };
        // The platform's effect ids; 0 until initialisation reads them (API 29 and later).
        static inline int EFFECT_CLICK = 0;
        static inline int EFFECT_DOUBLE_CLICK = 0;
        static inline int EFFECT_HEAVY_CLICK = 0;
        static inline int EFFECT_TICK = 0;
        // Click, DoubleClick and HeavyClick give their ids; anything else EFFECT_TICK.
        static int GetEffect(Effects effect);
    };

    // One vibration of `ms` milliseconds. amplitude: 1 ... 255 a strength,
    // 0 the platform's default, -1 or less full strength (255).
    static void Vibrate(std::int64_t ms, int amplitude, IosFeedback iosFeedback);
    // A predefined effect; where the device has a vibrator but no predefined
    // effects, `notSupported` runs instead (when given).
    static void VibratePredefined(PredefinedEffect::Effects effect, const std::function<void()>& notSupported);

    static bool SupportVibration();   // API 26 and later
    static bool SupportPredefined();  // API 29 and later

    // What initialisation found (tests and diagnostics).
    static bool Initialized();
    static int ApiLevel();
    static int DefaultAmplitude();

    // Back to the state of a fresh start, releasing held Java references.
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    static bool Initialize();
    static bool HasVibrator();
    static bool HasAmplitudeEffect();
};

}  // namespace Oskvane::GameKit
