/*
 * Picks a random clip and restarts its own source with it, on request or at creation.
 */
#include "kit/feedback/SoundEmitter.h"

#include "kit/feedback/UtilsAudio.h"
#include "kit/util/Utils.h"

namespace Oskvane::GameKit {

void SoundEmitter::Awake() {
    source = &Utils::EnsureAudioSource(gameObject());
    // Must follow the line above: Play does nothing without a source.
    if (playOnAwake) Play();
}

void SoundEmitter::Play() {
    engine::AudioSource* src = source.Get();
    if (!src) return;
    if (src->isPlaying()) src->Stop();
    src->SetClip(Utils::RandomElement(clips));
    src->Play();
}

}  // namespace Oskvane::GameKit
