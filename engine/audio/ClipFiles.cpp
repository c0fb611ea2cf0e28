/*
 * Loads sound files by extension and registers whole folders of them as resources. LoadClip checks
 * the extension before it reads the file, then passes the bytes to the matching decoder.
 * RegisterClipFolder collects and sorts the candidates first, then sends each through LoadClip, so
 * one bad file costs a warning and not the rest of the folder.
 */
#include "engine/audio/ClipFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/audio/Ogg.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsClipExtension(const std::string& ext) { return ext == ".wav" || ext == ".ogg"; }

}  // namespace

std::shared_ptr<AudioClip> LoadClip(const std::string& path, std::string* error) {
    const std::string ext = LowerExtension(path);
    if (!IsClipExtension(ext)) {
        if (error) *error = "'" + path + "' is neither .wav nor .ogg";
        return nullptr;
    }
    const IoResult<Files::Bytes> bytes = Files::ReadAll(path);
    if (!bytes) {
        if (error) *error = "cannot read '" + path + "': " + bytes.error().message;
        return nullptr;
    }
    std::string name = std::filesystem::path(path).stem().string();
    return ext == ".ogg" ? DecodeOgg(*bytes, std::move(name), error) : DecodeWav(*bytes, std::move(name), error);
}

int RegisterClipFolder(const std::string& folder, const std::string& resourceFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // Errors land in `ec` instead of being thrown: a missing folder ends the loop at once and the
    // result is 0.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsClipExtension(LowerExtension(it->path())) && it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no specified order; sorting makes registration repeatable.
    std::sort(files.begin(), files.end());
    int registered = 0;
    for (const fs::path& file : files) {
        std::string error;
        auto clip = LoadClip(file.string(), &error);
        if (!clip) {
            Log::Warning("Sound '" + file.string() + "' skipped: " + error);
            continue;
        }
        // Must be built before the next line moves `clip` away.
        const std::string path = resourceFolder.empty() ? clip->name() : resourceFolder + "/" + clip->name();
        Resources::Register<AudioClip>(path, std::move(clip));
        ++registered;
    }
    return registered;
}

}  // namespace engine
