/*
 * Turns the embedded sound files into named clip resources and looks them up again by name.
 * RegisterSounds derives each name from the file's path, decodes the bytes and stores the clip in
 * the engine's resource table. The lookups and the screens' bank read only that table, so
 * registration has to come before them for the embedded clips to be found.
 */
#include "content/Sounds.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/audio/Ogg.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace harrowmere_embedded {
// content/sounds/*.wav and content/music/*.ogg, by path below content/.
std::vector<std::pair<std::string_view, std::string_view>> sound_files();
}  // namespace harrowmere_embedded

namespace Harrowmere::Content {

using engine::AudioClip;

namespace {

// The extension alone picks the decoder, and whatever is not exactly ".ogg" goes to the WAV
// decoder. The caller takes a null result as failure and logs `error`.
std::shared_ptr<AudioClip> Decode(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::string name = path.stem().string();
    if (path.extension() == ".ogg") return engine::DeferOgg({data, data + bytes.size()}, std::move(name), error);
    return engine::DecodeWav({data, bytes.size()}, std::move(name), error);
}

// The entry keeps its id and priority even when the clip is not registered.
Oskvane::GameKit::SoundContainer::Sound BankEntry(const char* id, std::string_view clip, int priority) {
    Oskvane::GameKit::SoundContainer::Sound s;
    s.id = id;
    s.priority = priority;
    if (engine::AudioClipPtr c = Clip(clip)) s.clips = {std::move(c)};
    return s;
}

}  // namespace

int RegisterSounds() {
    int registered = 0;
    for (const auto& [file, bytes] : harrowmere_embedded::sound_files()) {
        const std::filesystem::path path(file);
        // "music/Rally.ogg" becomes "Music/Rally"; a file with any other parent folder goes under
        // "Sounds".
        const std::string folder = path.parent_path() == "music" ? Sounds::kMusicFolder : Sounds::kSoundFolder;
        const std::string name = folder + "/" + path.stem().string();
        // A name already present counts without a second decode, so calling again is cheap.
        if (engine::Resources::Load<AudioClip>(name)) {
            ++registered;
            continue;
        }
        std::string error;
        std::shared_ptr<AudioClip> clip = Decode(path, bytes, &error);
        if (!clip) {
            engine::Log::Warning("Sound '" + std::string(file) + "' skipped: " + error);
            continue;
        }
        engine::Resources::Register<AudioClip>(name, std::move(clip));
        ++registered;
    }
    return registered;
}

engine::AudioClipPtr Clip(std::string_view name) { return engine::Resources::Load<AudioClip>(name); }

// Keeps the order of `names`, but a missing clip shifts the later ones forward, so indexes need
// not match the input.
std::vector<engine::AudioClipPtr> Clips(std::span<const std::string_view> names) {
    std::vector<engine::AudioClipPtr> out;
    for (const std::string_view name : names)
        if (engine::AudioClipPtr c = Clip(name)) out.push_back(std::move(c));
    return out;
}

std::vector<Oskvane::GameKit::SoundContainer::Sound> ScreenSoundBank() {
    return {BankEntry("click", Sounds::kClick, 0), BankEntry("coin", Sounds::kCoin, 10), BankEntry("win", Sounds::kWin, 0),
            BankEntry("lose", Sounds::kLose, 0)};
}

}  // namespace Harrowmere::Content
