#pragma once
// Sound files on disk as clip resources: .wav and .ogg, chosen by extension.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Reads and decodes a file; the clip is named after the file without folder
// and extension. nullptr and `error` set when it cannot be read or decoded.
std::shared_ptr<AudioClip> LoadClip(const std::string& path, std::string* error = nullptr);

// Registers each .wav and .ogg file directly in `folder` as the AudioClip
// resource "<resourceFolder>/<file name without extension>", in file-name
// order. Files that do not decode are logged and skipped. Returns how many
// were registered.
int RegisterClipFolder(const std::string& folder, const std::string& resourceFolder);

}  // namespace engine
