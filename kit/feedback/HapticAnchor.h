#pragma once
// A list of named vibration effects for authored events (buttons, animation
// events) to fire by index or name. Where the device has predefined effects
// an effect plays its predefined one; elsewhere its fallback one-shot.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/feedback/Haptic.h"

namespace Oskvane::GameKit {

class HapticAnchor : public engine::Component {
public:
    struct Effect {
        std::string name;
        Haptic::PredefinedEffect::Effects predefinedEffect = Haptic::PredefinedEffect::Effects::Tick;
        // The fallback where no predefined effect plays (the "Callback" fields).
        float ms = 10.0f;
        int amplitude = 30;
        Haptic::IosFeedback iosFeedback = Haptic::IosFeedback::Light;

        const std::string& Name() const { return name; }
        Haptic::PredefinedEffect::Effects PredefinedEffect() const { return predefinedEffect; }
        float MS() const { return ms; }
        int Amplitude() const { return amplitude; }
        Haptic::IosFeedback IosFeedback() const { return iosFeedback; }
    };

    std::vector<Effect> effects;

    // An index outside the list does nothing.
    void ActivateEffect(int index);
    // The first effect of that name (exact); none does nothing.
    void ActivateEffect(const std::string& name);
};

}  // namespace Oskvane::GameKit
