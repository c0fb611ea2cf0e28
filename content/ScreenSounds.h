#pragma once
// The screens' sound clips, as "Sounds/<name>" AudioClip resources, and the
// entries of the screens' sound bank (GameUI's SoundContainer) that play
// them: "click" for every control and the grid's drags, "coin" for the
// passive-income collection, "win" and "lose" at the end of a run.
// Synthesised at registration until recorded
// sounds ship, the same samples in every build; a clip already registered
// under a name (a sound file) is kept.
#include <string_view>
#include <vector>

#include "kit/feedback/SoundContainer.h"

namespace Harrowmere::Content {

namespace ScreenSoundNames {
inline constexpr std::string_view kClick = "Sounds/Click";
inline constexpr std::string_view kCoin = "Sounds/Coin";
inline constexpr std::string_view kWin = "Sounds/Win";
inline constexpr std::string_view kLose = "Sounds/Lose";
}  // namespace ScreenSoundNames

void RegisterScreenSounds();
// "click", "coin", "win" and "lose"; the coin outranks the click, so the
// click that collects never cuts the coin short.
std::vector<Oskvane::GameKit::SoundContainer::Sound> ScreenSoundBank();

}  // namespace Harrowmere::Content
