/*
 * Turns a rendered buffer into numbers a tool can check. Loudness comes from filtering each
 * channel, summing the weighted power per frame, and averaging it over overlapping blocks that
 * pass two gates. The spectrum figures come from a mono mixdown put through windowed FFT frames,
 * while peak, offset and end samples are read straight from the buffer. The loop check stands
 * apart and compares the two sides of the wrap point. Filters are built afresh for each channel,
 * so nothing carries over between calls.
 */
#include "tools/sfx/Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace sfx {

namespace {

// The floor meets the curve: an amplitude of 1e-6 is exactly -120 dB, and zero never reaches
// log10.
double ToDb(double v) { return v > 1e-6 ? 20.0 * std::log10(v) : -120.0; }

// In-place radix-2 FFT; `x.size()` is a power of two.
void Fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    // Puts the samples in bit-reversed order. `j` counts like `i` but carries from the top bit
    // down: with n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j moves each pair once; a second swap would undo the first.
        if (i < j) std::swap(x[i], x[j]);
    }
    // Each pass joins pairs of half-length transforms into transforms of `len`, which relies on
    // the reordering above.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -kTwoPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
}

// Mean power spectrum over Hann-windowed frames of 2048 samples, half overlapping.
std::vector<double> PowerSpectrum(const Samples& mono) {
    constexpr std::size_t kSize = 2048;
    std::vector<double> power(kSize / 2, 0.0);
    std::vector<std::complex<double>> frame(kSize);
    // The `at == 0` case gives a clip shorter than a frame one zero-padded frame. 4096 samples
    // give frames at 0, 1024 and 2048.
    for (std::size_t at = 0; at == 0 || at + kSize / 2 < mono.size(); at += kSize / 2) {
        for (std::size_t i = 0; i < kSize; ++i) {
            const double w = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kSize);
            frame[i] = at + i < mono.size() ? mono[at + i] * w : 0.0;
        }
        Fft(frame);
        // Real input mirrors its spectrum, so the lower half of the bins is enough. Analyse uses
        // only ratios between bins, so their common scale cancels out.
        for (std::size_t k = 0; k < kSize / 2; ++k) power[k] += std::norm(frame[k]);
    }
    return power;
}

// The two K-weighting stages of BS.1770 at any rate: the analogue
// prototypes behind the standard's 48 kHz coefficients, through the bilinear
// transform (the shelf and high-pass parameters as fitted to those coefficients).
struct KWeighting {
    struct Stage {
        double b0, b1, b2, a1, a2;
        // Left out of the braces in Shelf and HighPass, so a new stage starts from silence.
        double z1 = 0, z2 = 0;
        double Process(double x) {
            const double y = b0 * x + z1;
            // z1 needs the previous z2, so it must be updated first.
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    Stage shelf, highPass;

    explicit KWeighting(double rate) : shelf(Shelf(rate)), highPass(HighPass(rate)) {}
    double Process(double x) { return highPass.Process(shelf.Process(x)); }

    static Stage Shelf(double rate) {
        // The tangent pre-warps the corner so that it lands on the intended frequency after the
        // bilinear transform, whatever the rate.
        const double k = std::tan(kPi * 1681.974450955533 / rate), q = 0.7071752369554196;
        const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        // Gain is 1 at DC and `vh`, about 1.585 or +4 dB, at the Nyquist frequency.
        return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    static Stage HighPass(double rate) {
        const double k = std::tan(kPi * 38.13547087602444 / rate), q = 0.5003270373238773;
        const double a0 = 1.0 + k / q + k * k;
        // The numerator sums to zero, which blocks DC. It is not divided by a0, so the passband
        // gain is a0, about 1.005 at 48 kHz.
        return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
};

// Silence is pinned at -120, well under the -70 gate, so silent blocks are not counted.
double PowerToLufs(double power) { return power > 1e-12 ? -0.691 + 10.0 * std::log10(power) : -120.0; }

// `from` and `to` are frames, not samples, and must lie inside the buffer; all channels are pooled
// into one figure.
double Rms(const Samples& interleaved, std::size_t channels, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from * channels; i < to * channels; ++i) sum += interleaved[i] * interleaved[i];
    return to > from ? std::sqrt(sum / static_cast<double>((to - from) * channels)) : 0.0;
}

}  // namespace

double IntegratedLoudness(const Samples& interleaved, int channels, double rate, double speakerHz) {
    const auto ch = static_cast<std::size_t>(channels);
    // At 48 kHz a block is 19200 frames and the hop 4800.
    const std::size_t block = static_cast<std::size_t>(0.4 * rate + 0.5), hop = block / 4;
    // Padding to a full block means a 0.1 s clip is averaged over 0.4 s, so it reads about 6 dB
    // under its own mean power.
    const std::size_t frames = std::max(interleaved.size() / ch, block);
    // Weighted power per frame, summed over the channels; mono counts twice.
    std::vector<double> power(frames, 0.0);
    for (std::size_t c = 0; c < ch; ++c) {
        // Built inside the loop so one channel's filter state cannot leak into the next.
        KWeighting k(rate);
        Biquad speaker(rate);
        speaker.SetHighPass(std::max(speakerHz, 10.0), 0.7071);
        for (std::size_t i = 0; i < frames; ++i) {
            const double x = i * ch + c < interleaved.size() ? interleaved[i * ch + c] : 0.0;
            const double y = k.Process(speakerHz > 0.0 ? speaker.Process(x) : x);
            power[i] += y * y * (ch == 1 ? 2.0 : 1.0);
        }
    }
    std::vector<double> blocks;
    // A tail too short for another full block is left out: 50400 frames at 48 kHz give seven
    // blocks, ending at frame 48000.
    for (std::size_t at = 0; at + block <= frames; at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += power[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        std::size_t n = 0;
        for (const double z : blocks)
            if (PowerToLufs(z) > gateLufs) sum += z, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    // The relative gate needs the mean left by the absolute one, hence two passes. If the first
    // mean is -65, the relative gate would be -75 and -70 still applies. With no block passing,
    // the mean is 0 and the result -120.
    const double relativeGate = PowerToLufs(gatedMean(-70.0)) - 10.0;
    return PowerToLufs(gatedMean(std::max(-70.0, relativeGate)));
}

Join LoopJoin(const Samples& interleaved, int channels, double rate, std::size_t loopFrames) {
    const auto ch = static_cast<std::size_t>(channels);
    Join j;
    if (loopFrames < 2 || loopFrames * ch > interleaved.size()) return j;
    // At most half the loop, so the stretches before and after the join never overlap.
    const std::size_t window = std::min(loopFrames / 2, static_cast<std::size_t>(0.4 * rate));
    const double before = Rms(interleaved, ch, loopFrames - window, loopFrames), after = Rms(interleaved, ch, 0, window);
    j.levelStepDb = ToDb(after) - ToDb(before);
    std::vector<double> steps;
    steps.reserve(loopFrames * ch);
    for (std::size_t c = 0; c < ch; ++c) {
        j.step = std::max(j.step, std::abs(interleaved[c] - interleaved[(loopFrames - 1) * ch + c]));
        for (std::size_t i = 1; i < loopFrames; ++i) steps.push_back(std::abs(interleaved[i * ch + c] - interleaved[(i - 1) * ch + c]));
    }
    // Index of the 99.9th percentile: 10001 steps give index 9990. At least two frames are
    // guaranteed above, so `steps` is not empty.
    auto usual = steps.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(steps.size() - 1) * 0.999);
    // Only the element at `usual` has to be in its sorted place, which is cheaper than a full
    // sort.
    std::nth_element(steps.begin(), usual, steps.end());
    j.usualStep = *usual;
    return j;
}

Figures Analyse(const Samples& interleaved, int channels, double rate) {
    Figures f;
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / ch;
    if (frames == 0) return f;
    f.seconds = static_cast<double>(frames) / rate;
    f.peakDb = ToDb(Peak(interleaved));
    f.lufs = IntegratedLoudness(interleaved, channels, rate);
    f.phoneLufs = IntegratedLoudness(interleaved, channels, rate, kPhoneSpeakerHz);
    for (std::size_t c = 0; c < ch; ++c) {
        double sum = 0;
        for (std::size_t i = 0; i < frames; ++i) sum += interleaved[i * ch + c];
        // Taking the size per channel keeps opposite offsets from cancelling: +0.1 left and -0.1
        // right report 0.1.
        f.dc = std::max(f.dc, std::abs(sum / static_cast<double>(frames)));
        f.first = std::max(f.first, std::abs(interleaved[c]));
        f.last = std::max(f.last, std::abs(interleaved[(frames - 1) * ch + c]));
    }

    Samples mono(frames, 0.0);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < ch; ++c) mono[i] += interleaved[i * ch + c] / static_cast<double>(ch);
    const std::vector<double> power = PowerSpectrum(mono);
    double total = 0, weighted = 0;
    // Bin 0 is skipped so that a DC offset does not pull the centroid down.
    for (std::size_t k = 1; k < power.size(); ++k) {
        // Bins are rate / 2048 apart, about 23.4 Hz at 48 kHz, where bins 1 to 8 count as low.
        const double hz = static_cast<double>(k) * rate / (2.0 * static_cast<double>(power.size()));
        total += power[k];
        weighted += power[k] * hz;
        if (hz < kPhoneSpeakerHz) f.low += power[k];
    }
    // `f.low` holds a raw sum until this division; a silent clip keeps both figures at 0.
    if (total > 0) {
        f.centroidHz = weighted / total;
        f.low /= total;
    }
    return f;
}

}  // namespace sfx
