#pragma once
// The game's music: chiptune loops written as notes (a lead, a bass, an
// arpeggio and drums), rendered to stereo. Each track is one loop whose last
// bar leads back into its first, the join continuous, followed by
// kLoopTailSeconds of the loop going on, fading out: the music manager
// changes track that long before a clip's end, so its change falls on the
// loop's end, a bar line, and the music never stops.
#include <string>
#include <vector>

#include "tools/sfx/Dsp.h"

namespace sfx {

// 22.05 kHz stereo; Vorbis at quality 0.2 keeps a 45 s track near 200 kB.
inline constexpr int kMusicRate = 22050;
inline constexpr float kMusicQuality = 0.2f;
// The music manager's change of track before a clip's end (kit/feedback/MusicManager.cpp).
inline constexpr double kLoopTailSeconds = 0.1;

struct Track {
    std::string name;  // the file's stem: the clip resource "Music/<name>"
    Samples samples;   // interleaved stereo, finished: the loop, then its tail
    std::size_t loopFrames = 0;
};

std::vector<Track> RenderMusic();

}  // namespace sfx
