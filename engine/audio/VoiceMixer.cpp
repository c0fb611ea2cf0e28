#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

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
    : frequency_(std::max(1, deviceFrequency)), channels_(std::clamp(deviceChannels, 1, 8)) {}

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
        if (!clip.ready()) continue;
        const int clipChannels = clip.channels();
        for (int f = 0; f < frames && !v.done; ++f) {
            const auto i0 = static_cast<std::size_t>(v.framePos);
            const std::size_t i1 = i0 + 1 < clip.samples() ? i0 + 1 : (v.voice.loop ? 0 : i0);
            const auto frac = static_cast<float>(v.framePos - static_cast<double>(i0));
            float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels_);
            auto sampleAt = [&](int ch) { return clip.Sample(i0, ch) + (clip.Sample(i1, ch) - clip.Sample(i0, ch)) * frac; };
            if (channels_ == 1 && clipChannels > 1) {
                float sum = 0.0f;
                for (int ch = 0; ch < clipChannels; ++ch) sum += sampleAt(ch);
                frame[0] += gain * sum / static_cast<float>(clipChannels);
            } else {
                for (int ch = 0; ch < channels_; ++ch) {
                    if (clipChannels > 1 && ch >= clipChannels) break;
                    frame[ch] += gain * sampleAt(clipChannels == 1 ? 0 : ch);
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
    }
    for (std::size_t i = 0; i < total; ++i) out[i] = SoftLimit(out[i]);
}

}  // namespace engine
