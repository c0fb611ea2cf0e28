#pragma once
// The building blocks the sound recipes are made of: seeded noise,
// band-limited oscillators, filters, envelopes and the finishing steps every
// clip goes through. Everything runs in double precision on plain IEEE
// arithmetic and the C library's sin/exp/tanh, with integer noise, so one
// machine renders the same samples every time; quantising to 16 bits hides
// the last-bit differences another libm could make.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfx {

using Samples = std::vector<double>;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Frequency of MIDI note `note` (69 = A4 = 440 Hz).
double NoteHz(double note);
// 10^(db/20).
double DbToGain(double db);

// xorshift32: white noise from a seed, the same sequence everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t NextUInt();
    double Next();  // uniform in [-1, 1)
    double Unit();  // uniform in [0, 1)

private:
    std::uint32_t state_;
};

// Phase-accumulating oscillators; frequency may change every sample.
// Saw and square are band-limited with polyBLEP, so high notes stay clean.
class Osc {
public:
    explicit Osc(double rate, double phase = 0.0) : rate_(rate), phase_(phase) {}
    double Sine(double hz);
    double Saw(double hz);
    double Square(double hz, double width = 0.5);
    double Triangle(double hz);
    double phase() const { return phase_; }

private:
    double Step(double hz);  // advances, returns the phase increment
    double rate_;
    double phase_;
    double triState_ = 0.0;
};

// One-pole low-pass and high-pass; cutoff may change every sample.
class OnePole {
public:
    explicit OnePole(double rate) : rate_(rate) {}
    double LowPass(double x, double cutoff);
    double HighPass(double x, double cutoff);

private:
    double rate_;
    double z_ = 0.0;
};

// RBJ biquad (transposed direct form II). Set* recomputes the coefficients,
// so a sweep calls it every sample.
class Biquad {
public:
    explicit Biquad(double rate) : rate_(rate) {}
    void SetLowPass(double cutoff, double q);
    void SetHighPass(double cutoff, double q);
    void SetBandPass(double centre, double q);  // 0 dB peak gain
    double Process(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double rate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// A short feedback comb: body and resonance for knocks and metal.
class Comb {
public:
    Comb(double rate, double delaySeconds, double feedback);
    double Process(double x);

private:
    std::vector<double> line_;
    std::size_t at_ = 0;
    double feedback_;
};

// Envelopes as functions of time t in seconds.
// Linear attack to 1 over `attack`, then e^(-(t-attack)/decay).
double AttackDecay(double t, double attack, double decay);
// Exponential glide from `from` to `to` with time constant `tau`.
double Glide(double t, double from, double to, double tau);
// 0 before `start`, then 1, with linear ramps of `ramp` at both ends of [start, end].
double Gate(double t, double start, double end, double ramp);

// Soft saturation that keeps small signals linear.
double Saturate(double x, double drive);

// A clip's finishing steps, in order: a 20 Hz high-pass so no clip carries
// DC, then fades of `fadeIn` and `fadeOut` seconds at its ends so it never
// clicks. Its level is the mix's to set (Mix.h).
void Finish(Samples& s, double rate, double fadeIn = 0.001, double fadeOut = 0.02);
// The 20 Hz high-pass of one channel of interleaved samples.
void RemoveDc(Samples& interleaved, std::size_t channels, std::size_t channel, double rate);
double Peak(const Samples& s);

// Samples rounded to 16-bit signed PCM (clamped; no dither, so the bytes
// depend only on the samples).
std::vector<std::int16_t> ToPcm16(const Samples& s);

}  // namespace sfx
