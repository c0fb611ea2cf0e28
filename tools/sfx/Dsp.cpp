/*
 * Makes and shapes sound one sample at a time. Noise, oscillators, filters and the comb carry
 * state from call to call, so each instance should serve one signal and be called once per sample
 * in time order. Envelopes and saturation are stateless functions of their arguments. The
 * finishing functions work on whole buffers, removing DC before fading the ends, and the PCM
 * conversion comes last.
 */
#include "tools/sfx/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// --- noise --------------------------------------------------------------------

std::uint32_t Noise::NextUInt() {
    // These shifts never turn a nonzero state into zero, and the constructor replaces a zero seed,
    // so the sequence cannot get stuck.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the top 24 bits and divides by 2^24, so the largest result stays just under 1.
double Noise::Unit() { return static_cast<double>(NextUInt() >> 8) / 16777216.0; }
double Noise::Next() { return Unit() * 2.0 - 1.0; }

// --- oscillators ----------------------------------------------------------------

namespace {

// The polyBLEP residual: rounds off the step of a saw or square within one
// sample of its discontinuity, which removes most of the aliasing.
double PolyBlep(double t, double dt) {
    // A frequency of zero has no edge to smooth, and would divide by zero below.
    if (dt <= 0.0) return 0.0;
    // Just after the edge the residual rises from -1 to 0; just before it, the branch below rises
    // from 0 to 1. A saw therefore passes through 0 at its wrap instead of jumping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Osc::Step(double hz) {
    const double dt = std::abs(hz) / rate_;
    phase_ += dt;
    // Subtracting the floor keeps the phase in [0, 1) even when one step spans more than a full
    // cycle.
    phase_ -= std::floor(phase_);
    return dt;
}

double Osc::Sine(double hz) {
    const double v = std::sin(kTwoPi * phase_);
    Step(hz);
    return v;
}

double Osc::Saw(double hz) {
    const double t = phase_;
    const double dt = std::abs(hz) / rate_;
    const double v = 2.0 * t - 1.0 - PolyBlep(t, dt);
    Step(hz);
    return v;
}

double Osc::Square(double hz, double width) {
    const double t = phase_;
    const double dt = std::abs(hz) / rate_;
    double v = t < width ? 1.0 : -1.0;
    v += PolyBlep(t, dt);
    // The falling edge sits at `width`, so the phase is shifted to bring it to 0. Widths other
    // than 0.5 leave a constant offset, -0.5 at width 0.25, which the high-pass in Finish takes
    // out.
    v -= PolyBlep(std::fmod(t + 1.0 - width, 1.0), dt);
    Step(hz);
    return v;
}

// Its harmonics fall with 1/n², so the plain shape barely aliases.
double Osc::Triangle(double hz) {
    // Starts at its peak: +1 at phase 0, -1 at phase 0.5.
    const double v = 4.0 * std::abs(phase_ - 0.5) - 1.0;
    Step(hz);
    return v;
}

// --- filters -----------------------------------------------------------------------

namespace {
double OnePoleCoefficient(double cutoff, double rate) {
    // The clamp keeps the coefficient between 0 and about 0.954, so the filter cannot overshoot or
    // run away.
    return 1.0 - std::exp(-kTwoPi * std::clamp(cutoff, 1.0, rate * 0.49) / rate);
}
}  // namespace

double OnePole::LowPass(double x, double cutoff) {
    z_ += OnePoleCoefficient(cutoff, rate_) * (x - z_);
    return z_;
}

// Advances the same state as LowPass, so calling both on one object for one sample would step it
// twice.
double OnePole::HighPass(double x, double cutoff) { return x - LowPass(x, cutoff); }

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 lets Process leave it out. The delay state is kept, so a sweep carries on
    // without restarting the filter.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowPass(double cutoff, double q) {
    // The limits keep w between 0 and pi, where the sine is positive; `q` must be above zero too.
    const double w = kTwoPi * std::clamp(cutoff, 10.0, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double cutoff, double q) {
    const double w = kTwoPi * std::clamp(cutoff, 10.0, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double centre, double q) {
    const double w = kTwoPi * std::clamp(centre, 10.0, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    // Gain is 1 at the centre and 0 at both DC and the Nyquist frequency.
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

// At least one slot, since Process takes a remainder by the line's length. 5 ms at 48 kHz gives
// 240 slots.
Comb::Comb(double rate, double delaySeconds, double feedback)
    : line_(std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * rate + 0.5)), 0.0), feedback_(feedback) {}

double Comb::Process(double x) {
    // The slot at `at_` holds the output from one full delay ago and must be read before it is
    // overwritten. Echoes die away only while the feedback's size is under 1.
    const double y = x + feedback_ * line_[at_];
    line_[at_] = y;
    at_ = (at_ + 1) % line_.size();
    return y;
}

// --- envelopes and shaping ----------------------------------------------------------

double AttackDecay(double t, double attack, double decay) {
    // Lets callers delay an envelope by passing `t - start`.
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// After one `tau` about 37 % of the distance is left: from 85 to 32, the value is then about 51.5.
double Glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

double Gate(double t, double start, double end, double ramp) {
    if (t < start || t > end) return 0.0;
    // The smallest term wins, so an interval shorter than two ramps never reaches 1. One of
    // exactly two ramps, such as 0 to 0.06 with 0.03, is a triangle touching 1 at 0.03.
    return std::min({1.0, (t - start) / ramp, (end - t) / ramp});
}

// The division maps an input of 1 back to 1 for any nonzero `drive`; quiet signals are raised by
// about drive / tanh(drive), 2.07 at a drive of 2.
double Saturate(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

// --- finishing --------------------------------------------------------------------------

double Peak(const Samples& s) {
    double top = 0.0;
    for (const double v : s) top = std::max(top, std::abs(v));
    return top;
}

void RemoveDc(Samples& interleaved, std::size_t channels, std::size_t channel, double rate) {
    OnePole dc(rate);
    for (std::size_t i = channel; i < interleaved.size(); i += channels) interleaved[i] = dc.HighPass(interleaved[i], 20.0);
}

void Finish(Samples& s, double rate, double fadeIn, double fadeOut) {
    // Must come before the fades: filtering afterwards would move the end samples off zero.
    RemoveDc(s, 1, 0, rate);
    const double n = static_cast<double>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double at = static_cast<double>(i);
        // The first and last samples become exactly 0. Both fade lengths must be above zero; where
        // they overlap in a short clip, the lower gain applies.
        s[i] *= std::min({1.0, at / (fadeIn * rate), (n - 1.0 - at) / (fadeOut * rate)});
    }
}

std::vector<std::int16_t> ToPcm16(const Samples& s) {
    // Clamping before scaling prevents 16-bit overflow, and the range is symmetric: -1 becomes
    // -32767, so -32768 never appears.
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return out;
}

}  // namespace sfx
