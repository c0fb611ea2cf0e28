#include "kit/feedback/SoundEmitter.h"

#include "kit/util/Utils.h"

namespace Oskvane::GameKit {

void SoundEmitter::Awake() {
    source = GetComponent<engine::AudioSource>();
    if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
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
