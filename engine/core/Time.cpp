/*
 * Forwards to the clock of whichever world is current at each call, so a world must be alive.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

static TimeState& T() { return World::Current().time(); }

float Time::time() { return static_cast<float>(T().time); }
float Time::deltaTime() { return T().deltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
// In a physics step, time is the step's own and can lag behind sceneLoadTime, which is frame time;
// the clamp hides that gap.
float Time::timeSinceLevelLoad() { return static_cast<float>(std::max(0.0, T().time - T().sceneLoadTime)); }
float Time::timeScale() { return T().timeScale; }
// NaN fails the comparison too and becomes 0.
void Time::SetTimeScale(float scale) { T().timeScale = scale > 0.0f ? scale : 0.0f; }
void Time::SetFixedDeltaTime(float step) {
    if (step > 0.0f) T().fixedDeltaTime = step;
}
long long Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
