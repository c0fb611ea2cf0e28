#pragma once
// A colour gradient sampled by time: colour keys and alpha keys on a 0..1
// axis, evaluated apart and joined into one colour. Times outside 0..1 (and
// key times) are clamped to it; NaN samples the start. Before the first key
// and after the last a channel holds that key's value. Blend interpolates
// linearly between the neighbouring keys; Fixed holds each key's value until
// the next key's time. No colour keys give white, no alpha keys opaque.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientColorKey {
    Color color;  // its alpha is ignored: alpha comes from the alpha keys
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    enum class Mode { Blend, Fixed };

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, Mode mode = Mode::Blend);

    // Opaque, from one colour at 0 to another at 1.
    static Gradient TwoColor(const Color& start, const Color& end);

    // Replaces the keys; each list is kept sorted by time (stable for equal times).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    Color Evaluate(float time) const;

    Mode mode = Mode::Blend;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
