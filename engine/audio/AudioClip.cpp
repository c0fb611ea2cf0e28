#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::size_t frames, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(frames), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    if (channels < 1 || frequency < 1) return nullptr;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    samples.resize(frames * static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, frames, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds, int channels, int frequency) {
    if (channels < 1 || frequency < 1 || !(seconds >= 0.0f) || !std::isfinite(seconds)) return nullptr;
    const auto frames = static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * frequency));
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, frames, std::vector<float>{});
}

}  // namespace engine
