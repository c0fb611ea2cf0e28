#pragma once
// A sound held in memory: interleaved float samples in [-1, 1]. Clips are
// immutable once made and shared (std::shared_ptr<const AudioClip>), so the
// output backend can read them from its own thread while the game runs.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Interleaved samples, `channels` per frame. A trailing partial frame is
    // dropped. nullptr when channels < 1 or frequency < 1.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);
    // A clip of silence that lasts `seconds` without storing any samples
    // (authored clips whose sound is not in the build, tests).
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds, int channels = 1,
                                                   int frequency = 44100);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::size_t samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
    double lengthExact() const { return static_cast<double>(frames_) / frequency_; }

    // One sample; 0 outside the clip or where the clip stores no samples.
    float Sample(std::size_t frame, int channel) const {
        const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
        return i < data_.size() && channel >= 0 && channel < channels_ ? data_[i] : 0.0f;
    }
    const std::vector<float>& data() const { return data_; }

    AudioClip(std::string name, int channels, int frequency, std::size_t frames, std::vector<float> data);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::size_t frames_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
