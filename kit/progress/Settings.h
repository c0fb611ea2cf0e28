#pragma once
// The three user settings: the sound switch, the vibration switch and the
// language code. The first read or write copies them from the settings
// record read at start-up (SaveLoad::SettingsData); every write saves the
// settings file at once, even when the value did not change, and re-applies
// the sound switch. A stored record without a language code reads as "" and
// is saved again without one until a code is set.
#include <string>

#include "engine/core/ClassState.h"
#include "kit/progress/SaveRecords.h"

namespace Oskvane::GameKit {

class Settings {
public:
    Settings() = delete;
    using SettingsData = GameKit::SettingsData;

    // Listener volume with sounds on, used only when there is no mixer.
    static constexpr float GameVolume = 0.8f;
    // The mixer's "volume" parameter in decibels with sounds on.
    static constexpr float MixerVolume = -3.0f;
    static constexpr float MutedMixerVolume = -80.0f;
    static constexpr float MutedGameVolume = 0.0f;

    static bool Sounds();
    static void SetSounds(bool on);
    static bool Vibration();
    static void SetVibration(bool on);
    static const std::string& LangCode();
    static void SetLangCode(std::string code);

    // Applies the sound switch: the mixer resource "Mixer" gets its "volume"
    // parameter set to MixerVolume or MutedMixerVolume; without a mixer the
    // listener volume is set to GameVolume or 0. The start-up runs it once
    // after the first scene has loaded; every load and save runs it again.
    static void AdjustVolume();

    // Back to not loaded (the next use copies SaveLoad's record again).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    static void Load();
    static void Save();
};

}  // namespace Oskvane::GameKit
