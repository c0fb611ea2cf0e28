#pragma once
// The game's sounds and music as clip resources: the WAV effects of
// content/sounds as "Sounds/<name>", the Ogg tracks of content/music as
// "Music/<name>", both rendered by tools/sfx (docs/sounds.md) and built
// into the program. The tracks are deferred clips: their length is known at
// registration and they decode when a sound device first plays them.
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "kit/feedback/SoundContainer.h"

namespace Harrowmere::Content {

namespace Sounds {
inline constexpr const char* kSoundFolder = "Sounds";
inline constexpr const char* kMusicFolder = "Music";
// The screens.
inline constexpr std::string_view kClick = "Sounds/Click";
inline constexpr std::string_view kCoin = "Sounds/Coin";
inline constexpr std::string_view kWin = "Sounds/Win";
inline constexpr std::string_view kLose = "Sounds/Lose";
inline constexpr std::string_view kBuy = "Sounds/Buy";
inline constexpr std::string_view kMerge = "Sounds/Merge";
// The squad.
inline constexpr std::string_view kRifle[] = {"Sounds/Rifle_1", "Sounds/Rifle_2"};
inline constexpr std::string_view kHeavyRifle[] = {"Sounds/HeavyRifle_1", "Sounds/HeavyRifle_2"};
inline constexpr std::string_view kFootstep[] = {"Sounds/Footstep_1", "Sounds/Footstep_2"};
inline constexpr std::string_view kTake = "Sounds/Take";
// Blows and deaths.
inline constexpr std::string_view kHit[] = {"Sounds/Hit_1", "Sounds/Hit_2"};
inline constexpr std::string_view kClaw = "Sounds/Claw";
inline constexpr std::string_view kZombieDeath[] = {"Sounds/ZombieDeath_1", "Sounds/ZombieDeath_2"};
inline constexpr std::string_view kBossSlam = "Sounds/BossSlam";
inline constexpr std::string_view kBossDeath = "Sounds/BossDeath";
// The level.
inline constexpr std::string_view kWallBreak = "Sounds/WallBreak";
inline constexpr std::string_view kWallBonus = "Sounds/WallBonus";
inline constexpr std::string_view kGateKnock = "Sounds/GateKnock";
inline constexpr std::string_view kGateOpen = "Sounds/GateOpen";
// The music, that MusicManager shuffles (all of the folder).
inline constexpr std::string_view kMusic[] = {"Music/Forward", "Music/Rally"};
}  // namespace Sounds

// Registers every embedded file not registered yet; one that does not
// decode is logged and left out. Returns how many files are registered.
int RegisterSounds();

// The registered clip, or none; the registered clips of a list (missing ones left out).
engine::AudioClipPtr Clip(std::string_view name);
std::vector<engine::AudioClipPtr> Clips(std::span<const std::string_view> names);

// The sound bank of the game screens (GameUI's SoundContainer): "click",
// "win", "lose" and "coin". The coin outranks the click, so the click that
// collects it never cuts it short; a click that moves on from the end screen
// does cut the win or lose sting, as the player has moved on.
std::vector<Oskvane::GameKit::SoundContainer::Sound> ScreenSoundBank();

}  // namespace Harrowmere::Content
