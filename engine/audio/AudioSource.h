#pragma once
// A component that plays one clip at a time.
//
// Playback state is the engine's own, not the sound device's: a source plays
// until its clip's length divided by |pitch| has passed in game time (the
// AudioSystem advances every playing source at the start of each frame), or
// until it is stopped. So isPlaying() and time() are exact and identical with
// and without a sound device, and headless runs reproduce to the bit. The
// output backend only renders what the model says is playing.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(AudioClipPtr clip);

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    // Playback rate; negative plays backwards from the end. Clamped to [-3, 3].
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    // 0: plain two-dimensional sound; 1: fully attenuated by distance to the listener.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);  // clamped to [0, 1]
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // The mixer group the sound goes through; none plays straight to the listener.
    const AudioMixerGroupPtr& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group) { group_ = std::move(group); }

    // Starts the clip from its beginning (from its end at negative pitch),
    // restarting it if it was playing. Needs a clip, an enabled source and
    // an active object; otherwise nothing happens.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Position in the clip in seconds; 0 once stopped.
    float time() const { return static_cast<float>(cursor_); }
    double timeExact() const { return cursor_; }
    void SetTime(float seconds);  // clamped into the clip

    // Identifies one play (a new Play gets a new id); the backend keys its
    // voices on it.
    std::uint64_t playId() const { return playId_; }

    // Moves the cursor by `seconds` of game time; ends a finished one-shot.
    // Called by the AudioSystem.
    void Advance(double seconds);

    void OnDisable() override;

private:
    AudioClipPtr clip_;
    AudioMixerGroupPtr group_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    double cursor_ = 0.0;
    std::uint64_t playId_ = 0;
};

}  // namespace engine
