#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Threads.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::size_t frames, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(frames), data_(std::move(data)) {}

AudioClip::~AudioClip() {
    // A decode still running writes into this clip: let it finish first.
    if (deferred_ && deferred_->done.valid()) deferred_->done.wait();
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    if (channels < 1 || frequency < 1) return nullptr;
    // Integer division drops a partial frame: 7 stereo samples give 3 frames, and the resize keeps
    // 6.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    samples.resize(frames * static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, frames, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds, int channels, int frequency) {
    // The negated comparison refuses NaN along with negative lengths.
    if (channels < 1 || frequency < 1 || !(seconds >= 0.0f) || !std::isfinite(seconds)) return nullptr;
    const auto frames = static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * frequency));
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, frames, std::vector<float>{});
}

}  // namespace engine

namespace engine {

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int frequency, std::size_t frames,
                                                     Decoder decode) {
    if (channels < 1 || frequency < 1) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, frequency, frames, std::vector<float>{});
    clip->deferred_ = std::make_unique<Deferred>();
    clip->deferred_->decode = std::move(decode);
    // Without threads the decode would stall the frame that first plays the
    // clip: it runs now instead, while the game starts (some 40 ms a track
    // in WebAssembly).
    if constexpr (!kHasThreads) clip->Prepare();
    return clip;
}

void AudioClip::Prepare() const {
    if (!deferred_) return;
    Deferred& d = *deferred_;
    std::call_once(d.started, [this, &d] {
        d.done = std::async(kBackgroundLaunch, [this, &d] {
            std::vector<float> samples = d.decode ? d.decode() : std::vector<float>{};
            // Cut what lies beyond the length; a shortfall reads as silence
            // (Sample), without memory for it: a damaged file may state hours.
            samples.resize(std::min(samples.size(), frames_ * static_cast<std::size_t>(channels_)));
            data_ = std::move(samples);
            d.decode = nullptr;  // what it held (the encoded bytes) is no longer needed
            d.ready.store(true, std::memory_order_release);
        }).share();
        if constexpr (!kHasThreads) d.done.wait();  // decoded here and now
    });
}

void AudioClip::Await() const {
    if (!deferred_) return;
    Prepare();
    deferred_->done.wait();
}

}  // namespace engine
