/*
 * Keeps the playback state of one source. Play places the cursor, takes a fresh id and registers
 * with the AudioSystem, which then moves the cursor through Advance until the clip ends or Stop
 * resets it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::uint64_t gNextPlayId = 1;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves playback running.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
void AudioSource::SetPitch(float p) { pitch_ = std::isfinite(p) ? std::clamp(p, -3.0f, 3.0f) : 1.0f; }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    minDistance_ = std::isfinite(minDistance) ? std::max(minDistance, 0.0f) : 1.0f;
    maxDistance_ = std::isfinite(maxDistance) ? std::max(maxDistance, minDistance_) : 500.0f;
}

void AudioSource::Play() {
    if (!clip_ || !enabled() || !gameObject().activeInHierarchy()) return;
    playing_ = true;
    cursor_ = pitch_ < 0.0f ? clip_->lengthExact() : 0.0;
    playId_ = gNextPlayId++;
    world().GetSystem<AudioSystem>().Track(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    cursor_ = 0.0;
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    cursor_ = std::clamp(static_cast<double>(seconds), 0.0, clip_->lengthExact());
}

void AudioSource::Advance(double seconds) {
    if (!playing_) return;
    if (!clip_) return Stop();
    const double len = clip_->lengthExact();
    cursor_ += seconds * pitch_;
    const bool ended = pitch_ >= 0.0f ? cursor_ >= len : cursor_ <= 0.0;
    if (!ended) return;
    // A looping clip of zero length must stop too, as fmod by 0 gives NaN.
    if (!loop_ || len <= 0.0) return Stop();
    cursor_ = std::fmod(cursor_, len);
    // fmod keeps the sign: in a 2 s clip 4.5 wraps to 0.5, while -0.5 becomes 1.5. At negative
    // pitch a cursor of exactly 0 moves to the end, where backward play starts.
    if (cursor_ < 0.0 || (pitch_ < 0.0f && cursor_ == 0.0)) cursor_ += len;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
