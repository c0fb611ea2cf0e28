#pragma once
// The screens' pictures, drawn at registration as white shapes (so an
// image's colour tints them) with a soft one-pixel edge: rounded panels at
// the size they are shown (their corners stay round), round buttons, the
// coin, the icons of the switches and menu buttons, the hint hand, the
// tutorial's rising chevron and the check box. Registered once as
// Texture2D resources "Ui/<name>"; the same pixels in every build.
#include <string>

#include "engine/core/Math.h"

namespace Harrowmere::Content::UiArt {

inline constexpr const char* kDisc = "Ui/Disc";
inline constexpr const char* kCoin = "Ui/Coin";          // a rim a shade darker than its face
inline constexpr const char* kSpeaker = "Ui/Speaker";
inline constexpr const char* kVibrate = "Ui/Vibrate";
inline constexpr const char* kSlash = "Ui/Slash";        // laid over an icon: "off"
inline constexpr const char* kPause = "Ui/Pause";
inline constexpr const char* kMenu = "Ui/Menu";
inline constexpr const char* kHand = "Ui/Hand";          // pointing up, white with a dark outline
inline constexpr const char* kHandDown = "Ui/HandDown";  // the same, pointing down
inline constexpr const char* kChevrons = "Ui/Chevrons";
inline constexpr const char* kCheck = "Ui/Check";
inline constexpr const char* kFrame = "Ui/Frame";        // a rounded square outline: the check box

// Registers the fixed pictures; idempotent.
void Register();
// A rounded rectangle of `size` canvas units with corners of `radius`,
// drawn at half that resolution and shaded a little darker along its lower
// edge (a button's depth); registered on first use. Returns its name.
std::string Panel(engine::Vector2 size, float radius, bool shaded);

}  // namespace Harrowmere::Content::UiArt
