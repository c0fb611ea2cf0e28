// The user settings: lazy load from the stored record, save on every set,
// the sound switch applied to the mixer or the listener.
#include <gtest/gtest.h>

#include "kit/feedback/SoundTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Files.h"

using namespace Oskvane::GameKit;
using kit_sound_tests::FreshSettings;

namespace {

class SettingsTest : public FreshSettings {
protected:
    // The settings file as a fresh start would read it.
    static Settings::SettingsData Stored() {
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        return SaveLoad::SettingsData();
    }
};

}  // namespace

TEST_F(SettingsTest, FirstUseCopiesTheStoredRecordAndAppliesTheSoundSwitch) {
    SaveLoad::SaveSettings(Settings::SettingsData(false, false, "de"));
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);  // nothing applied before first use
    EXPECT_EQ(Settings::LangCode(), "de");
    EXPECT_FALSE(Settings::Sounds());
    EXPECT_FALSE(Settings::Vibration());
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(SettingsTest, EverySetSavesAllThreeValues) {
    Settings::SetSounds(false);
    Settings::SetLangCode("fr");
    Settings::SetVibration(false);
    const auto stored = Stored();
    EXPECT_FALSE(stored.Sounds());
    EXPECT_FALSE(stored.Vibration());
    EXPECT_EQ(stored.LangCode(), "fr");
    // The live values stay the working copy, not the re-read record.
    EXPECT_EQ(Settings::LangCode(), "fr");

    // Setting an unchanged value still writes the file.
    SaveLoad::Flush();
    ASSERT_TRUE(engine::Files::Remove(SaveLoad::SettingsPath()));
    Settings::SetLangCode("fr");
    SaveLoad::Flush();
    EXPECT_TRUE(engine::Files::Exists(SaveLoad::SettingsPath()));
}

TEST_F(SettingsTest, SoundSwitchDrivesTheMixerParameterOrElseTheListener) {
    Settings::SetSounds(true);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), Settings::GameVolume);
    Settings::SetSounds(false);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);

    auto mixer = engine::AudioMixer::Create("Mixer");
    mixer->ExposeVolume("volume", mixer->master());
    engine::Resources::Register<engine::AudioMixer>("Mixer", mixer);
    engine::AudioListener::SetVolume(0.5f);
    float db = 0.0f;
    Settings::AdjustVolume();
    ASSERT_TRUE(mixer->GetFloat("volume", db));
    EXPECT_EQ(db, -80.0f);
    Settings::SetSounds(true);
    ASSERT_TRUE(mixer->GetFloat("volume", db));
    EXPECT_EQ(db, -3.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.5f);  // untouched while a mixer exists
}

// A stored record without a language code reads as "" and is saved again
// without one: a later save of another setting keeps the null.
TEST_F(SettingsTest, AStoredNullLanguageStaysNullThroughLaterSaves) {
    Settings::SettingsData noLang(true, true, "");
    noLang.ClearLangCode();
    SaveLoad::SaveSettings(noLang);
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    EXPECT_EQ(Settings::LangCode(), "");
    Settings::SetSounds(false);
    Settings::SetVibration(false);
    Settings::SettingsData stored = Stored();
    EXPECT_FALSE(stored.HasLangCode());
    EXPECT_FALSE(stored.Sounds());
    EXPECT_FALSE(stored.Vibration());

    Settings::SetLangCode("");  // an empty code set on purpose is a string
    stored = Stored();
    EXPECT_TRUE(stored.HasLangCode());
    EXPECT_EQ(stored.LangCode(), "");
}
