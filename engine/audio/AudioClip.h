#pragma once
// A sound held in memory: interleaved float samples in [-1, 1]. Clips are
// immutable once made and shared (std::shared_ptr<const AudioClip>), so the
// output backend can read them from its own thread while the game runs.
//
// A deferred clip (long music) knows its length at once and decodes its
// samples on a worker thread when first asked to (Prepare: the device's
// mixer asks when it meets the clip). The playback model only needs the
// length, so nothing in the game depends on when the decode ends, and a
// run without a sound device never decodes at all. Until its samples are
// in, the clip sounds as silence.
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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
    // `frames` long; `decode` makes the interleaved samples, on a worker
    // thread, once. What it returns beyond `frames` is cut; a shortfall
    // plays as silence. nullptr when channels < 1 or frequency < 1.
    using Decoder = std::function<std::vector<float>()>;
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int channels, int frequency, std::size_t frames,
                                                     Decoder decode);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::size_t samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
    double lengthExact() const { return static_cast<double>(frames_) / frequency_; }

    // One sample; 0 outside the clip, where the clip stores no samples, and
    // while a deferred clip is still decoding.
    float Sample(std::size_t frame, int channel) const {
        if (!ready()) return 0.0f;
        const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
        return i < data_.size() && channel >= 0 && channel < channels_ ? data_[i] : 0.0f;
    }
    // The samples (fewer than samples() x channels() where the clip stores
    // silence); a deferred clip's are decoded first, waiting for them.
    const std::vector<float>& data() const {
        Await();
        return data_;
    }

    // Deferred clips: starts the decode (once; any thread). Nothing for others.
    void Prepare() const;
    // Whether the samples are in: always, but for a deferred clip still decoding.
    bool ready() const { return !deferred_ || deferred_->ready.load(std::memory_order_acquire); }
    // Prepares and waits until the samples are in.
    void Await() const;

    AudioClip(std::string name, int channels, int frequency, std::size_t frames, std::vector<float> data);
    ~AudioClip();

private:
    struct Deferred {
        Decoder decode;
        std::once_flag started;
        std::shared_future<void> done;
        std::atomic<bool> ready{false};
    };

    std::string name_;
    int channels_;
    int frequency_;
    std::size_t frames_;
    // A deferred clip's worker fills this once, before it sets `ready`.
    mutable std::vector<float> data_;
    // After data_: destroyed first, it waits for a running decode.
    std::unique_ptr<Deferred> deferred_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
