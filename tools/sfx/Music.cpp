#include "tools/sfx/Music.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "tools/sfx/Mix.h"

// Sections: notation · instruments · arrangement · the loop · the songs.

namespace sfx {

namespace {

constexpr double kRate = kMusicRate;
constexpr int kRest = -1000;

// --- notation -----------------------------------------------------------------------
// A bar is a chord name ("C", "F#m"), a lead line of eight eighth notes
// ("E5 - G5 . ...": a note, "-" holds the one before, "." rests) and the name
// of its drum groove. A groove is three rows of sixteen sixteenths: kick
// ("x"), snare ("x", "g" a ghost note) and hi-hat ("x" closed, "o" open).

struct Bar {
    const char* chord;
    const char* lead;
    const char* groove;
};

struct Groove {
    const char* name;
    const char* kick;
    const char* snare;
    const char* hat;
    bool crash;  // a cymbal on the downbeat, to mark a new section
};

struct Song {
    std::string name;
    double bpm;
    std::vector<Bar> bars;    // one loop: the last leads back into the first
    std::vector<Groove> grooves;
    int bass[8];              // offsets from the chord's root per eighth, or kRest
    double leadWidth;         // pulse width of the lead
    double leadPan, arpPan;
    std::uint32_t seed;
};

int PitchClass(char letter) {
    static const int kClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return kClass[letter - 'A'];
}

// "F#5" -> MIDI note 78 (C4 = 60).
int ParseNote(const std::string& token) {
    int pc = PitchClass(token[0]);
    std::size_t at = 1;
    if (token[at] == '#') ++pc, ++at;
    else if (token[at] == 'b') --pc, ++at;
    return 12 * (std::stoi(token.substr(at)) + 1) + pc;
}

struct Chord {
    int root;   // in the bass octave, C2 (36) to B2 (47)
    bool minor;
    int Tone(int degree) const {  // 0 root, 1 third, 2 fifth, 3 octave
        static const int kMajor[] = {0, 4, 7, 12}, kMinor[] = {0, 3, 7, 12};
        return root + (minor ? kMinor : kMajor)[degree];
    }
};

Chord ParseChord(const char* name) {
    int pc = PitchClass(name[0]);
    if (name[1] == '#') ++pc;
    if (name[1] == 'b') --pc;
    return {36 + (pc + 12) % 12, std::strchr(name, 'm') != nullptr};
}

struct Note {
    double start, length;
    int pitch;
};

// The lead line of every bar as notes, holds merged into the note before.
std::vector<Note> LeadNotes(const Song& song, double eighth) {
    std::vector<Note> notes;
    bool holding = false;
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        std::istringstream tokens(song.bars[b].lead);
        std::string token;
        for (int step = 0; tokens >> token; ++step) {
            const double at = (static_cast<double>(b) * 8 + step) * eighth;
            if (token == "-") {
                if (holding) notes.back().length += eighth;
            } else if (token == ".") {
                holding = false;
            } else {
                notes.push_back({at, eighth, ParseNote(token)});
                holding = true;
            }
        }
    }
    return notes;
}

// --- instruments -----------------------------------------------------------------------

struct Envelope {
    double attack, decay, sustain, release;
    // Level at t seconds into a note held for `length` seconds.
    double At(double t, double length) const {
        auto held = [&](double u) { return u < attack ? u / attack : sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay); };
        if (t < length) return held(t);
        return held(length) * std::exp(-(t - length) / release);
    }
    double Tail() const { return 6.0 * release; }
};

// Adds one note of `voice(t, hz)` under `env` into `out`.
template <class Voice>
void AddNote(Samples& out, const Note& n, const Envelope& env, double gain, Voice&& voice) {
    const auto from = static_cast<std::size_t>(n.start * kRate + 0.5);
    const auto count = static_cast<std::size_t>((n.length + env.Tail()) * kRate);
    const double hz = NoteHz(n.pitch);
    for (std::size_t i = 0; i < count && from + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[from + i] += gain * env.At(t, n.length) * voice(t, hz);
    }
}

// The lead: a pulse with a slightly detuned twin for body and a vibrato
// that comes in as a long note settles.
void PlayLead(Samples& out, const Note& n, double width) {
    Osc a(kRate), b(kRate), lfo(kRate);
    AddNote(out, n, {0.006, 0.12, 0.65, 0.06}, 0.3, [&](double t, double hz) {
        const double bend = std::pow(2.0, 0.25 / 12.0 * lfo.Sine(5.5) * std::clamp((t - 0.18) / 0.2, 0.0, 1.0));
        return 0.6 * a.Square(hz * bend, width) + 0.4 * b.Square(hz * bend * 1.004, width);
    });
}

// The bass: a triangle for weight with a low-passed square for edge, plucked.
void PlayBass(Samples& out, const Note& n) {
    Osc tri(kRate), sq(kRate);
    OnePole soft(kRate);
    AddNote(out, n, {0.003, 0.15, 0.5, 0.03}, 0.42, [&](double, double hz) {
        return tri.Triangle(hz) + 0.6 * soft.LowPass(sq.Square(hz, 0.5), 1400.0);
    });
}

// The arpeggio: a thin pulse, short and quiet, chord tones in sixteenths.
void PlayArp(Samples& out, const Note& n) {
    Osc osc(kRate);
    AddNote(out, n, {0.002, 0.05, 0.2, 0.03}, 0.11, [&](double, double hz) { return osc.Square(hz, 0.125); });
}

struct Drums {
    Samples& out;
    Noise& noise;

    void Kick(double at, double gain) {
        Osc body(kRate);
        Add(at, 0.35, [&](double t) {
            const double click = t < 0.002 ? 0.4 * noise.Next() : 0.0;
            return gain * (body.Sine(Glide(t, 150.0, 48.0, 0.03)) * AttackDecay(t, 0.001, 0.15) + click);
        });
    }
    void Snare(double at, double gain) {
        Biquad band(kRate);
        band.SetBandPass(1800.0, 0.8);
        Osc tone(kRate);
        Add(at, 0.3, [&](double t) {
            return gain * (1.6 * band.Process(noise.Next()) * AttackDecay(t, 0.001, 0.08) +
                           0.5 * tone.Triangle(185.0) * AttackDecay(t, 0.001, 0.045));
        });
    }
    void Hat(double at, double gain, double decay) {
        Biquad high(kRate);
        high.SetHighPass(6500.0, 0.7);
        Add(at, decay * 6.0, [&](double t) { return gain * high.Process(noise.Next()) * AttackDecay(t, 0.0005, decay); });
    }
    void Crash(double at) {
        Biquad high(kRate);
        high.SetHighPass(4000.0, 0.7);
        Add(at, 1.6, [&](double t) { return 0.16 * high.Process(noise.Next()) * AttackDecay(t, 0.002, 0.45); });
    }

    template <class F>
    void Add(double at, double seconds, F&& f) {
        const auto from = static_cast<std::size_t>(at * kRate + 0.5);
        const auto n = static_cast<std::size_t>(seconds * kRate);
        for (std::size_t i = 0; i < n && from + i < out.size(); ++i) out[from + i] += f(static_cast<double>(i) / kRate);
    }
};

// --- arrangement -------------------------------------------------------------------------

struct Stereo {
    Samples left, right;
    explicit Stereo(std::size_t n) : left(n, 0.0), right(n, 0.0) {}
    // Constant-power pan, -1 left to +1 right.
    void Add(const Samples& mono, double pan, double gain) {
        const double angle = (pan + 1.0) * kPi / 4.0;
        for (std::size_t i = 0; i < mono.size(); ++i) {
            left[i] += mono[i] * gain * std::cos(angle);
            right[i] += mono[i] * gain * std::sin(angle);
        }
    }
};

// A ping-pong echo of `mono` a dotted eighth late, first on the left: room
// and width for the lead without a reverb's wash.
void AddEcho(Stereo& mix, const Samples& mono, double delaySeconds, double feedback, double gain) {
    const auto d = static_cast<std::size_t>(delaySeconds * kRate + 0.5);
    Samples wetL(mono.size(), 0.0), wetR(mono.size(), 0.0);
    OnePole darkL(kRate), darkR(kRate);
    for (std::size_t i = d; i < mono.size(); ++i) {
        wetL[i] = darkL.LowPass(mono[i - d] + feedback * wetR[i - d], 3500.0);
        wetR[i] = darkR.LowPass(feedback * wetL[i - d], 3500.0);
    }
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mix.left[i] += gain * wetL[i];
        mix.right[i] += gain * wetR[i];
    }
}

const Groove& FindGroove(const Song& song, const char* name) {
    for (const Groove& g : song.grooves)
        if (std::strcmp(g.name, name) == 0) return g;
    return song.grooves.front();
}

void PlayDrums(const Song& song, double sixteenth, Drums& drums) {
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Groove& g = FindGroove(song, song.bars[b].groove);
        const double bar = static_cast<double>(b) * 16 * sixteenth;
        if (g.crash) drums.Crash(bar);
        for (int s = 0; s < 16; ++s) {
            const double at = bar + s * sixteenth;
            if (g.kick[s] == 'x') drums.Kick(at, 0.6);
            if (g.snare[s] == 'x') drums.Snare(at, 0.32);
            if (g.snare[s] == 'g') drums.Snare(at, 0.1);
            if (g.hat[s] == 'x') drums.Hat(at, s % 4 == 0 ? 0.11 : 0.07, 0.022);
            if (g.hat[s] == 'o') drums.Hat(at, 0.09, 0.09);
        }
    }
}

// The bass follows the song's pattern on each chord's root.
void PlayBassLine(const Song& song, double eighth, Samples& out) {
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Chord chord = ParseChord(song.bars[b].chord);
        const double bar = static_cast<double>(b) * 8 * eighth;
        for (int s = 0; s < 8; ++s)
            if (song.bass[s] != kRest) PlayBass(out, {bar + s * eighth, 0.8 * eighth, chord.root + song.bass[s]});
    }
}

// Chord tones climbing in sixteenths two octaves above the bass.
void PlayArpeggio(const Song& song, double sixteenth, Samples& out) {
    static const int kOrder[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Chord chord = ParseChord(song.bars[b].chord);
        const double bar = static_cast<double>(b) * 16 * sixteenth;
        for (int s = 0; s < 16; ++s) PlayArp(out, {bar + s * sixteenth, 0.7 * sixteenth, chord.Tone(kOrder[s % 8]) + 24});
    }
}

// --- the loop ------------------------------------------------------------------------------
// A track is one loop: played over and over, its last bar runs into its
// first. The notes are written on a timeline longer than the loop, and what
// rings past the loop's end is folded back onto its start, so the start
// holds the tails of the last bar exactly as a repeat would. What has state
// (the echo, the high-pass) runs twice round the loop and keeps the second
// turn, so it is already settled where the loop begins.

constexpr double kRingOut = 2.0;  // seconds every note, hit and echo has died out in

void Fold(Samples& s, std::size_t loop) {
    for (std::size_t i = loop; i < s.size(); ++i) s[i % loop] += s[i];
    s.resize(loop);
}

Samples Twice(const Samples& s) {
    Samples out(s);
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

Samples SecondHalf(const Samples& s) { return Samples(s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end()); }

// The lead's echo, as it rings in a loop that has gone round once already.
void AddLoopedEcho(Stereo& mix, const Samples& lead, double delaySeconds) {
    Stereo twice(2 * lead.size());
    AddEcho(twice, Twice(lead), delaySeconds, 0.35, 0.3);
    const Samples left = SecondHalf(twice.left), right = SecondHalf(twice.right);
    for (std::size_t i = 0; i < lead.size(); ++i) {
        mix.left[i] += left[i];
        mix.right[i] += right[i];
    }
}

Samples Interleave(const Stereo& mix) {
    Samples out(mix.left.size() * 2);
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        out[2 * i] = mix.left[i];
        out[2 * i + 1] = mix.right[i];
    }
    return out;
}

// The 20 Hz high-pass every clip gets, settled round the loop: the lead's
// and the arpeggio's narrow pulses are lopsided and carry DC.
Samples LoopWithoutDc(const Samples& interleaved) {
    Samples twice = Twice(interleaved);
    for (std::size_t c = 0; c < 2; ++c) RemoveDc(twice, 2, c, kRate);
    return SecondHalf(twice);
}

// The loop, then its own first kLoopTailSeconds fading out: the music
// manager changes track that long before the clip's end, so the change
// falls on the loop's end; what the device still plays of the tail is the
// loop going on, and a source that runs out ends on silence.
Samples WithTail(Samples loop) {
    const auto tail = static_cast<std::size_t>(kLoopTailSeconds * kRate + 0.5);
    for (std::size_t i = 0; i < tail; ++i) {
        const double g = 1.0 - static_cast<double>(i) / static_cast<double>(tail - 1);
        loop.push_back(loop[2 * i] * g);
        loop.push_back(loop[2 * i + 1] * g);
    }
    return loop;
}

Track Arrange(const Song& song) {
    const double beat = 60.0 / song.bpm, eighth = beat / 2, sixteenth = beat / 4;
    const auto loop = static_cast<std::size_t>(static_cast<double>(song.bars.size()) * 4 * beat * kRate + 0.5);
    const std::size_t frames = loop + static_cast<std::size_t>(kRingOut * kRate);

    Samples lead(frames, 0.0), bass(frames, 0.0), arp(frames, 0.0), drums(frames, 0.0);
    for (const Note& n : LeadNotes(song, eighth)) PlayLead(lead, n, song.leadWidth);
    PlayBassLine(song, eighth, bass);
    PlayArpeggio(song, sixteenth, arp);
    Noise noise(song.seed);
    Drums kit{drums, noise};
    PlayDrums(song, sixteenth, kit);
    for (Samples* part : {&lead, &bass, &arp, &drums}) Fold(*part, loop);

    Stereo mix(loop);
    mix.Add(lead, song.leadPan, 1.0);
    AddLoopedEcho(mix, lead, 3 * sixteenth);
    mix.Add(bass, 0.0, 1.0);
    mix.Add(arp, song.arpPan, 1.0);
    mix.Add(drums, 0.0, 1.0);
    for (Samples* side : {&mix.left, &mix.right})
        for (double& v : *side) v = Saturate(v, 1.2);

    // One gain for both sides, so the stereo image stays as mixed.
    Samples both = LoopWithoutDc(Interleave(mix));
    SetLoudness(both, 2, kRate, TargetLufs(Role::Music));
    return {song.name, WithTail(std::move(both)), loop};
}

// --- the songs -------------------------------------------------------------------------------

std::vector<Groove> Grooves() {
    return {
        {"beat", "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.xo", false},
        {"drive", "x...x...x...x...", "....x.......x..g", "x.o.x.o.x.o.x.o.", false},
        {"lift", "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.xo", true},
        {"fill", "x.......x.x.....", "....x...x.x.xxxx", "x.x.x.x.x.x.....", false},
    };
}

// Both songs run at 140 BPM and each loops on itself, so the music keeps
// its beat through a change of track: "Forward" ends on G, the dominant of
// its C and the tonic of "Rally", which ends on D and comes back to G.

// "Forward": C major, a bouncing octave bass and a lead that climbs through
// I-V-vi-IV; A B A, 24 bars, 41 s.
Song Forward() {
    Song s{"Forward", 140.0, {}, Grooves(), {0, 12, 0, 12, 0, 12, 0, 12}, 0.25, 0.2, -0.35, 1401};
    const std::vector<Bar> a = {
        {"C", "E5 - G5 - C6 - G5 E5", "lift"}, {"G", "D5 - G5 - B5 - A5 G5", "beat"},
        {"Am", "C5 - E5 - A5 - G5 E5", "beat"}, {"F", "F5 - - - A5 - G5 F5", "beat"},
        {"C", "E5 - G5 - C6 - D6 E6", "beat"}, {"G", "D6 - B5 - G5 - A5 B5", "beat"},
        {"F", "C6 - A5 - F5 - A5 -", "beat"}, {"G", "G5 - - - B4 - D5 -", "fill"},
    };
    const std::vector<Bar> b = {
        {"Am", "A5 - - - C6 - B5 A5", "lift"}, {"F", "A5 - G5 - F5 - C5 -", "beat"},
        {"C", "G5 - E5 - G5 - C6 -", "beat"}, {"G", "B5 - - - A5 G5 A5 B5", "beat"},
        {"Am", "C6 - - - E6 - D6 C6", "beat"}, {"F", "A5 - - - C6 - A5 F5", "beat"},
        {"G", "G5 - A5 - B5 - D6 -", "beat"}, {"G", "D6 - - - - - . .", "fill"},
    };
    for (const auto* section : {&a, &b, &a}) s.bars.insert(s.bars.end(), section->begin(), section->end());
    return s;
}

// "Rally": G major, four on the floor with off-beat hats and a syncopated
// bass under a rounder, wider lead; A B A, 24 bars, 41 s.
Song Rally() {
    Song s{"Rally", 140.0, {}, Grooves(), {0, kRest, 0, 12, kRest, 0, 7, 12}, 0.5, -0.15, 0.4, 1242};
    const std::vector<Bar> a = {
        {"G", "G5 - - D5 G5 - A5 B5", "lift"}, {"D", "A5 - - F#5 A5 - B5 A5", "drive"},
        {"Em", "G5 - - E5 G5 - B5 G5", "drive"}, {"C", "E5 - - - G5 - E5 D5", "drive"},
        {"G", "D5 - G5 - B5 - D6 -", "drive"}, {"D", "C6 - B5 - A5 - F#5 -", "drive"},
        {"C", "E5 - G5 - C6 - B5 A5", "drive"}, {"D", "A5 - - - - - F#5 -", "fill"},
    };
    const std::vector<Bar> b = {
        {"Em", "B5 - - - G5 - B5 -", "lift"}, {"C", "C6 - - - G5 - E5 -", "drive"},
        {"G", "D6 - - - B5 - G5 -", "drive"}, {"D", "A5 - B5 - C6 - D6 -", "drive"},
        {"Em", "E6 - - - D6 - B5 -", "drive"}, {"C", "C6 - - - E5 - G5 -", "drive"},
        {"Am", "A5 - C6 - E6 - C6 -", "drive"}, {"D", "D6 - - - C6 - A5 F#5", "fill"},
    };
    for (const auto* section : {&a, &b, &a}) s.bars.insert(s.bars.end(), section->begin(), section->end());
    return s;
}

}  // namespace

std::vector<Track> RenderMusic() { return {Arrange(Forward()), Arrange(Rally())}; }

}  // namespace sfx
