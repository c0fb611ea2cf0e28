// The game screens' hub: its instance and the shared click feedback.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/SoundTestSupport.h"

using namespace Oskvane::GameKit;
using engine::android::EmulatedAndroid;
using Harrowmere::GameUI;

namespace {

class GameUITest : public kit_sound_tests::FreshSettings {
protected:
    void SetUp() override {
        FreshSettings::SetUp();
        engine::android::SetBridge(device);
        GameUI::ResetForTests();
        SoundContainer::Sound click;
        click.id = "click";
        click.clips = {clickClip};
        sounds = &world.CreateGameObject("Sounds").AddComponent<SoundContainer>();
        sounds->SetSounds({click});
        ui = &world.CreateGameObject("GameUI").AddComponent<GameUI>();
        ui->soundContainer = sounds;
    }
    void TearDown() override {
        GameUI::ResetForTests();
        engine::android::SetBridge(nullptr);
        FreshSettings::TearDown();
    }

    engine::AudioClipPtr clickClip = engine::AudioClip::CreateSilent("click", 0.05f, 1, 1000);
    std::shared_ptr<EmulatedAndroid> device = std::make_shared<EmulatedAndroid>();
    engine::World world;
    SoundContainer* sounds = nullptr;
    GameUI* ui = nullptr;
};

}  // namespace

TEST_F(GameUITest, TheInstanceExistsFromTheStartUntilTheScreensAreRemoved) {
    EXPECT_FALSE(GameUI::Instance());  // created and enabled, not started
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(GameUI::Instance().Get(), ui);
    EXPECT_EQ(ui->SoundContainer(), sounds);
    EXPECT_EQ(ui->Joy(), nullptr);  // none set: readers skip it
    world.Destroy(ui->gameObject());
    world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(GameUI::Instance());
}

TEST_F(GameUITest, ClickPlaysTheClickSoundAndVibratesOnlyWhileVibrationIsOn) {
    world.Frame(1.0f / 60.0f);
    ui->Click();
    EXPECT_EQ(sounds->Source()->clip(), clickClip);
    EXPECT_TRUE(sounds->IsPlaying());
    EXPECT_EQ(device->Vibrations(), (std::vector<EmulatedAndroid::Vibration>{{EmulatedAndroid::Vibration::Kind::OneShot, 10, 10, 0}}));

    sounds->StopSound();
    Settings::SetVibration(false);
    ui->Click();
    EXPECT_TRUE(sounds->IsPlaying());
    EXPECT_EQ(device->Vibrations().size(), 1u);
}
