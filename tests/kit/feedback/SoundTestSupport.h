#pragma once
// A fresh process for the sound, settings and haptics tests: an empty data
// folder with the default save files, settings not yet loaded, no mixer
// resource, listener volume 1, haptics uninitialised.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/ClassState.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "kit/feedback/Haptic.h"
#include "kit/util/Helpers.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"
#include "support/DataFolder.h"

namespace kit_sound_tests {

class FreshSettings : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::TestTempPath("sound");
        std::filesystem::remove_all(dir);
        engine::Platform::SetPersistentDataPath(dir.string());
        Reset();
        Oskvane::GameKit::SaveLoad::Init();
    }
    void TearDown() override {
        Reset();
        engine::Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    static void Reset() {
        using namespace Oskvane::GameKit;
        engine::ResetClassState();
        engine::Resources::Unregister("Mixer");
        engine::AudioListener::ResetForTests();
    }
    std::filesystem::path dir;
};

}  // namespace kit_sound_tests
