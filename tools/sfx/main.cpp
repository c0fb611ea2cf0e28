// harrowmere_sfx: renders every sound effect and music track of the game,
// or checks the files already made against the mix.
//
//   harrowmere_sfx CONTENT_FOLDER           render into CONTENT_FOLDER/{sounds,music}
//   harrowmere_sfx --check CONTENT_FOLDER   measure the files there
//
// Both print the mix table (tools/sfx/Mix.h) and fail on a file that breaks
// the mix; rendering writes no file that does. The output is a pure
// function of this program: the same bytes every run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/ClipFiles.h"
#include "tools/sfx/Effects.h"
#include "tools/sfx/Files.h"
#include "tools/sfx/Mix.h"
#include "tools/sfx/Music.h"

namespace {

// Prints the file's row and what is wrong with it; true when nothing is.
bool Report(const sfx::Checked& c) {
    std::puts(sfx::TableRow(c).c_str());
    const std::vector<std::string> problems = sfx::Problems(c);
    for (const std::string& p : problems) std::fprintf(stderr, "harrowmere_sfx: %s: %s\n", c.name.c_str(), p.c_str());
    return problems.empty();
}

bool Write(const std::string& path, const sfx::Bytes& bytes) {
    std::string error = bytes.empty() ? "the encoder refused " + path : "";
    if (error.empty() && sfx::WriteFile(path, bytes, error)) return true;
    std::fprintf(stderr, "harrowmere_sfx: %s\n", error.c_str());
    return false;
}

bool RenderEffects(const std::string& folder) {
    bool ok = true;
    for (const sfx::Effect& e : sfx::RenderEffects()) {
        const std::vector<std::int16_t> pcm = sfx::ToPcm16(e.samples);
        sfx::Samples stored(pcm.size());  // measured as the file will hold it
        std::transform(pcm.begin(), pcm.end(), stored.begin(), [](std::int16_t v) { return v / 32767.0; });
        if (!Report(sfx::Measure(e.name, stored, 1, sfx::kEffectRate))) {
            ok = false;
            continue;
        }
        ok = Write(folder + "/" + e.name + ".wav", sfx::EncodeWav(pcm, 1, sfx::kEffectRate)) && ok;
    }
    return ok;
}

bool RenderMusic(const std::string& folder) {
    bool ok = true;
    int serial = 1;
    for (const sfx::Track& track : sfx::RenderMusic()) {
        const int thisSerial = serial++;
        if (!Report(sfx::Measure(track.name, track.samples, 2, sfx::kMusicRate, track.loopFrames))) {
            ok = false;
            continue;
        }
        ok = Write(folder + "/" + track.name + ".ogg", sfx::EncodeOgg(track.samples, 2, sfx::kMusicRate, sfx::kMusicQuality, thisSerial)) && ok;
    }
    return ok;
}

// Every .wav of sounds/ and .ogg of music/, decoded as the game decodes them.
bool CheckFolder(const std::filesystem::path& folder, const char* extension, bool music) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    bool ok = !files.empty();
    if (!ok) std::fprintf(stderr, "harrowmere_sfx: no %s files in %s\n", extension, folder.string().c_str());
    for (const std::filesystem::path& path : files) {
        std::string error;
        const auto clip = engine::LoadClip(path.string(), &error);
        if (!clip) {
            std::fprintf(stderr, "harrowmere_sfx: %s\n", error.c_str());
            ok = false;
            continue;
        }
        const sfx::Samples samples(clip->data().begin(), clip->data().end());
        const auto tail = static_cast<std::size_t>(sfx::kLoopTailSeconds * clip->frequency() + 0.5);
        const std::size_t loop = music && clip->samples() > tail ? clip->samples() - tail : 0;
        ok = Report(sfx::Measure(clip->name(), samples, clip->channels(), clip->frequency(), music ? std::max<std::size_t>(loop, 1) : 0)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: harrowmere_sfx [--check] CONTENT_FOLDER\n");
        return 2;
    }
    const std::string content = argv[argc - 1];
    std::puts(sfx::TableHeader().c_str());
    bool ok = true;
    if (check) {
        ok = CheckFolder(content + "/sounds", ".wav", false);
        ok = CheckFolder(content + "/music", ".ogg", true) && ok;
    } else {
        ok = RenderEffects(content + "/sounds");
        ok = RenderMusic(content + "/music") && ok;
    }
    return ok ? 0 : 1;
}
