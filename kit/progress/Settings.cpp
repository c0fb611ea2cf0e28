/*
 * Keeps one live settings record behind static accessors. Each accessor goes through Load, which
 * copies the saved record on first use and returns at once after that. A setter then changes the
 * record and ends in Save, which hands the whole record to SaveLoad before it re-applies the
 * volume.
 */
#include "kit/progress/Settings.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "kit/util/Helpers.h"
#include "kit/progress/SaveLoad.h"

namespace Oskvane::GameKit {

namespace {
bool loaded = false;
// The live settings, held as the record that is saved, so that a stored
// "no language" stays no language through later saves.
SettingsData& Record() {
    static SettingsData record;
    return record;
}
}  // namespace

void Settings::Load() {
    if (loaded) return;
    Record() = SaveLoad::SettingsData();
    // Must be set before AdjustVolume, which reads the switch through Sounds and so enters Load
    // again: with the flag still false, the two would call each other without end.
    loaded = true;
    AdjustVolume();
}

void Settings::Save() {
    SaveLoad::SaveSettings(Record());
    AdjustVolume();
}

bool Settings::Sounds() {
    Load();
    return Record().Sounds();
}

void Settings::SetSounds(bool on) {
    Load();
    Record().SetSounds(on);
    Save();
}

bool Settings::Vibration() {
    Load();
    return Record().Vibration();
}

void Settings::SetVibration(bool on) {
    Load();
    Record().SetVibration(on);
    Save();
}

const std::string& Settings::LangCode() {
    Load();
    return Record().LangCode();
}

void Settings::SetLangCode(std::string code) {
    Load();
    Record().SetLangCode(std::move(code));
    Save();
}

void Settings::AdjustVolume() {
    const bool on = Sounds();
    const std::shared_ptr<engine::AudioMixer> mixer = Utils::Helpers::Mixer();
    if (!mixer) {
        engine::AudioListener::SetVolume(on ? GameVolume : MutedGameVolume);
        return;
    }
    mixer->SetFloat("volume", on ? MixerVolume : MutedMixerVolume);
}

void Settings::ResetForTests() {
    loaded = false;
    Record() = SettingsData();
}

}  // namespace Oskvane::GameKit
