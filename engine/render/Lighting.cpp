/*
 * Finds the light to render with by scanning the current world on each call, and keeps the fog
 * distances ordered.
 */
#include "engine/render/Lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::Main() {
    if (!World::HasCurrent()) return nullptr;
    for (Light* l : World::Current().FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

RenderSettings::State& RenderSettings::S() {
    static State s;
    return s;
}

void RenderSettings::SetFogDistances(float start, float end) {
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    S().fogStart = std::max(start, 0.0f);
    // Measured from the clamped start, so SetFogDistances(-5, -10) stores 0 and 0.001.
    S().fogEnd = std::max(end, S().fogStart + 0.001f);
}

}  // namespace engine
