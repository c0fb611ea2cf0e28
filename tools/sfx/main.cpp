// harrowmere_sfx: renders every sound effect and music track of the game.
//
//   harrowmere_sfx CONTENT_FOLDER
//
// writes CONTENT_FOLDER/sounds/<name>.wav and CONTENT_FOLDER/music/<name>.ogg
// and prints, for each file, the figures that stand in for listening.
// The output is a pure function of this program: the same bytes every run.
#include <cstdio>
#include <string>

#include "tools/sfx/Analysis.h"
#include "tools/sfx/Effects.h"
#include "tools/sfx/Files.h"
#include "tools/sfx/Music.h"

namespace {

bool WriteEffects(const std::string& folder) {
    std::puts(sfx::FiguresHeader().c_str());
    for (const sfx::Effect& e : sfx::RenderEffects()) {
        std::string error;
        if (!sfx::WriteFile(folder + "/" + e.name + ".wav", sfx::EncodeWav(sfx::ToPcm16(e.samples), 1, sfx::kEffectRate), error)) {
            std::fprintf(stderr, "harrowmere_sfx: %s\n", error.c_str());
            return false;
        }
        std::puts(sfx::FiguresRow(e.name, sfx::Analyse(e.samples, 1, sfx::kEffectRate)).c_str());
    }
    return true;
}

bool WriteMusic(const std::string& folder) {
    int serial = 1;
    for (const sfx::Track& track : sfx::RenderMusic()) {
        const sfx::Bytes ogg = sfx::EncodeOgg(track.samples, 2, sfx::kMusicRate, sfx::kMusicQuality, serial++);
        std::string error;
        if (ogg.empty()) error = "the Vorbis encoder refused " + track.name;
        if (!error.empty() || !sfx::WriteFile(folder + "/" + track.name + ".ogg", ogg, error)) {
            std::fprintf(stderr, "harrowmere_sfx: %s\n", error.c_str());
            return false;
        }
        std::printf("%s  %zu bytes\n", sfx::FiguresRow(track.name, sfx::Analyse(track.samples, 2, sfx::kMusicRate)).c_str(), ogg.size());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: harrowmere_sfx CONTENT_FOLDER\n");
        return 2;
    }
    const std::string content = argv[1];
    return WriteEffects(content + "/sounds") && WriteMusic(content + "/music") ? 0 : 1;
}
