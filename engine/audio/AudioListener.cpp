/*
 * Keeps one master volume for the whole process, not one per listener, and adds or removes the
 * component in its world's AudioSystem as it is enabled or disabled.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {
float gVolume = 1.0f;
}

float AudioListener::volume() { return gVolume; }
// NaN and infinities mute.
void AudioListener::SetVolume(float v) { gVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
void AudioListener::ResetForTests() { gVolume = 1.0f; }

void AudioListener::OnEnable() { world().GetSystem<AudioSystem>().AddListener(*this); }
void AudioListener::OnDisable() {
    if (AudioSystem* sys = world().FindSystem<AudioSystem>()) sys->RemoveListener(*this);
}

}  // namespace engine
