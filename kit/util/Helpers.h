#pragma once
// Cached lookups of two scene-wide engine objects. Each cache notices when
// its target is gone (a destroyed camera after a scene load, an unregistered
// mixer resource) and looks it up again on the next call.
#include <memory>

#include "engine/core/ClassState.h"

namespace engine {
class AudioMixer;
class Camera;
}  // namespace engine

namespace Oskvane::GameKit::Utils::Helpers {

// The scene's main camera (engine::Camera::main()), cached; nullptr while there is none.
engine::Camera* MainCamera();
// The audio mixer resource "Mixer", cached; nullptr while none is registered.
std::shared_ptr<engine::AudioMixer> Mixer();

// Empties both caches (tests).
void ResetForTests();
inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

}  // namespace Oskvane::GameKit::Utils::Helpers
