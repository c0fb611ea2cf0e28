#pragma once
// What the desktop host remembers between runs, in its own small file beside
// the saves ("desktop-preferences.txt" in the data folder), never in the
// game's settings record: the phone game's files stay as they are.
//
// The file is text, one "key=value" a line; unknown keys and unreadable
// values are skipped, so a damaged or hand-edited file gives the defaults
// for what it spoils. Written whole (temporary, flush, rename): a run killed
// mid-write leaves the old file.
#include <string>

#include "engine/platform/IoResult.h"

namespace app {

struct DesktopPreferences {
    bool fullScreen = false;

    static constexpr const char* kFileName = "desktop-preferences.txt";

    // The file in `dataDir`; the defaults when it is absent or unreadable.
    static DesktopPreferences Load(const std::string& dataDir);
    engine::IoStatus Save(const std::string& dataDir) const;

    static DesktopPreferences Parse(const std::string& text);
    std::string Text() const;
};

}  // namespace app
