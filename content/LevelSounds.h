#pragma once
// The level's sound clips, as "Sounds/<name>" AudioClip resources: the
// bonus freed from a wall, the gate's knock and its opening. Until recorded
// sounds are shipped they are synthesised at registration from fixed seeds
// (the same samples in every build), short and dry, peaking at -3 dBFS at
// most. A clip already registered under a name (a sound file) is kept.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Harrowmere::Content {

namespace LevelSoundNames {
inline constexpr std::string_view kWallBonus = "Sounds/WallBonus";
inline constexpr std::string_view kGateKnock = "Sounds/GateKnock";
inline constexpr std::string_view kGateOpen = "Sounds/GateOpen";
}  // namespace LevelSoundNames

void RegisterLevelSounds();
// The registered clip, or none.
engine::AudioClipPtr LevelSound(std::string_view name);

}  // namespace Harrowmere::Content
