/*
 * Plays sounds by id on one shared source. A request passes the lookup, the priority check and the
 * cooldown in that order, and only then replaces what plays. Awake must have set the source; until
 * then requests do nothing.
 */
#include "kit/feedback/SoundContainer.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "kit/feedback/UtilsAudio.h"
#include "kit/util/Utils.h"

namespace Oskvane::GameKit {

float SoundContainer::Sound::Pitch() const { return pitch + engine::Random::Range(-pitchRange, pitchRange); }

void SoundContainer::Awake() {
    source = &Utils::EnsureAudioSource(gameObject());
}

void SoundContainer::Update() {
    const float dt = engine::Time::deltaTime();
    // A cooldown can end slightly below zero, so Play tests for "above zero".
    for (Sound& s : sounds)
        if (s.cooldown > 0.0f) s.cooldown -= dt;
}

// A null pitch or volume means the sound's own value.
void SoundContainer::PlaySound(const std::string& id) { Play(id, nullptr, nullptr); }
void SoundContainer::PlaySound(const std::string& id, float pitch) { Play(id, &pitch, nullptr); }
void SoundContainer::PlaySound(const std::string& id, float pitch, float volume) { Play(id, &pitch, &volume); }

void SoundContainer::Play(const std::string& id, const float* pitch, const float* volume) {
    Sound* sound = nullptr;
    for (Sound& s : sounds)
        if (s.id == id) {
            sound = &s;
            break;
        }
    engine::AudioSource* src = source.Get();
    if (!sound || !src) return;
    // With priority 3 playing, a request of 2 is dropped and another 3 cuts in. Once the source is
    // silent, the last priority no longer counts.
    if (src->isPlaying() && sound->priority < lastPriority) return;
    if (sound->clips.empty()) return;

    const float useVolume = volume ? *volume : sound->Volume();
    const float usePitch = pitch ? *pitch : sound->Pitch();

    engine::AudioClipPtr clip;
    if (!(sound->cooldown > 0.0f)) {
        sound->cooldown = sound->delay;
        clip = Utils::RandomElement(sound->clips);
    }
    if (!clip) return;

    // Set only for a sound that really starts, so refused requests leave the bar unchanged.
    lastPriority = sound->priority;
    src->Stop();
    src->SetVolume(useVolume);
    src->SetPitch(usePitch);
    src->SetClip(std::move(clip));
    src->Play();
}

bool SoundContainer::IsPlaying() const { return source && source->isPlaying(); }

void SoundContainer::StopSound() {
    if (source) source->Stop();
}

}  // namespace Oskvane::GameKit
