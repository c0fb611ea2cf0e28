#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Over the knee the sum is squeezed towards full scale instead of clipped:
// a crowd of sounds at once distorts a little rather than cracking. Under
// it (every single sound the game ships) the output is the sum exactly; the
// curve meets the line with the same slope, so there is no kink.
constexpr float kKnee = 0.708f;  // -3 dBFS

float SoftLimit(float x) {
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    return std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), x);
}

}  // namespace

VoiceMixer::VoiceMixer(int deviceFrequency, int deviceChannels)
    : frequency_(std::max(1, deviceFrequency)), channels_(std::clamp(deviceChannels, 1, 8)) {
    // Half a cosine from 1 down to 0, both ends left out: the first frame
    // after the stop is already a little under the voice's level, the frame
    // after the last is silence. A table, so every device frame's gain is the
    // same number on every run.
    const int n = std::max(1, static_cast<int>(std::lround(kReleaseSeconds * frequency_)));
    release_.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        release_[static_cast<std::size_t>(k)] =
            static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * (k + 1) / (n + 1))));
}

void VoiceMixer::Update(const AudioMix& mix) {
    listenerVolume_ = mix.listenerVolume;
    std::vector<Voice> next;
    next.reserve(mix.voices.size());
    for (const AudioVoice& in : mix.voices) {
        if (!in.clip) continue;
        in.clip->Prepare();  // a deferred clip starts decoding when a device first has to play it
        auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.voice.id == in.id; });
        Voice v;
        if (old != voices_.end()) {
            v.framePos = old->framePos;
            v.done = old->done;
        } else {
            v.framePos = in.cursor * in.clip->frequency();
        }
        v.voice = in;
        next.push_back(std::move(v));
    }
    for (Voice& old : voices_) {
        if (old.done) continue;
        if (std::any_of(next.begin(), next.end(), [&](const Voice& v) { return v.voice.id == old.voice.id; })) continue;
        if (!old.stopped) {
            old.stopped = true;
            const AudioClip& clip = *old.voice.clip;
            const double step = std::abs(static_cast<double>(old.voice.pitch)) * clip.frequency() / frequency_;
            const double left = old.voice.pitch < 0.0f ? old.framePos : static_cast<double>(clip.samples()) - old.framePos;
            const bool endsFirst = !old.voice.loop && step > 0.0 && left <= step * static_cast<double>(release_.size());
            if (!endsFirst) old.released = 0;
        }
        next.push_back(std::move(old));
    }
    voices_ = std::move(next);
}

void VoiceMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const auto total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    std::fill(out, out + total, 0.0f);
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.voice.clip;
        const double length = static_cast<double>(clip.samples());
        const float gain = v.voice.volume * v.voice.mixerGain * listenerVolume_;
        const double step = static_cast<double>(v.voice.pitch) * clip.frequency() / frequency_;
        if (v.done || length <= 0.0) {
            v.done = true;
            continue;
        }
        // A deferred clip still decoding: the voice waits at its cursor, so
        // a track's first beat is heard rather than passed over in silence.
        // Stopped before a sound of it was heard, it has nothing to fade.
        if (!clip.ready()) {
            v.done = v.stopped;
            continue;
        }
        const int clipChannels = clip.channels();
        // A fading voice renders at most the rest of its fade.
        const auto releaseFrames = static_cast<int>(release_.size());
        const float* fade = v.released < 0 ? nullptr : release_.data() + v.released;
        const int end = fade ? std::min(frames, releaseFrames - v.released) : frames;
        int f = 0;
        for (; f < end && !v.done; ++f) {
            const float g = fade ? gain * fade[f] : gain;
            const auto i0 = static_cast<std::size_t>(v.framePos);
            const std::size_t i1 = i0 + 1 < clip.samples() ? i0 + 1 : (v.voice.loop ? 0 : i0);
            const auto frac = static_cast<float>(v.framePos - static_cast<double>(i0));
            float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels_);
            auto sampleAt = [&](int ch) { return clip.Sample(i0, ch) + (clip.Sample(i1, ch) - clip.Sample(i0, ch)) * frac; };
            if (channels_ == 1 && clipChannels > 1) {
                float sum = 0.0f;
                for (int ch = 0; ch < clipChannels; ++ch) sum += sampleAt(ch);
                frame[0] += g * sum / static_cast<float>(clipChannels);
            } else {
                for (int ch = 0; ch < channels_; ++ch) {
                    if (clipChannels > 1 && ch >= clipChannels) break;
                    frame[ch] += g * sampleAt(clipChannels == 1 ? 0 : ch);
                }
            }
            v.framePos += step;
            if (v.framePos >= length || v.framePos < 0.0) {
                if (v.voice.loop) {
                    v.framePos = std::fmod(v.framePos, length);
                    if (v.framePos < 0.0) v.framePos += length;
                } else {
                    v.done = true;
                }
            }
        }
        if (fade) {
            v.released += f;
            if (v.released >= releaseFrames) v.done = true;
        }
    }
    // A stopped voice's slot is free once it has faded or ended.
    std::erase_if(voices_, [](const Voice& v) { return v.stopped && v.done; });
    for (std::size_t i = 0; i < total; ++i) out[i] = SoftLimit(out[i]);
}

}  // namespace engine
