/*
 * Tracks playing sources and enabled listeners and turns them into the voices submitted each
 * frame. OnInput moves the cursors and drops sources that have ended; OnEndOfFrame builds the mix
 * from those still playing. Both lists hold handles, so entries whose object is gone can be
 * recognised and erased.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::Track(AudioSource& source) {
    // A restarted source moves to the end: voices keep the order of starts.
    std::erase_if(playing_, [&](const Handle<AudioSource>& h) { return h.Get() == &source; });
    playing_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h || h.Get() == &listener; });
}

void AudioSystem::Prune() {
    std::erase_if(playing_, [](const Handle<AudioSource>& h) { return !h || !h->isPlaying(); });
}

void AudioSystem::OnInput() {
    const double dt = world_.time().frameDeltaTime;
    for (size_t i = 0; i < playing_.size(); ++i)
        if (AudioSource* s = playing_[i].Get()) s->Advance(dt);
    Prune();
}

AudioMix AudioSystem::BuildMix() {
    // Drops sources stopped or destroyed since OnInput; the loop below dereferences each handle
    // unchecked and relies on this.
    Prune();
    AudioMix mix;
    mix.listenerVolume = AudioListener::volume();
    std::erase_if(listeners_, [](const Handle<AudioListener>& h) { return !h; });
    const AudioListener* listener = listeners_.empty() ? nullptr : listeners_.front().Get();
    const float timeScale = world_.time().timeScale > 0.0f ? world_.time().timeScale : 0.0f;
    for (auto& h : playing_) {
        const AudioSource& s = *h;
        AudioVoice v;
        v.id = s.playId();
        v.clip = s.clip();
        v.cursor = s.timeExact();
        // A muted source still yields a voice, so its id and cursor keep reaching the backend.
        v.volume = s.mute() ? 0.0f : s.volume();
        if (listener && s.spatialBlend() > 0.0f) {
            const float d = glm::length(s.transform().position() - listener->transform().position());
            const float clamped = std::min(d, s.maxDistance());
            // Full volume up to the minimum distance, then minimum / distance, constant beyond the
            // maximum: with 1 and 500, a distance of 4 gives 0.25.
            const float att = clamped <= s.minDistance() ? 1.0f : s.minDistance() / clamped;
            // Blends plain and attenuated sound: blend 0.5 with att 0.25 scales the volume by
            // 0.625.
            v.volume *= (1.0f - s.spatialBlend()) + s.spatialBlend() * att;
        }
        v.pitch = s.pitch() * timeScale;
        v.mixerGain = s.outputAudioMixerGroup() ? s.outputAudioMixerGroup()->Gain() : 1.0f;
        v.loop = s.loop();
        mix.voices.push_back(std::move(v));
    }
    return mix;
}

void AudioSystem::OnEndOfFrame() { Audio::Output().Submit(BuildMix()); }

}  // namespace engine
