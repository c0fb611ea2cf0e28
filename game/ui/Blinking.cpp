/*
 * Shapes game time into a triangle wave and enables the other component while the wave is high.
 */
#include "game/ui/Blinking.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Harrowmere {

namespace {
// Runs 0 -> length -> 0 as t grows.
float PingPong(float t, float length) {
    const float r = std::fmod(std::abs(t), 2.0f * length);
    return length - std::abs(r - length);
}
}  // namespace

// At 0.25 s the wave is at 0.5, so on; at 0.9 s it is at 0.2, so off.
bool Blinking::IsOnAt(float time) { return PingPong(2.0f * time, 1.0f) >= 0.5f; }

void Blinking::Update() {
    if (engine::Component* c = behaviour.Get()) c->SetEnabled(IsOnAt(engine::Time::time()));
}

}  // namespace Harrowmere
