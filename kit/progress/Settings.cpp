#include "kit/progress/Settings.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "kit/util/Helpers.h"
#include "kit/progress/SaveLoad.h"

namespace Oskvane::GameKit {

namespace {
bool loaded = false;
bool sounds = true;
bool vibration = true;
std::string langCode = "en";
}  // namespace

void Settings::Load() {
    if (loaded) return;
    const SettingsData& stored = SaveLoad::SettingsData();
    sounds = stored.Sounds();
    vibration = stored.Vibration();
    langCode = stored.LangCode();
    loaded = true;
    AdjustVolume();
}

void Settings::Save() {
    SettingsData data;
    data.SetSounds(sounds);
    data.SetVibration(vibration);
    data.SetLangCode(langCode);
    SaveLoad::SaveSettings(data);
    AdjustVolume();
}

bool Settings::Sounds() {
    Load();
    return sounds;
}

void Settings::SetSounds(bool on) {
    Load();
    sounds = on;
    Save();
}

bool Settings::Vibration() {
    Load();
    return vibration;
}

void Settings::SetVibration(bool on) {
    Load();
    vibration = on;
    Save();
}

const std::string& Settings::LangCode() {
    Load();
    return langCode;
}

void Settings::SetLangCode(std::string code) {
    Load();
    langCode = std::move(code);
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
    sounds = true;
    vibration = true;
    langCode = "en";
}

}  // namespace Oskvane::GameKit
