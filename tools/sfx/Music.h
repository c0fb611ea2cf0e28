#pragma once
// The game's music: chiptune loops written as notes (a lead, a bass, an
// arpeggio and drums), rendered to stereo. Each track starts on its first
// downbeat and ends on the tonic ringing out to silence, so the music
// manager's change of track 0.1 s before the end never cuts a note.
#include <string>
#include <vector>

#include "tools/sfx/Dsp.h"

namespace sfx {

// 22.05 kHz stereo; Vorbis at quality 0.2 keeps a 45 s track near 200 kB.
inline constexpr int kMusicRate = 22050;
inline constexpr float kMusicQuality = 0.2f;

struct Track {
    std::string name;  // the file's stem: the clip resource "Music/<name>"
    Samples samples;   // interleaved stereo, finished
};

std::vector<Track> RenderMusic();

}  // namespace sfx
