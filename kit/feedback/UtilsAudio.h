#pragma once
// The kit's own audio sources. Every source the kit adds by itself (the
// sound bank's, the emitter's, the music's and PlayAudio's) goes through the
// master group of the "Mixer" resource when there is one, so the sound switch
// (Settings::AdjustVolume) silences it; without a mixer it plays straight to
// the listener, whose volume the switch drives instead. A source authored on
// the object keeps the group its author gave it.
//
// PlayAudio is a fire-and-forget sound: a temporary object named
// "<clip>_source" with a two-dimensional source, removed one second after the
// clip's length.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Oskvane::GameKit::Utils {

// A missing clip plays nothing.
void PlayAudio(const engine::AudioClipPtr& clip, float volume, float pitch);

// The object's audio source; when it has none, a new one routed to the
// Mixer's master group.
engine::AudioSource& EnsureAudioSource(engine::GameObject& go);

}  // namespace Oskvane::GameKit::Utils
