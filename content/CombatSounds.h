#pragma once
// The combat's sound clips, as "Sounds/<name>" AudioClip resources: rifle
// and heavy-gun shots, the pick-up sweep and footsteps. Until recorded
// sounds are shipped they are synthesised here at registration — short and
// dry, a noise burst with a pitch drop for the shots, peaks at -3 dBFS for
// the loudest — from fixed seeds, so every build holds the same samples.
// A clip already registered under a name (a sound file) is kept.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Harrowmere::Content {

namespace Sounds {
inline constexpr std::string_view kRifle[] = {"Sounds/Rifle_1", "Sounds/Rifle_2"};
inline constexpr std::string_view kHeavyRifle[] = {"Sounds/HeavyRifle_1", "Sounds/HeavyRifle_2"};
inline constexpr std::string_view kTake = "Sounds/Take";
inline constexpr std::string_view kFootstep[] = {"Sounds/Footstep_1", "Sounds/Footstep_2"};
inline constexpr int kFrequency = 44100;
inline constexpr float kLoudestPeak = 0.708f;  // -3 dBFS
}  // namespace Sounds

void RegisterCombatSounds();

// The registered clips of a list of names (missing ones left out).
std::vector<engine::AudioClipPtr> Clips(const std::string_view* names, int count);
engine::AudioClipPtr Clip(std::string_view name);

}  // namespace Harrowmere::Content
