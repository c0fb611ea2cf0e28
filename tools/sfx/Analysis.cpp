/*
 * Reduces a clip to a few figures and formats them as table rows. Analyse takes peak and RMS from
 * the interleaved samples while it averages the channels into a mono copy; the loudest window, the
 * end level and the spectrum come from that copy. PowerSpectrum cuts it into frames for Fft, and
 * the centroid and band shares are ratios of the summed bins. No state is kept between calls.
 */
#include "tools/sfx/Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace sfx {

namespace {

// The floor keeps log10 away from zero, and 1e-6 is itself -120 dB, so the curve has no step
// there.
double ToDb(double v) { return v > 1e-6 ? 20.0 * std::log10(v) : -120.0; }

// In-place radix-2 FFT; `x.size()` is a power of two.
void Fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    // Puts the input in bit-reversed order, which the in-place passes below need; j counts with
    // its carry running downwards. For n = 8, i = 1 gives j = 4 and i = 3 gives j = 6; i < j swaps
    // each pair once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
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
    // The first frame always runs, zero-padded if the clip is short. Later ones start only if
    // samples remain past their middle: 3000 samples give frames at 0 and 1024, and the second
    // already reaches the end.
    for (std::size_t at = 0; at == 0 || at + kSize / 2 < mono.size(); at += kSize / 2) {
        for (std::size_t i = 0; i < kSize; ++i) {
            const double w = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kSize);
            frame[i] = at + i < mono.size() ? mono[at + i] * w : 0.0;
        }
        Fft(frame);
        for (std::size_t k = 0; k < kSize / 2; ++k) power[k] += std::norm(frame[k]);
    }
    // A sum over the frames, not divided by their number; Analyse uses only ratios of bins, so the
    // scale cancels.
    return power;
}

}  // namespace

Figures Analyse(const Samples& interleaved, int channels, double rate) {
    Figures f;
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / ch;
    f.seconds = static_cast<double>(frames) / rate;
    Samples mono(frames);
    double top = 0, sum = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < ch; ++c) {
            const double v = interleaved[i * ch + c];
            top = std::max(top, std::abs(v));
            sum += v * v;
            mono[i] += v / static_cast<double>(ch);
        }
    }
    f.peakDb = ToDb(top);
    f.rmsDb = ToDb(std::sqrt(sum / std::max<double>(1.0, static_cast<double>(interleaved.size()))));

    const auto window = static_cast<std::size_t>(0.05 * rate);
    for (std::size_t at = 0; at < frames; at += window / 2) {
        double s = 0;
        const std::size_t end = std::min(frames, at + window);
        for (std::size_t i = at; i < end; ++i) s += mono[i] * mono[i];
        // Divides by the full window even where the clip ends inside it, so a constant tone
        // lasting half a window reads 3 dB lower.
        f.loudestDb = std::max(f.loudestDb, ToDb(std::sqrt(s / static_cast<double>(window))));
    }

    const auto tail = std::min(frames, static_cast<std::size_t>(0.005 * rate));
    double tailTop = 0;
    for (std::size_t i = frames - tail; i < frames; ++i) tailTop = std::max(tailTop, std::abs(mono[i]));
    f.endDb = ToDb(tailTop);

    const std::vector<double> power = PowerSpectrum(mono);
    double total = 0, weighted = 0;
    // Bin 0 is left out so that a DC offset counts in no band. At 48 kHz bin 10 is 234 Hz (low)
    // and bin 11 is 258 Hz (mid).
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * rate / (2.0 * static_cast<double>(power.size()));
        total += power[k];
        weighted += power[k] * hz;
        (hz < 250 ? f.low : hz < 2000 ? f.mid : f.high) += power[k];
    }
    // Silence has no power to divide by and keeps the zeros.
    if (total > 0) {
        f.centroidHz = weighted / total;
        f.low /= total;
        f.mid /= total;
        f.high /= total;
    }
    return f;
}

std::string FiguresHeader() {
    return "name                  seconds  peak dB   rms dB  loud50ms  centroid Hz   low   mid  high   end dB";
}

std::string FiguresRow(const std::string& name, const Figures& f) {
    char line[256];
    // The widths match FiguresHeader; change both together.
    std::snprintf(line, sizeof line, "%-20s %8.3f %8.1f %8.1f %9.1f %12.0f %5.2f %5.2f %5.2f %8.1f", name.c_str(), f.seconds,
                  f.peakDb, f.rmsDb, f.loudestDb, f.centroidHz, f.low, f.mid, f.high, f.endDb);
    return line;
}

}  // namespace sfx
