// The sound tool's measures and the mix's checks, on small made-up clips.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/sfx/Mix.h"

namespace sfx {
namespace {

// `seconds` of a sine at `db` dBFS on every channel.
Samples Sine(double hz, double db, double seconds, double rate, int channels) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    Samples s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                DbToGain(db) * std::sin(kTwoPi * hz * static_cast<double>(i) / rate);
    return s;
}

TEST(SfxLoudness, MatchesTheBroadcastReferenceAtEitherRateAndCountsMonoOnBothSides) {
    // BS.1770: a 0 dBFS 1 kHz sine on one channel reads -3.01 LUFS, so
    // -20 dBFS on both channels (or mono, played on both) reads -20.0.
    struct Case {
        const char* what;
        Samples s;
        int channels;
        double rate;
        double lufs;
    };
    Samples thenSilence = Sine(1000.0, -20.0, 2.0, 48000.0, 2);
    thenSilence.resize(thenSilence.size() * 5, 0.0);
    const Case cases[] = {
        {"stereo, 48 kHz", Sine(1000.0, -20.0, 2.0, 48000.0, 2), 2, 48000.0, -20.0},
        {"mono, 22.05 kHz", Sine(1000.0, -20.0, 2.0, 22050.0, 1), 1, 22050.0, -20.0},
        // The silence is gated out; the three blocks the tone part fills are not.
        {"then 8 s of silence", thenSilence, 2, 48000.0, -20.34},
        {"shorter than a block: its energy over 400 ms", Sine(1000.0, -20.0, 0.1, 22050.0, 1), 1, 22050.0, -26.0},
        {"the shelf weighs 10 kHz 3.3 dB over 1 kHz", Sine(10000.0, -20.0, 2.0, 48000.0, 2), 2, 48000.0, -16.65},
    };
    for (const Case& c : cases) EXPECT_NEAR(IntegratedLoudness(c.s, c.channels, c.rate), c.lufs, 0.05) << c.what;
    // A phone's speaker loses the bass: 60 Hz drops far, 1 kHz stays.
    const Samples low = Sine(60.0, -20.0, 2.0, 22050.0, 1), mid = Sine(1000.0, -20.0, 2.0, 22050.0, 1);
    EXPECT_LT(IntegratedLoudness(low, 1, 22050.0, kPhoneSpeakerHz), IntegratedLoudness(low, 1, 22050.0) - 10.0);
    EXPECT_NEAR(IntegratedLoudness(mid, 1, 22050.0, kPhoneSpeakerHz), IntegratedLoudness(mid, 1, 22050.0), 0.3);
}

// A clip the mix takes: a 0.3 s tone faded in and out, at the combat target.
Samples GoodEffect() {
    Samples s = Sine(800.0, -20.0, 0.3, 22050.0, 1);
    Finish(s, 22050.0);
    SetLoudness(s, 1, 22050.0, TargetLufs(Role::Combat));
    return s;
}

TEST(SfxMix, AnEffectThatBreaksTheMixIsNamedForWhatItBreaks) {
    struct Case {
        const char* what;
        const char* name;
        void (*spoil)(Samples&);
        const char* problem;  // the start of the one problem expected; nullptr: none
    };
    const Case cases[] = {
        {"as made", "Rifle_1", [](Samples&) {}, nullptr},
        {"2 dB over its role", "Rifle_1", [](Samples& s) { for (double& v : s) v *= DbToGain(2.0); }, "loudness"},
        {"in another role's place", "Coin", [](Samples&) {}, "loudness"},
        {"a spike over -3 dBFS", "Rifle_1", [](Samples& s) { s[s.size() / 2] = 0.9; }, "peak"},
        {"an offset", "Rifle_1", [](Samples& s) { for (std::size_t i = 1; i + 1 < s.size(); ++i) s[i] += 0.003; }, "DC"},
        {"cut off at the end", "Rifle_1", [](Samples& s) { s.back() = 0.01; }, "last sample"},
        {"starting on a step", "Rifle_1", [](Samples& s) { s.front() = 0.01; }, "first sample"},
        {"a name the mix does not know", "Kazoo", [](Samples&) {}, "has no role"},
    };
    for (const Case& c : cases) {
        Samples s = GoodEffect();
        c.spoil(s);
        const std::vector<std::string> problems = Problems(Measure(c.name, s, 1, 22050.0));
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems.front());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems.front().rfind(c.problem, 0), 0u) << c.what << ": " << problems.front();
    }
}

TEST(SfxMix, AMusicLoopMustMeetItsStartInLevelAndWithoutAJump) {
    constexpr double kRate = 22050.0;
    // 2 s of 441 Hz: a whole number of cycles, so its end runs into its start.
    auto loop = [](double hz) {
        Samples s = Sine(hz, -20.0, 2.0, kRate, 2);
        SetLoudness(s, 2, kRate, TargetLufs(Role::Music));
        return s;
    };
    auto problems = [](const Samples& s) {
        std::string all;
        for (const std::string& p : Problems(Measure("Forward", s, 2, kRate, s.size() / 2))) all += p + "; ";
        return all;
    };
    EXPECT_EQ(problems(loop(441.0)), "");

    // 440.1 Hz ends part way through a cycle: the join jumps.
    EXPECT_NE(problems(loop(440.1)).find("the loop jumps"), std::string::npos) << problems(loop(440.1));

    // A song whose second half has died away to -20 dB before it starts again.
    Samples ending = loop(441.0);
    for (std::size_t i = ending.size() / 2; i < ending.size(); ++i) ending[i] *= 0.1;
    EXPECT_NE(problems(ending).find("level jumps"), std::string::npos) << problems(ending);
}

}  // namespace
}  // namespace sfx
