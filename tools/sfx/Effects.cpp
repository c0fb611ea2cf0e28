#include "tools/sfx/Effects.h"

#include <cmath>
#include <utility>

#include "tools/sfx/Mix.h"

// Sections: helpers · weapons and impacts · units · the level · the screens · the table.

namespace sfx {

namespace {

constexpr double kRate = kEffectRate;

// --- helpers -----------------------------------------------------------------------

// `seconds` of a signal f(t), one call per sample in time order.
template <class F>
Samples Render(double seconds, F&& f) {
    Samples out(static_cast<std::size_t>(seconds * kRate + 0.5));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kRate);
    return out;
}

// Adds `in`, scaled by `gain`, into `out` from `at` seconds on.
void Mix(Samples& out, const Samples& in, double at, double gain) {
    const auto from = static_cast<std::size_t>(at * kRate + 0.5);
    for (std::size_t i = 0; i < in.size() && from + i < out.size(); ++i) out[from + i] += gain * in[i];
}

// Struck metal: a fundamental with two inharmonic partials that die faster.
struct Bell {
    Osc a{kRate}, b{kRate}, c{kRate};
    double Next(double hz, double t, double decay) {
        return a.Sine(hz) * AttackDecay(t, 0.001, decay) + 0.35 * b.Sine(hz * 2.76) * AttackDecay(t, 0.001, decay * 0.4) +
               0.15 * c.Sine(hz * 5.40) * AttackDecay(t, 0.0005, decay * 0.2);
    }
};

// Debris: `count` bursts of band-passed noise, 3-9 ms each, scattered over
// [start, end) more densely near the start and fading towards its end.
void AddGrains(Samples& out, Noise& noise, int count, double start, double end, double lowHz, double highHz, double level) {
    for (int k = 0; k < count; ++k) {
        const double u = noise.Unit();
        const double at = start + (end - start) * u * u;
        const double hz = lowHz * std::pow(highHz / lowHz, noise.Unit());
        const double length = 0.003 + 0.006 * noise.Unit();
        const double gain = level * (1.0 - 0.8 * (at - start) / (end - start)) * (0.5 + 0.5 * noise.Unit());
        Biquad band(kRate);
        band.SetBandPass(hz, 2.5);
        const auto from = static_cast<std::size_t>(at * kRate);
        const auto n = static_cast<std::size_t>((length * 4.0) * kRate);
        for (std::size_t i = 0; i < n && from + i < out.size(); ++i)
            out[from + i] += gain * band.Process(noise.Next()) * AttackDecay(static_cast<double>(i) / kRate, 0.0005, length / 3.0);
    }
}

// A plucked chip note: a pulse with a fast attack and an exponential decay.
Samples ChipNote(double hz, double seconds, double width, double decay, double vibratoCents = 0.0) {
    Osc osc(kRate), lfo(kRate);
    return Render(seconds, [&](double t) {
        const double wobble = std::pow(2.0, vibratoCents / 1200.0 * lfo.Sine(6.0) * std::min(1.0, t / 0.15));
        return osc.Square(hz * wobble, width) * AttackDecay(t, 0.002, decay);
    });
}

// Every clip ends on a 20 ms fade: what still rings at the cut dies away
// instead of stopping dead. Its loudness is its role's in the mix.
Samples Finished(const std::string& name, Samples s) {
    Finish(s, kRate);
    if (Role role; RoleOf(name, role)) SetLoudness(s, 1, kRate, TargetLufs(role));
    return s;
}

// --- weapons and impacts --------------------------------------------------------------

// A gunshot: a bright noise crack whose low-pass closes as the blast fades,
// a sine body falling in pitch (the punch), and a short dull tail (the air
// around it), driven into a soft clip the way a loud report compresses.
struct Shot {
    double length;
    double crackDecay, brightFrom, brightTo;
    double bodyFrom, bodyTo, bodyDecay;
    double tailDecay;
    double crackGain, bodyGain, tailGain;
    double drive;
    std::uint32_t seed;
};

Samples RenderShot(const Shot& r) {
    Noise noise(r.seed);
    Osc body(kRate);
    Biquad crack(kRate);
    OnePole tail(kRate);
    return Render(r.length, [&](double t) {
        const double n = noise.Next();
        crack.SetLowPass(Glide(t, r.brightFrom, r.brightTo, 0.015), 0.9);
        const double c = crack.Process(n) * AttackDecay(t, 0.0004, r.crackDecay);
        const double b = body.Sine(Glide(t, r.bodyFrom, r.bodyTo, 0.012)) * AttackDecay(t, 0.001, r.bodyDecay);
        const double a = tail.LowPass(n, 1500.0) * AttackDecay(t, 0.004, r.tailDecay);
        return Saturate(r.crackGain * c + r.bodyGain * b + r.tailGain * a, r.drive);
    });
}

// A bullet striking: a tick, a mid-band slap of noise and a low thud, the
// sound of a hit on a wall as much as on a body.
Samples RenderHit(std::uint32_t seed, double slapHz, double thudHz) {
    Noise noise(seed);
    Osc thud(kRate);
    Biquad slap(kRate);
    slap.SetBandPass(slapHz, 1.2);
    return Render(0.085, [&](double t) {
        const double n = noise.Next();
        const double tick = t < 0.0015 ? n * 0.6 : 0.0;
        const double s = slap.Process(n) * AttackDecay(t, 0.0005, 0.015);
        const double d = thud.Sine(Glide(t, thudHz, thudHz * 0.45, 0.02)) * AttackDecay(t, 0.001, 0.022);
        return tick + 3.0 * s + 0.35 * d;
    });
}

// --- units -------------------------------------------------------------------------------

// A zombie's blow landing on a soldier: the swish of the swing falling in
// pitch, then a wet slap whose weight sits in 300-1500 Hz, where a phone's
// speaker still plays it and the music's bass does not cover it.
Samples RenderClaw() {
    Noise noise(2101);
    Biquad swish(kRate), slap(kRate), flesh(kRate), low(kRate);
    slap.SetBandPass(700.0, 0.7);
    flesh.SetBandPass(1300.0, 2.0);
    low.SetHighPass(250.0, 0.7);
    Osc body(kRate);
    return Render(0.2, [&](double t) {
        const double n = noise.Next();
        swish.SetBandPass(Glide(t, 3500.0, 1200.0, 0.03), 2.0);
        const double s = swish.Process(n) * Gate(t, 0.0, 0.06, 0.03);
        const double u = t - 0.05;
        const double smack = slap.Process(n) * AttackDecay(u, 0.0008, 0.03) + 0.6 * flesh.Process(n) * AttackDecay(u, 0.0005, 0.012);
        const double thump = body.Sine(Glide(u, 520.0, 330.0, 0.02)) * AttackDecay(u, 0.001, 0.04);
        return Saturate(0.6 * s + low.Process(2.2 * smack + 0.5 * thump), 2.5);
    });
}

// A footstep: the scuff of a boot on hard ground, a short knock of the heel
// around 1 kHz and a grain of grit above it: a small sound, but one a
// phone's speaker plays (the old soft thud sat under 200 Hz).
Samples RenderStep(std::uint32_t seed, double heelHz) {
    Noise noise(seed);
    Biquad heel(kRate), grit(kRate), scuff(kRate);
    heel.SetBandPass(heelHz, 1.4);
    grit.SetBandPass(3200.0, 1.2);
    scuff.SetBandPass(1800.0, 0.8);
    Osc tap(kRate);
    return Render(0.07, [&](double t) {
        const double n = noise.Next();
        return 2.0 * heel.Process(n) * AttackDecay(t, 0.001, 0.012) + 0.5 * grit.Process(n) * AttackDecay(t, 0.0005, 0.004) +
               0.35 * scuff.Process(n) * AttackDecay(t - 0.008, 0.006, 0.012) + 0.15 * tap.Sine(Glide(t, 320.0, 220.0, 0.01)) * AttackDecay(t, 0.001, 0.015);
    });
}

// A zombie's death: a wet splat, then a groan that sinks and dies out. The
// groan is a buzzing saw pushed through two vowel formants ("uh"), its pitch
// wavering and its level throbbing like a throat giving out.
Samples RenderZombieDeath(std::uint32_t seed, double pitch, double formant) {
    Noise noise(seed);
    Osc voice(kRate), growl(kRate), thud(kRate);
    Biquad f1(kRate), f2(kRate), splat(kRate);
    f1.SetBandPass(formant, 4.0);
    f2.SetBandPass(formant * 1.75, 5.0);
    splat.SetLowPass(1600.0, 0.8);
    OnePole jitter(kRate);
    return Render(0.62, [&](double t) {
        const double n = noise.Next();
        const double waver = 1.0 + 0.5 * jitter.LowPass(n, 12.0);
        const double hz = Glide(t, pitch, pitch * 0.55, 0.25) * waver;
        const double buzz = voice.Saw(hz) * (0.7 + 0.3 * growl.Sine(27.0));
        const double groan = (f1.Process(buzz) + 0.6 * f2.Process(buzz)) * Gate(t, 0.03, 0.6, 0.02) * AttackDecay(t - 0.03, 0.04, 0.22);
        const double wet = splat.Process(n) * AttackDecay(t, 0.001, 0.035) + 0.6 * thud.Sine(Glide(t, 120.0, 50.0, 0.03)) * AttackDecay(t, 0.001, 0.05);
        return Saturate(2.5 * groan + 0.7 * wet, 1.8);
    });
}

// The boss's slam: a deep boom falling towards the sub-bass, a crunch of
// noise on the impact and a rumble that lingers, all driven hard.
Samples RenderBossSlam() {
    Noise noise(5101);
    Osc boom(kRate);
    Biquad crunch(kRate), earth(kRate), rumble(kRate);
    earth.SetBandPass(420.0, 1.5);
    rumble.SetLowPass(220.0, 0.7);
    return Render(0.7, [&](double t) {
        const double n = noise.Next();
        crunch.SetLowPass(Glide(t, 5000.0, 600.0, 0.04), 0.8);
        const double b = boom.Sine(Glide(t, 85.0, 32.0, 0.07)) * AttackDecay(t, 0.002, 0.17);
        const double c = crunch.Process(n) * AttackDecay(t, 0.0005, 0.06);
        const double e = earth.Process(n) * AttackDecay(t, 0.002, 0.09);
        const double r = rumble.Process(n) * AttackDecay(t, 0.01, 0.2);
        return Saturate(0.6 * b + 1.6 * c + 2.0 * e + 1.2 * r, 5.0);
    });
}

// The boss's death: a roar that falls an octave and opens from "ah" to
// "oh" as it dies, over the boom of the body hitting the ground and its debris.
Samples RenderBossDeath() {
    Noise noise(5202);
    Osc voice(kRate), sub(kRate), growl(kRate);
    Biquad f1(kRate), f2(kRate), f3(kRate), breath(kRate);
    breath.SetBandPass(1200.0, 0.8);
    Samples out = Render(1.5, [&](double t) {
        const double n = noise.Next();
        const double hz = Glide(t, 100.0, 48.0, 0.55);
        const double buzz = (voice.Saw(hz) + 0.5 * sub.Square(hz * 0.5, 0.3)) * (0.65 + 0.35 * growl.Sine(21.0)) + 0.3 * breath.Process(n);
        const double open = Glide(t, 1.0, 0.0, 0.5);  // 1 = "ah", 0 = "oh"
        f1.SetBandPass(500.0 + 250.0 * open, 5.0);
        f2.SetBandPass(850.0 + 400.0 * open, 6.0);
        f3.SetBandPass(2400.0, 8.0);
        const double roar = f1.Process(buzz) + 0.7 * f2.Process(buzz) + 0.25 * f3.Process(buzz);
        return 2.2 * roar * std::min(1.0, t / 0.06) * Gate(t, 0.0, 1.45, 0.4);
    });
    Mix(out, RenderBossSlam(), 0.9, 0.9);
    AddGrains(out, noise, 40, 0.9, 1.4, 800.0, 3500.0, 0.5);
    for (double& v : out) v = Saturate(v, 1.5);
    return out;
}

// --- the level -----------------------------------------------------------------------------

// A wall breaking: the crack of the impact, a boom that drops, and a spray
// of debris ticking away: a crunch rather than a bang.
Samples RenderWallBreak() {
    Noise noise(6101);
    Osc boom(kRate);
    Biquad impact(kRate);
    Samples out = Render(0.55, [&](double t) {
        impact.SetLowPass(Glide(t, 6000.0, 400.0, 0.05), 0.9);
        const double i = impact.Process(noise.Next()) * AttackDecay(t, 0.0005, 0.08);
        const double b = boom.Sine(Glide(t, 95.0, 38.0, 0.04)) * AttackDecay(t, 0.002, 0.11);
        return i + 0.6 * b;
    });
    AddGrains(out, noise, 70, 0.01, 0.5, 900.0, 4000.0, 2.5);
    for (double& v : out) v = Saturate(v, 2.0);
    return out;
}

// The gate's knock: three raps of a fist on a heavy wooden door, the
// middle one lighter. Each is a short impulse through the door's wooden
// modes (broad, so it is a knock rather than a tone) with the knuckle's
// bright click on top, over the thud of the whole door moving.
Samples RenderKnock() {
    Noise noise(7301);
    Samples out(static_cast<std::size_t>(0.42 * kRate), 0.0);
    const double raps[][2] = {{0.0, 1.0}, {0.11, 0.7}, {0.22, 0.95}};
    for (const auto& rap : raps) {
        Biquad wood(kRate), panel(kRate), knuckle(kRate), door(kRate);
        wood.SetBandPass(420.0, 3.0);
        panel.SetBandPass(950.0, 4.0);
        knuckle.SetBandPass(2300.0, 2.0);
        door.SetLowPass(260.0, 0.9);
        Mix(out, Render(0.2, [&](double t) {
                const double hit = t < 0.003 ? noise.Next() * (1.0 - t / 0.003) : 0.0;
                const double n = noise.Next();
                return 5.0 * wood.Process(hit) + 6.0 * panel.Process(hit) + 2.5 * knuckle.Process(hit) +
                       0.8 * door.Process(n) * AttackDecay(t, 0.002, 0.03);
            }), rap[0], rap[1]);
    }
    return out;
}

// The gate sliding open: a low rumble, a grinding scrape that stutters as
// the gate catches on its runner, a creak drifting down, and the clunk of
// the gate coming to rest when its 1 s slide ends.
Samples RenderGateOpen() {
    Noise noise(4421);
    Biquad rumble1(kRate), rumble2(kRate), grind(kRate), clunkNoise(kRate);
    rumble1.SetLowPass(180.0, 0.7);
    rumble2.SetLowPass(180.0, 0.7);
    grind.SetBandPass(900.0, 2.0);
    clunkNoise.SetLowPass(1000.0, 0.7);
    Osc creak(kRate), creakLfo(kRate), catchLfo(kRate), clunk(kRate);
    OnePole catchJitter(kRate);
    return Render(1.3, [&](double t) {
        const double n = noise.Next();
        const double slide = Gate(t, 0.0, 1.0, 0.08);
        const double r = rumble2.Process(rumble1.Process(n)) * 3.0;
        const double stutter = 0.5 + 0.5 * std::abs(catchLfo.Sine(9.0 + 40.0 * catchJitter.LowPass(n, 3.0)));
        const double g = grind.Process(n) * stutter;
        const double c = creak.Sine(Glide(t, 330.0, 250.0, 0.6) + 12.0 * creakLfo.Sine(6.0)) * Gate(t, 0.1, 0.85, 0.15);
        const double k = (clunk.Sine(Glide(t - 1.0, 75.0, 40.0, 0.03)) + 0.6 * clunkNoise.Process(n)) * AttackDecay(t - 1.0, 0.002, 0.06);
        return (r + 1.8 * g + 0.12 * c) * slide + k;
    });
}

// A bonus soldier freed: a quick rising arpeggio of bells (C E G C), a
// sparkle that says "something for you". It plays with the wall's break, so
// the bells wait for the break's crack and boom to pass (kBonusDelay):
// started together, the crack covered the first two notes.
constexpr double kBonusDelay = 0.13;

Samples RenderWallBonus() {
    Samples out(static_cast<std::size_t>((kBonusDelay + 0.7) * kRate), 0.0);
    const double notes[] = {NoteHz(84), NoteHz(88), NoteHz(91), NoteHz(96)};
    for (int i = 0; i < 4; ++i) {
        Bell bell;
        const double hz = notes[i];
        Mix(out, Render(0.7 - 0.05 * i, [&](double t) { return bell.Next(hz, t, 0.14 + 0.04 * i); }), kBonusDelay + 0.05 * i, 1.0);
    }
    Noise noise(8801);
    OnePole air(kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] += 0.08 * air.HighPass(noise.Next(), 5000.0) * AttackDecay(t - kBonusDelay - 0.15, 0.01, 0.12);
    }
    return out;
}

// A soldier joining the squad: a pickup's rising sweep, a pulse climbing
// an octave and a half with a fifth above it, landing on its top note and
// ringing out with two soft repeats, so it ends as a chime, not a cut.
Samples RenderTake() {
    Osc lead(kRate), fifth(kRate);
    OnePole soft(kRate);
    Samples dry = Render(0.32, [&](double t) {
        const double hz = 450.0 * std::pow(1400.0 / 450.0, std::min(1.0, t / 0.16));
        const double env = std::min(1.0, t / 0.005) * (t < 0.16 ? 1.0 : std::exp(-(t - 0.16) / 0.06));
        return soft.LowPass(lead.Square(hz, 0.25) * 0.7 + 0.35 * fifth.Sine(hz * 1.5), 5000.0) * env;
    });
    Samples out(static_cast<std::size_t>(0.46 * kRate), 0.0);
    Mix(out, dry, 0.0, 1.0);
    Mix(out, dry, 0.07, 0.3);
    Mix(out, dry, 0.14, 0.12);
    return out;
}

// --- the screens --------------------------------------------------------------------------

// A button: a dry tick, 45 ms: a bright snap of 3-6 kHz noise over a short
// body at 2 and 1.3 kHz, both where a phone's speaker is at its best.
Samples RenderClick() {
    Noise noise(9101);
    Biquad snap(kRate);
    snap.SetBandPass(4300.0, 1.2);
    // In cosine phase: a short decaying sine would leave the clip a DC offset.
    Osc high(kRate, 0.25), body(kRate, 0.25);
    return Render(0.045, [&](double t) {
        const double s = snap.Process(noise.Next()) * AttackDecay(t, 0.0003, 0.005);
        const double b = 0.6 * high.Sine(2000.0) * AttackDecay(t, 0.0005, 0.009) + 0.5 * body.Sine(1300.0) * AttackDecay(t, 0.0005, 0.012);
        return Saturate(2.5 * s + b, 3.0);
    });
}

// Coins: the classic two-note rise, B5 then E6 (a fourth up), square waves
// softened by a low-pass, the second ringing longer.
Samples RenderCoin() {
    Samples out(static_cast<std::size_t>(0.4 * kRate), 0.0);
    Mix(out, ChipNote(NoteHz(83), 0.08, 0.5, 0.3), 0.0, 0.8);
    Mix(out, ChipNote(NoteHz(88), 0.32, 0.5, 0.11), 0.075, 0.8);
    OnePole soft(kRate);
    for (double& v : out) v = soft.LowPass(v, 6000.0);
    return out;
}

// A purchase: the "ka" of a drawer catch, then the "ching" of two bright
// bells a fifth apart.
Samples RenderBuy() {
    Noise noise(9301);
    Biquad ka(kRate);
    ka.SetBandPass(2500.0, 1.5);
    Samples out = Render(0.36, [&](double t) { return 1.5 * ka.Process(noise.Next()) * AttackDecay(t, 0.0003, 0.008); });
    Bell e6, b6;
    Mix(out, Render(0.31, [&](double t) { return e6.Next(NoteHz(88), t, 0.16) + 0.7 * b6.Next(NoteHz(95), t, 0.12); }), 0.045, 0.7);
    return out;
}

// Two soldiers merged into one of the next grade: a power-up. A whoosh and
// a pulse gliding up, landing on a bright major chord (C E G) that shimmers
// with vibrato.
Samples RenderMerge() {
    Noise noise(9401);
    Biquad whoosh(kRate);
    Osc glide(kRate);
    Samples out = Render(0.6, [&](double t) {
        whoosh.SetBandPass(500.0 * std::pow(8.0, std::min(1.0, t / 0.15)), 1.2);
        const double w = whoosh.Process(noise.Next()) * Gate(t, 0.0, 0.16, 0.04);
        const double hz = 300.0 * std::pow(3.0, std::min(1.0, t / 0.12));
        const double g = glide.Square(hz, 0.4) * Gate(t, 0.0, 0.13, 0.01);
        return 0.8 * w + 0.35 * g;
    });
    for (const int note : {84, 88, 91})
        Mix(out, ChipNote(NoteHz(note), 0.47, 0.25, 0.16, 25.0), 0.12, 0.25);
    OnePole soft(kRate);
    for (double& v : out) v = soft.LowPass(v, 7000.0);
    return out;
}

// The win: a fanfare, G C E up to a held G over the C major chord, a
// cymbal swell under the landing. 1.7 s.
Samples RenderWin() {
    Samples out(static_cast<std::size_t>(1.7 * kRate), 0.0);
    const int run[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) Mix(out, ChipNote(NoteHz(run[i]), 0.11, 0.25, 0.08), 0.1 * i, 0.5);
    Mix(out, ChipNote(NoteHz(91), 1.4, 0.25, 0.5, 20.0), 0.3, 0.55);
    for (const int note : {72, 76, 79}) Mix(out, ChipNote(NoteHz(note), 1.4, 0.125, 0.45), 0.3, 0.18);
    Osc bass(kRate);
    Mix(out, Render(1.4, [&](double t) { return bass.Triangle(NoteHz(48)) * AttackDecay(t, 0.003, 0.5); }), 0.3, 0.5);
    Noise noise(9501);
    OnePole hp(kRate);
    Mix(out, Render(1.4, [&](double t) { return hp.HighPass(noise.Next(), 4000.0) * AttackDecay(t, 0.005, 0.35); }), 0.3, 0.15);
    OnePole soft(kRate);
    for (double& v : out) v = Saturate(soft.LowPass(v, 7000.0), 2.0);  // the landing would peak 13 dB over the fanfare's loudness
    return out;
}

// The loss: a falling minor third (G4 to E4), the second note sagging as it
// fades, over a low E. Two saws a little apart through a low-pass that opens
// as each note swells in and closes as it dies: a muted horn, not a buzz.
Samples RenderLose() {
    Osc a(kRate), b(kRate), lfo(kRate), bass(kRate);
    Biquad tone(kRate);
    return Render(1.5, [&](double t) {
        const bool second = t >= 0.38;
        const double u = second ? t - 0.38 : t;
        const double sag = second ? std::pow(2.0, -std::max(0.0, u - 0.35) / 12.0 * 1.4) : 1.0;
        const double hz = NoteHz(second ? 64 : 67) * sag * std::pow(2.0, 0.004 * lfo.Sine(5.0) * std::min(1.0, u / 0.2));
        const double swell = second ? AttackDecay(u, 0.14, 0.4) : Gate(u, 0.0, 0.34, 0.02) * std::min(1.0, 0.4 + u / 0.12);
        tone.SetLowPass(350.0 + 1100.0 * swell, 1.6);
        const double voice = tone.Process(a.Saw(hz) + 0.8 * b.Saw(hz * 1.006)) * swell;
        return voice + 0.3 * bass.Triangle(NoteHz(40)) * AttackDecay(t - 0.38, 0.05, 0.5);
    });
}

}  // namespace

// --- the table -------------------------------------------------------------------------------
// Levels are not set here: each clip is finished at its role's loudness
// (Mix.cpp), and the tool refuses one whose peak then passes -3 dBFS.

std::vector<Effect> RenderEffects() {
    const Shot rifle{0.1, 0.014, 9000.0, 1500.0, 230.0, 75.0, 0.025, 0.035, 1.6, 0.45, 0.7, 1.5, 11};
    const Shot heavy{0.118, 0.02, 7000.0, 900.0, 160.0, 45.0, 0.04, 0.05, 1.3, 0.7, 0.8, 2.2, 21};
    std::vector<Effect> out;
    auto add = [&out](std::string name, Samples s) {
        Samples finished = Finished(name, std::move(s));
        out.push_back({std::move(name), std::move(finished)});
    };
    for (int i = 0; i < 2; ++i) {
        Shot r = rifle, h = heavy;
        r.seed += static_cast<std::uint32_t>(i);
        r.bodyFrom *= 1.0 + 0.06 * i;
        h.seed += static_cast<std::uint32_t>(i);
        h.bodyFrom *= 1.0 - 0.05 * i;
        const std::string take = "_" + std::to_string(i + 1);
        add("Rifle" + take, RenderShot(r));
        add("HeavyRifle" + take, RenderShot(h));
        add("Hit" + take, RenderHit(31 + static_cast<std::uint32_t>(i), i ? 1400.0 : 950.0, i ? 150.0 : 125.0));
        add("Footstep" + take, RenderStep(41 + static_cast<std::uint32_t>(i), i ? 850.0 : 1050.0));
        add("ZombieDeath" + take, RenderZombieDeath(51 + static_cast<std::uint32_t>(i), i ? 105.0 : 130.0, i ? 560.0 : 650.0));
    }
    add("Claw", RenderClaw());
    add("BossSlam", RenderBossSlam());
    add("BossDeath", RenderBossDeath());
    add("WallBreak", RenderWallBreak());
    add("WallBonus", RenderWallBonus());
    add("GateKnock", RenderKnock());
    add("GateOpen", RenderGateOpen());
    add("Take", RenderTake());
    add("Click", RenderClick());
    add("Coin", RenderCoin());
    add("Buy", RenderBuy());
    add("Merge", RenderMerge());
    add("Win", RenderWin());
    add("Lose", RenderLose());
    return out;
}

}  // namespace sfx
