#pragma once
// A bank of named sounds played on one audio source. A playing sound is
// interrupted only by one of equal or higher priority; each sound has its
// own cooldown and picks one of its interchangeable clips at random.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Oskvane::GameKit {

class SoundContainer : public engine::Component {
public:
    // One named sound; the values come from the authored content.
    class Sound {
    public:
        std::string id;        // compared exactly
        int priority = 0;      // 0 ... 128
        float volume = 1.0f;   // 0 ... 1
        float pitch = 1.0f;    // -2 ... 2
        float pitchRange = 0;  // 0 ... 1, random spread added to pitch
        float delay = 0;       // cooldown length in seconds after a play
        std::vector<engine::AudioClipPtr> clips;
        float cooldown = 0;  // remaining cooldown, counted down each frame; not stored

        const std::string& ID() const { return id; }
        int Priority() const { return priority; }
        float Volume() const { return volume; }
        // `pitch` plus one float draw in [-pitchRange, pitchRange]; a new draw on every read.
        float Pitch() const;
        const std::vector<engine::AudioClipPtr>& Clips() const { return clips; }
    };

    // At the sound's own volume and pitch plus spread (one float draw, made
    // even when the cooldown then refuses the play).
    void PlaySound(const std::string& id);
    // At the sound's own volume and the given pitch.
    void PlaySound(const std::string& id, float pitch);
    void PlaySound(const std::string& id, float pitch, float volume);
    bool IsPlaying() const;
    void StopSound();

    std::vector<Sound>& Sounds() { return sounds; }
    const std::vector<Sound>& Sounds() const { return sounds; }
    void SetSounds(std::vector<Sound> list) { sounds = std::move(list); }

    engine::AudioSource* Source() const { return source.Get(); }

    void Awake() override;
    void Update() override;

private:
    void Play(const std::string& id, const float* pitch, const float* volume);

    std::vector<Sound> sounds;
    engine::Handle<engine::AudioSource> source;
    int lastPriority = 0;
};

}  // namespace Oskvane::GameKit
