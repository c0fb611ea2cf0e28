/*
 * Keeps the full-screen choice as one line of text. Save writes Text() to the path PathIn builds,
 * and Load reads that path back through Parse, so Text and Parse must agree on the exact spelling
 * of the line.
 */
#include "app/DesktopPreferences.h"

#include <sstream>

#include "engine/platform/Files.h"

namespace app {

namespace {

constexpr std::uint64_t kMaxBytes = 4096;  // a few lines; anything longer is not ours

std::string PathIn(const std::string& dataDir) { return dataDir + "/" + DesktopPreferences::kFileName; }

}  // namespace

DesktopPreferences DesktopPreferences::Parse(const std::string& text) {
    DesktopPreferences p;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline cuts at '\n' only; a '\r' left from a Windows line end would defeat the
        // whole-line matches below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Of several matching lines the last one wins.
        if (line == "fullscreen=1") p.fullScreen = true;
        else if (line == "fullscreen=0") p.fullScreen = false;
    }
    return p;
}

std::string DesktopPreferences::Text() const { return std::string("fullscreen=") + (fullScreen ? "1" : "0") + "\n"; }

DesktopPreferences DesktopPreferences::Load(const std::string& dataDir) {
    const engine::IoResult<engine::Files::Bytes> bytes = engine::Files::ReadAll(PathIn(dataDir), kMaxBytes);
    if (!bytes) return {};
    return Parse(std::string(bytes.value().begin(), bytes.value().end()));
}

engine::IoStatus DesktopPreferences::Save(const std::string& dataDir) const {
    const std::string text = Text();
    return engine::Files::WriteAtomic(PathIn(dataDir), engine::Files::Bytes(text.begin(), text.end()));
}

}  // namespace app
