// The game screens' hub (its instance and the shared click feedback) and
// the end of a run as the hand and the ear take it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/Haptic.h"
#include "kit/feedback/SoundTestSupport.h"
#include "kit/input/Joy.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveDisk.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;
using engine::android::EmulatedAndroid;
using Harrowmere::GameUI;

namespace {

// Sets up the screens' hub with a bank of three silent sounds and an emulated Android device that
// records vibrations, so that each test can check what the player would hear and feel. The bridge
// is set and the hub's static state reset before the world gets its objects. TearDown quits the
// world first and only then resets the statics and removes the bridge, so the objects shut down
// while what they use is still there.
class GameUITest : public kit_sound_tests::FreshSettings {
protected:
    void SetUp() override {
        FreshSettings::SetUp();
        engine::android::SetBridge(device);
        GameUI::ResetForTests();
        std::vector<SoundContainer::Sound> bank;
        // Each id gets exactly one clip, so a test can name the clip that must be on the source.
        for (const auto& [id, clip] : {std::pair{"click", clickClip}, std::pair{"win", winClip}, std::pair{"lose", loseClip}}) {
            SoundContainer::Sound s;
            s.id = id;
            s.clips = {clip};
            bank.push_back(s);
        }
        sounds = &world.CreateGameObject("Sounds").AddComponent<SoundContainer>();
        sounds->SetSounds(bank);
        ui = &world.CreateGameObject("GameUI").AddComponent<GameUI>();
        ui->soundContainer = sounds;
    }
    void TearDown() override {
        world.Quit();
        GameUI::ResetForTests();
        GameController::ResetForTests();
        engine::android::SetBridge(nullptr);
        FreshSettings::TearDown();
    }

    engine::AudioClipPtr clickClip = engine::AudioClip::CreateSilent("click", 0.05f, 1, 1000);
    engine::AudioClipPtr winClip = engine::AudioClip::CreateSilent("win", 1.0f, 1, 1000);
    engine::AudioClipPtr loseClip = engine::AudioClip::CreateSilent("lose", 1.0f, 1, 1000);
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
    engine::GameObject& stick = world.CreateGameObject("Stick");
    ui->joy = &stick.AddComponent<Oskvane::GameKit::Joy>();
    EXPECT_EQ(ui->Joy(), ui->joy.Get());
    ASSERT_NE(ui->Joy(), nullptr);
    // The joystick goes while the hub stays. After the next frame the hub's reference must read
    // null rather than point at the removed component.
    world.Destroy(stick);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(ui->Joy(), nullptr);  // gone: readers skip it
    world.Destroy(ui->gameObject());
    world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(GameUI::Instance());
}

TEST_F(GameUITest, ClickPlaysTheClickSoundAndVibratesOnlyWhileVibrationIsOn) {
    world.Frame(1.0f / 60.0f);
    ui->Click();
    EXPECT_EQ(sounds->Source()->clip(), clickClip);
    EXPECT_TRUE(sounds->IsPlaying());
    // One pulse of 10 ms at amplitude 10.
    EXPECT_EQ(device->Vibrations(), (std::vector<EmulatedAndroid::Vibration>{{EmulatedAndroid::Vibration::Kind::OneShot, 10, 10, 0}}));

    // Silences the first click, so that IsPlaying below can be true only through the second one.
    sounds->StopSound();
    Settings::SetVibration(false);
    ui->Click();
    EXPECT_TRUE(sounds->IsPlaying());
    // The one entry is left from the first click; the second added none.
    EXPECT_EQ(device->Vibrations().size(), 1u);
}

// A predefined double click where the device has predefined effects, else
// a 30 ms pulse at amplitude 30; then the run's jingle.
TEST_F(GameUITest, TheEndOfARunBuzzesADoubleClickAndPlaysItsSound) {
    using Vibration = EmulatedAndroid::Vibration;
    struct Case {
        int api;
        bool win;
        Vibration buzz;
    };
    // Android has predefined vibration effects from API level 29 on, so 30 takes the predefined
    // branch and 28 the fallback pulse.
    for (const Case c : {Case{30, true, {Vibration::Kind::Predefined, 0, 0, EmulatedAndroid::kEffectDoubleClick}},
                         Case{28, false, {Vibration::Kind::OneShot, 30, 30, 0}}}) {
        SCOPED_TRACE(c.api);
        Haptic::ResetForTests();
        // A new device for each case starts with an empty record, which lets the whole list be
        // compared with a single buzz.
        device = std::make_shared<EmulatedAndroid>(engine::android::EmulatedDevice{.apiLevel = c.api});
        engine::android::SetBridge(device);
        world.Frame(1.0f / 60.0f);
        GameController::StartGame();
        GameController::GameOver(c.win);
        // No frame runs after GameOver, so both the buzz and the jingle must come from the call
        // itself.
        EXPECT_EQ(device->Vibrations(), std::vector<Vibration>{c.buzz});
        EXPECT_EQ(sounds->Source()->clip(), c.win ? winClip : loseClip);
        sounds->StopSound();
    }
}

// An upgrade pays and raises its level in two steps of the progress record:
// no record on disk may hold the payment without the level. The writes are
// slowed so that the first step would reach the disk on its own.
TEST_F(GameUITest, AnUpgradesPaymentAndLevelReachTheDiskInOneRecord) {
    using Oskvane::GameKit::SaveDisk;
    // The two upgrades share the same checks: power is read back as Damage, income as Income.
    for (const bool power : {true, false}) {
        SCOPED_TRACE(power ? "power" : "income");
        GameController::ResetForTests();
        GameController::CoinsAdd(500);
        // Writes the starting 500 coins before the hook is installed; otherwise that record, with
        // level 0, would be collected too and fail the comparison.
        SaveLoad::Flush();
        std::vector<std::pair<int, int>> onDisk;  // coins, level
        std::mutex mutex;
        // Collects coins and level from each progress record written; other files and bytes that
        // do not decode are passed over. The mutex guards the list, as the hook may run on another
        // thread than the test.
        SaveLoad::SetWrittenHook([&](SaveLoad::File file, std::span<const std::uint8_t> bytes) {
            ProgressData p;
            if (file != SaveLoad::File::Progress || SaveFormat::Decode(bytes, p) != SaveFormat::DecodeResult::Loaded) return;
            const std::lock_guard lock(mutex);
            onDisk.emplace_back(p.Coins(), power ? p.Damage() : p.Income());
        });
        SaveDisk::SetFaultForTests([](SaveDisk::Op, const std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return std::string();
        });
        if (power) ui->BuyUpgrade();
        else ui->BuyIncome();
        // Waits for the pending write while both hooks are still in place. They are removed right
        // after, because the written hook refers to locals of this loop pass.
        SaveLoad::Flush();
        SaveDisk::SetFaultForTests(nullptr);
        SaveLoad::SetWrittenHook(nullptr);
        EXPECT_EQ(power ? GameController::Damage() : GameController::Income(), 1);
        // With nothing collected, the loop below would pass without checking anything.
        ASSERT_FALSE(onDisk.empty());
        // The price is 100, so 500 coins become 400 at level 1. A payment written on its own would
        // show up as 400 coins at level 0.
        for (const auto& [coins, level] : onDisk) EXPECT_EQ(std::make_pair(coins, level), std::make_pair(400, 1));
    }
}
