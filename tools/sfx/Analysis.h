#pragma once
// Figures that stand in for listening: how loud a clip is heard, how loud
// on a phone's small speaker, its peak and DC, where its energy sits in the
// spectrum, and how a loop's end meets its start.
#include <cstddef>
#include <string>

#include "tools/sfx/Dsp.h"

namespace sfx {

// A phone's speaker gives little under this; the "phone" loudness is
// measured through a high-pass here.
inline constexpr double kPhoneSpeakerHz = 200.0;

struct Figures {
    double seconds = 0;
    double peakDb = -120;     // dBFS of the largest sample
    double lufs = -120;       // integrated loudness (IntegratedLoudness)
    double phoneLufs = -120;  // the same through a 200 Hz high-pass
    double dc = 0;            // the largest mean of a channel
    double first = 0, last = 0;  // the largest |sample| of the first and of the last frame
    double centroidHz = 0;    // centre of mass of the power spectrum
    double low = 0;           // the share of the power under kPhoneSpeakerHz
};

// `interleaved` with `channels` per frame; the spectrum is of the channels' mean.
Figures Analyse(const Samples& interleaved, int channels, double rate);

// Integrated loudness in LUFS, the broadcast measure (ITU-R BS.1770): each
// channel through the K-weighting (a +4 dB shelf above 1.5 kHz, a high-pass
// under 40 Hz, as the ear weighs a sound), mean power over 400 ms blocks a
// quarter apart, blocks under -70 LUFS and then those 10 LU under the mean
// left out. A clip shorter than a block counts as one block, its energy
// spread over 400 ms (the ear sums a short sound's energy much the same way).
// A mono clip counts on both sides, as the game's mixer plays it. With
// `speakerHz` the signal first goes through a high-pass there.
double IntegratedLoudness(const Samples& interleaved, int channels, double rate, double speakerHz = 0.0);

// How a loop's end meets its start, over its first `loopFrames` frames.
struct Join {
    double levelStepDb = 0;  // RMS of the 400 ms after the join over the 400 ms before
    double step = 0;         // the largest sample step across the join
    double usualStep = 0;    // the step that 99.9 % of the loop's own steps stay under
};
Join LoopJoin(const Samples& interleaved, int channels, double rate, std::size_t loopFrames);

}  // namespace sfx
