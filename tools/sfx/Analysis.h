#pragma once
// Figures that stand in for listening: how loud, how long, where the energy
// sits in the spectrum, and whether the end is quiet enough not to click.
#include <string>

#include "tools/sfx/Dsp.h"

namespace sfx {

struct Figures {
    double seconds = 0;
    double peakDb = -120;  // dBFS of the largest sample
    double rmsDb = -120;   // dBFS over the whole clip
    double loudestDb = -120;  // RMS of the loudest 50 ms window
    double centroidHz = 0;    // centre of mass of the power spectrum
    double low = 0, mid = 0, high = 0;  // power shares below 250 Hz, 250-2000 Hz, above 2 kHz
    double endDb = -120;  // largest sample of the last 5 ms: a loud end clicks when it stops
};

// `interleaved` with `channels` per frame; the spectrum is of the channels' mean.
Figures Analyse(const Samples& interleaved, int channels, double rate);

std::string FiguresHeader();
std::string FiguresRow(const std::string& name, const Figures& f);

}  // namespace sfx
