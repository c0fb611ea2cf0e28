// The game's screens as the game scene holds them, run headless at 540 x 960
// with the shipped content: the mouse (the engine's pointer path) and the
// keys reach them as a player's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSceneRun.h"
#include "content/Grid.h"
#include "content/Languages.h"
#include "content/Screens.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/core/Application.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/ScreenKeys.h"
#include "game/ui/StickKeys.h"
#include "game/ui/Tutorial.h"
#include "kit/input/Joy.h"
#include "kit/text/LanguageManager.h"
#include "engine/audio/AudioSource.h"
#include "kit/progress/Settings.h"
#include <algorithm>
#include <cmath>

using namespace engine;
using namespace Harrowmere;
using namespace Oskvane::GameKit;
namespace controls = Harrowmere::Content::Controls;
namespace texts = Harrowmere::Content::ScreenTexts;
using content_test::kDt;

namespace {

class Screens : public content_test::GameSceneRun {
protected:
    // The game scene on a saved level, with coins and soldiers bought so far,
    // shown until play takes a press.
    void Start(int level, int coins, int bought = 1) {
        Progress(level, coins);
        Inventory::Data().boughtSoldiers = bought;
        LoadGameScene();
        ui = GameUI::Instance().Get();
        ASSERT_NE(ui, nullptr);
        WaitForPlay();
    }

    bool Shown(const char* name) const { return Content::FindControl(world, name).has_value(); }
    bool Pressable(const char* name) const {
        // A control that is not shown counts as not pressable, so a false result alone does not
        // prove that a greyed button is on the screen.
        const auto c = Content::FindControl(world, name);
        return c && c->pressable;
    }
    // A missing object or one without a Text gives "<not shown>", so a failed comparison prints
    // that instead of crashing on a null pointer.
    std::string Text(const char* name) const {
        const GameObject* go = world.Find(name);
        const auto* t = go ? go->GetComponent<ui::Text>() : nullptr;
        return t ? t->text() : "<not shown>";
    }
    // A click in the middle of the shown control, as the mouse makes it.
    void Click(const char* name) {
        // The rectangle is looked up at the moment of the click, so the click lands where the
        // control is now. The assertion leaves just this helper: after a control that is not
        // shown, the calling test is marked failed but runs on.
        const auto c = Content::FindControl(world, name);
        ASSERT_TRUE(c) << name << " is not shown";
        ClickAt(c->rect.center());
    }
    // Press and release get a frame each, so the game sees the key held for one frame and let go
    // in the next. Every tap therefore advances the scene by two frames, which matters to tests
    // that count time.
    void Tap(Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    }
    Joy& Stick() const { return *ui->Joy(); }
    // Whether the button's availability marker shows.
    bool Marked(const char* button) const {
        // False can mean that the button, its marker child or the marker's visibility is missing.
        // Checking activeInHierarchy also makes a marker under a hidden parent count as off.
        const GameObject* go = world.Find(button);
        const Transform* marker = go ? go->transform().Find("Marker") : nullptr;
        return marker && marker->gameObject().activeInHierarchy();
    }

    // A label of a shop button: "Caption", "Info", "When" or "Price".
    const ui::Text* ShopLabel(const char* button, const char* part) const {
        const GameObject* go = world.Find(button);
        const Transform* t = go ? go->transform().Find(std::string(part) + "/Text") : nullptr;
        return t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
    }
    std::string ShopText(const char* button, const char* part) const {
        const ui::Text* t = ShopLabel(button, part);
        return t ? t->text() : "<none>";
    }
    float Brightness(const char* button, const char* part) const {
        const ui::Text* t = ShopLabel(button, part);
        return t ? t->drawColor().r : -1.0f;
    }
    float Bottom(const char* name) const { return Content::FindControl(world, name)->rect.y; }

    GameUI* ui = nullptr;
};

// 500 coins would pay for an upgrade at 100 or the second soldier at 200, so the shop is absent
// because of the level and not for want of money. Saved levels count from 0 and the label from 1,
// hence "LEVEL 1".
TEST_F(Screens, TheFirstLevelHasNoShopNorPlayButtonAndATouchOnTheJoystickStartsTheRun) {
    Start(0, 500);
    for (const char* c : {controls::kSoldier, controls::kUpgrade, controls::kIncome, controls::kPlay})
        EXPECT_FALSE(Shown(c)) << c;
    EXPECT_TRUE(Shown("PreHint"));
    EXPECT_EQ(Text(texts::kLevelNumber), "LEVEL 1");
    EXPECT_TRUE(Stick().gameObject().activeInHierarchy());
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);

    Input::FeedPointer({270.0f, 500.0f}, true);  // over the grid: the stick takes it
    Frames(1);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    EXPECT_TRUE(Stick().Pressing());  // the same touch goes on holding the stick
    EXPECT_TRUE(Shown(controls::kPause));
    EXPECT_EQ(Text(texts::kRunLevel), "1");
}

TEST_F(Screens, LaterLevelsSellWhatThePlayerCanPayAndPlayStartsTheRun) {
    Start(3, 150);
    EXPECT_EQ(Text(texts::kLevelNumber), "LEVEL 4");
    EXPECT_FALSE(Stick().gameObject().activeInHierarchy());  // the grid takes the finger
    EXPECT_FALSE(Shown("PreHint"));
    // 150 coins: either upgrade (100) can be paid, each marked; the second soldier (200) not.
    EXPECT_FALSE(Pressable(controls::kSoldier));
    EXPECT_FALSE(Marked(controls::kSoldier));
    EXPECT_TRUE(Marked(controls::kUpgrade));
    EXPECT_TRUE(Marked(controls::kIncome));
    Click(controls::kUpgrade);
    EXPECT_EQ(GameController::Damage(), 1);
    EXPECT_EQ(GameController::Coins(), 50);
    // The damage level and the coins are read straight after the click, but the button's caption,
    // price and marker are given one more frame to catch up with the purchase.
    Frames(1);
    const GameObject* upgrade = world.Find(controls::kUpgrade);
    ASSERT_NE(upgrade, nullptr);
    // The caption is one above the stored level: Damage() is 1 and the button reads LV.2. The next
    // step costs 350 and 50 coins are left, so the button must now refuse the press and drop its
    // marker.
    EXPECT_EQ(upgrade->transform().Find("Caption/Text")->gameObject().GetComponent<ui::Text>()->text(), "POWER LV.2");
    EXPECT_EQ(upgrade->transform().Find("Price/Text")->gameObject().GetComponent<ui::Text>()->text(), "350");
    EXPECT_FALSE(Pressable(controls::kUpgrade));
    EXPECT_FALSE(Marked(controls::kUpgrade));

    Click(controls::kPlay);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    EXPECT_TRUE(Stick().gameObject().activeInHierarchy());
    EXPECT_FALSE(Shown(controls::kSoldier));
}

TEST_F(Screens, TwoPressesInOneFrameWithCoinsForOneRaiseTheLevelOnce) {
    Start(2, 100);
    const Vector2 at = Content::FindControl(world, controls::kIncome)->rect.center();
    // Both clicks are fed before any frame runs, so they reach the button together. The coins have
    // to be checked again for the second one: 100 pays for a single step, and a second purchase
    // would show as an income above 1 or a balance other than 0.
    for (int i = 0; i < 2; ++i) {
        Input::FeedPointer(at, true);
        Input::FeedPointer(at, false);
    }
    Frames(1);
    EXPECT_EQ(GameController::Income(), 1);
    EXPECT_EQ(GameController::Coins(), 0);
}

TEST_F(Screens, ABoughtSoldierArrivesWithTheBuyEffectOnItsCellAndIsUnlocked) {
    Start(2, 300);
    // Emptied first, so that the "Soldier_1" found afterwards can have come from this purchase
    // alone.
    Inventory::Data().unlockedSoldiers.clear();
    Click(controls::kSoldier);
    EXPECT_EQ(Inventory::Data().data[1], "Soldier_1");
    // Cell 1 is the index both in the saved data and in kCellPositions. Asking for exactly one
    // live effect at that position catches an effect that is missing, doubled or played over
    // another cell.
    EXPECT_EQ(LiveEffects(GameUI::BuyEffect, Content::Grid::kCellPositions[1]), 1);
    EXPECT_EQ(Inventory::Data().unlockedSoldiers, std::vector<std::string>{"Soldier_1"});
    EXPECT_EQ(InventoryDisplay::Instance()->Soldiers().size(), 2u);
}

// The same click on play is made before and after the tutorial. It fails the first time and works
// the second, which shows that the shade was holding it back and not that the button was dead.
TEST_F(Screens, TheTutorialPlaysOnTheSecondLevelUntilAFirstSoldierIsBoughtAndItsWindowClosed) {
    Start(1, 250, 0);
    const Tutorial* tutorial = ui->tutorial.Get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->IsPlaying());
    EXPECT_EQ(tutorial->Step(), 0);
    // The shade keeps the play button from the finger; the cut-out lets the soldier button through.
    Click(controls::kPlay);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    Click(controls::kSoldier);
    EXPECT_EQ(Inventory::Data().boughtSoldiers, 1);
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_TRUE(Shown(controls::kTutorialOk));
    Click(controls::kTutorialOk);
    EXPECT_FALSE(tutorial->IsPlaying());
    Click(controls::kPlay);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
}

// Level and coins are the same as in the test above and just the bought count differs, so that
// count is what decides whether the tutorial plays.
TEST_F(Screens, TheTutorialIsNotPlayedOnceASoldierWasBought) {
    Start(1, 250, 1);
    EXPECT_FALSE(ui->tutorial->IsPlaying());
    EXPECT_TRUE(Pressable(controls::kPlay));
}

TEST_F(Screens, TheUpgradesShowWhatTheirLevelGivesAndWhenIncomePays) {
    Start(3, 150);
    EXPECT_EQ(ShopText(controls::kUpgrade, "Info"), "Damage ×1.00");
    EXPECT_EQ(ShopText(controls::kIncome, "Info"), "25 coins/h");
    EXPECT_EQ(ShopText(controls::kIncome, "When"), "after 2 h away");
    Click(controls::kUpgrade);
    Click(controls::kIncome);  // 50 coins left, the income's 100 not: refused
    Frames(1);
    EXPECT_EQ(ShopText(controls::kUpgrade, "Info"), "Damage ×1.04");  // 1.02 squared: the bullet takes it twice
    EXPECT_EQ(ShopText(controls::kIncome, "Info"), "25 coins/h");
    GameController::CoinsAdd(400);
    Click(controls::kIncome);
    Frames(1);
    EXPECT_EQ(ShopText(controls::kIncome, "Info"), "26.25 coins/h");
    GameController::SetDamage(10);
    GameController::SetIncome(10);
    Settings::SetLangCode("de");
    LanguageManager::Reload();
    Frames(1);
    EXPECT_EQ(ShopText(controls::kUpgrade, "Info"), "Schaden ×1,44");
    EXPECT_EQ(ShopText(controls::kIncome, "Info"), "37,5 pro Std.");
    EXPECT_EQ(ShopText(controls::kIncome, "When"), "ab 2 Std. offline");
    EXPECT_EQ(ShopText(controls::kUpgrade, "Caption"), "KRAFT LV.11");
}

TEST_F(Screens, WhatCannotBeBoughtHasGreyLabelsAndAPressOnItShakesAndSoundsDull) {
    Start(3, 150);
    Frames(2);
    // 150 coins: the upgrade (100) can be paid, the soldier (200) not.
    for (const char* part : {"Caption", "Price"}) {
        EXPECT_FLOAT_EQ(Brightness(controls::kUpgrade, part), 1.0f) << part;
        EXPECT_LT(Brightness(controls::kSoldier, part), 0.6f) << part;
    }
    EXPECT_LT(Brightness(controls::kIncome, "Info"), 1.0f + 1e-6f);

    Transform& button = world.Find(controls::kSoldier)->transform();
    const Vector3 rest = button.localPosition();
    Click(controls::kSoldier);
    EXPECT_EQ(Inventory::Data().boughtSoldiers, 1);
    EXPECT_EQ(GameController::Coins(), 150);
    const AudioSource* sound = ui->SoundContainer()->Source();
    ASSERT_NE(sound, nullptr);
    const auto& bank = ui->SoundContainer()->Sounds();
    const auto click = std::find_if(bank.begin(), bank.end(), [](const SoundContainer::Sound& s) { return s.id == "click"; });
    ASSERT_NE(click, bank.end());
    EXPECT_EQ(sound->clip(), click->Clips().front());
    EXPECT_FLOAT_EQ(sound->pitch(), GameUI::RefusePitch);
    float widest = 0.0f;
    for (int i = 0; i < static_cast<int>(GameUI::RefuseTime / kDt) + 2; ++i) {
        widest = std::max(widest, std::abs(button.localPosition().x - rest.x));
        EXPECT_EQ(button.localPosition().y, rest.y);
        Frames(1);
    }
    EXPECT_GT(widest, GameUI::RefuseShake * 0.25f);  // sampled after the click's two frames: past its peak
    EXPECT_EQ(button.localPosition(), rest);  // back where it stood

    // Once it can be paid, the labels come back to white and a press buys.
    GameController::CoinsAdd(100);
    Frames(1);
    EXPECT_FLOAT_EQ(Brightness(controls::kSoldier, "Caption"), 1.0f);
    Click(controls::kSoldier);
    EXPECT_EQ(Inventory::Data().boughtSoldiers, 2);
    EXPECT_FLOAT_EQ(ui->SoundContainer()->Source()->pitch(), 1.0f);
}

TEST_F(Screens, TheWinScreenShowsFragsZombieAndWallCoinsAndTheirTotalWithTheRewardButNotTheWalls) {
    Start(3, 0);
    Click(controls::kPlay);
    LevelController::SetKilledZombies(7);
    LevelController::SetZombiesScore(35);
    LevelController::SetBlocksScore(120);
    Tap(Key::Tab);  // the debug win
    ASSERT_EQ(GameController::GameState(), GameStates::Won);
    EXPECT_EQ(Text(texts::kFragsTitle), "7xFRAGS");
    EXPECT_EQ(Text(texts::kFragsCoins), "35");
    EXPECT_EQ(Text(texts::kBlocksCoins), "120");
    EXPECT_EQ(Text(texts::kTotalCoins), "235");
    // The total is the sum of the rows over it; the walls' row stands apart
    // under it, marked as paid on the way.
    EXPECT_EQ(Text(texts::kRewardCoins), "200");
    EXPECT_GT(Bottom(texts::kFragsCoins), Bottom(texts::kRewardCoins));
    EXPECT_GT(Bottom(texts::kRewardCoins), Bottom(texts::kTotalCoins));
    EXPECT_GT(Bottom(texts::kTotalCoins), Bottom(texts::kBlocksCoins));
    EXPECT_EQ(Text(texts::kBlocksNote), "Already collected on the way");
    EXPECT_GT(Bottom(texts::kBlocksCoins), Bottom(texts::kBlocksNote));
    EXPECT_EQ(Text(texts::kLevelCompleted), "LEVEL 4 COMPLETED!");
    EXPECT_EQ(Text(texts::kCoins), "200");
    EXPECT_FALSE(Shown(controls::kRestart));

    Click(controls::kNext);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(Text(texts::kLevelNumber), "LEVEL 5");
}

// The loss is declared directly through GameOver(false). Restart and next exclude each other on
// the end screen, and the level label is the same before and after because a lost run does not
// advance the index.
TEST_F(Screens, ALostRunOffersTheRestartOfTheSameLevel) {
    Start(3, 0);
    Click(controls::kPlay);
    GameController::GameOver(false);
    Frames(1);
    EXPECT_TRUE(Shown(controls::kRestart));
    EXPECT_FALSE(Shown(controls::kNext));
    Click(controls::kRestart);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(Text(texts::kLevelNumber), "LEVEL 4");
}

// PLAY stands where NEXT and RESTART stood: the second click of a double
// click on them, or a second Enter, must not start the next run. PLAY takes
// a press once the start screen has shown for a moment; on the first level
// a press on the stick held since before then waits to be lifted.
TEST_F(Screens, ADoubleClickOnNextOrRestartStopsAtTheStartScreen) {
    Start(3, 0);
    for (const char* end : {controls::kNext, controls::kRestart}) {
        SCOPED_TRACE(end);
        Click(controls::kPlay);
        if (end == controls::kNext) Tap(Key::Tab);
        else GameController::GameOver(false);
        Frames(1);
        const Vector2 at = Content::FindControl(world, end)->rect.center();
        ClickAt(at);
        ASSERT_EQ(GameController::GameState(), GameStates::Pre);
        ASSERT_TRUE(Content::FindControl(world, controls::kPlay)->rect.Contains(at));
        ClickAt(at);
        Tap(Key::Enter);
        EXPECT_EQ(GameController::GameState(), GameStates::Pre);
        EXPECT_FALSE(Pressable(controls::kPlay));
        const int waited = WaitForPlay();
        EXPECT_NEAR(static_cast<float>(waited + 6) * kDt, GameUI::PlayDelay, 2.0f * kDt);
        EXPECT_TRUE(Pressable(controls::kPlay));
    }
    Click(controls::kPlay);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
}

TEST_F(Screens, OnTheFirstLevelAPressOnTheStickFromBeforePlayIsReadyWaitsToBeLifted) {
    Progress(0, 0);
    LoadGameScene();
    ui = GameUI::Instance().Get();
    ASSERT_FALSE(ui->PlayReady());
    Input::FeedPointer({270.0f, 500.0f}, true);
    Frames(1);
    WaitForPlay();
    Frames(5);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre) << "a press from before waits to be lifted";
    Input::FeedPointer({270.0f, 500.0f}, false);
    Frames(1);
    Input::FeedPointer({270.0f, 500.0f}, true);
    Frames(1);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    Input::FeedPointer({270.0f, 500.0f}, false);
    Frames(1);
}

TEST_F(Screens, TheSteeringHintShowsUntilTheFirstTouchAndAgainFiveSecondsAfterTheLast) {
    Start(3, 0);
    Click(controls::kPlay);
    EXPECT_TRUE(Shown("SteerHint"));
    Input::FeedPointer({270.0f, 300.0f}, true);
    Frames(2);
    EXPECT_FALSE(Shown("SteerHint"));
    Input::FeedPointer({270.0f, 300.0f}, false);
    // The two checks bracket the delay counted from the release: six frames short of HintDelay the
    // hint is still hidden, and ten frames later, about four past it, it is back. The slack
    // absorbs the truncated division and the frame on which the release is noticed.
    Frames(static_cast<int>(GameUI::HintDelay / kDt) - 6);
    EXPECT_FALSE(Shown("SteerHint"));
    Frames(10);
    EXPECT_TRUE(Shown("SteerHint"));
}

// The first click comes right after the load and falls inside SwitchGrace, so it must change
// nothing. The same click after the wait must work.
TEST_F(Screens, TheSwitchesIgnoreTheFirstSecondAfterTheSceneLoadAndThenTurnTheirSettingOff) {
    Start(2, 0);
    ASSERT_TRUE(Settings::Vibration());
    Click(controls::kVibration);
    EXPECT_TRUE(Settings::Vibration());
    // These toggles are "off" switches: isOn() is the opposite of the setting, so false here means
    // vibration is still enabled.
    EXPECT_FALSE(ui->vibrationToggle->isOn());  // back to showing the setting
    Frames(static_cast<int>(GameUI::SwitchGrace / kDt));
    Click(controls::kVibration);
    EXPECT_FALSE(Settings::Vibration());
    EXPECT_TRUE(ui->vibrationToggle->isOn());
    Click(controls::kSound);
    EXPECT_FALSE(Settings::Sounds());
}

TEST_F(Screens, EscapeDuringARunStopsTimeAndLetsGoOfTheStickAndEscapeAgainResumes) {
    Start(3, 0);
    Click(controls::kPlay);
    Input::FeedPointer({270.0f, 300.0f}, true);
    Frames(1);
    // Without this the check after Escape that the stick is not pressed would also pass for a
    // stick that was never held.
    ASSERT_TRUE(Stick().Pressing());
    Tap(Key::Escape);
    EXPECT_TRUE(Shown(controls::kResume));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Stick().gameObject().activeInHierarchy());
    EXPECT_FALSE(Stick().Pressing());
    // Frames keep running during the pause but scaled time stands still, so the two readings can
    // be compared exactly. Anything that must work in the pause, such as the second Escape, cannot
    // wait on this clock.
    const float t = Time::time();
    Frames(30);
    EXPECT_EQ(Time::time(), t);
    // The finger is lifted while the stick is inactive, so the resumed run does not begin with a
    // touch still down.
    Input::FeedPointer({270.0f, 300.0f}, false);
    Tap(Key::Escape);
    EXPECT_FALSE(Shown(controls::kResume));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Stick().gameObject().activeInHierarchy());
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
}

TEST_F(Screens, LosingTheWindowsFocusPausesOnlyARun) {
    Start(3, 0);
    // The same loss of focus is sent before the run as well, as the counter-case: with no run to
    // stop, the menu must stay closed.
    world.SendApplicationFocus(false);
    Frames(1);
    EXPECT_FALSE(Shown(controls::kResume));
    Click(controls::kPlay);
    world.SendApplicationFocus(false);
    Frames(1);
    EXPECT_TRUE(Shown(controls::kResume));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Click(controls::kResume);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Screens, ThePauseMenuSwitchesSettingsStepsLanguagesAndQuits) {
    Start(2, 0);
    Click(controls::kMenu);
    ASSERT_TRUE(Shown(controls::kResume));
    EXPECT_EQ(Time::timeScale(), 1.0f);  // between runs nothing stops
    Click(controls::kPauseVibration);
    EXPECT_FALSE(Settings::Vibration());
    EXPECT_TRUE(ui->vibrationToggle->isOn());  // the start screen's "off" switch follows
    EXPECT_FALSE(Shown(controls::kFullScreen));  // a headless host has none
    EXPECT_EQ(Text(texts::kLanguageName), "English");
    // One click moves one step along the offered languages, from English to Russian. The texts of
    // the open menu must follow at once, which the quit button's caption shows.
    Click(controls::kLanguage);
    EXPECT_EQ(Settings::LangCode(), "ru");
    EXPECT_EQ(Text(texts::kLanguageName), "Русский");
    EXPECT_EQ(world.Find(controls::kQuit)->transform().Find("Text")->gameObject().GetComponent<ui::Text>()->text(), "ВЫЙТИ");
    Click(controls::kQuit);
    // Quitting is recorded as a request that can be read back, so the test goes on running and can
    // look at the saved settings.
    EXPECT_TRUE(Application::QuitRequested());
    // On disk as well.
    SaveLoad::ResetForTests();
    // The reset comes first so that Init has to load the settings again. Without it the checks
    // below would read back the values still held in memory.
    SaveLoad::Init();
    EXPECT_EQ(SaveLoad::SettingsData().LangCode(), "ru");
    EXPECT_FALSE(SaveLoad::SettingsData().Vibration());
}

// F11 (the host changing full screen by itself) while the menu is open: the
// box follows at once, without asking the host for anything.
TEST_F(Screens, TheMenusFullScreenBoxFollowsTheHost) {
    Application::ReportFullScreenSupport(true);
    Start(2, 0);
    Click(controls::kMenu);
    ASSERT_TRUE(Shown(controls::kFullScreen));
    const auto box = [&] { return world.Find(controls::kFullScreen)->GetComponent<ui::Toggle>()->isOn(); };
    EXPECT_FALSE(box());
    for (const bool on : {true, false}) {
        Application::ReportFullScreen(on);  // as the host does after F11
        Frames(1);
        EXPECT_EQ(box(), on);
        bool asked = false;
        EXPECT_FALSE(Application::TakeFullScreenRequest(asked)) << "following is not a request";
    }
}

TEST_F(Screens, TheLanguagesOfferedAreTheTablesNamedByTheKitInItsOrder) {
    // The codes go in out of order and with an unknown one: "tr", "en", "xx", "ru" come out as
    // English, Russian, Turkish. A code without a name is dropped silently, so the count of 9
    // below also fails when a table is added whose code has no name.
    const std::vector<PauseMenu::Language> offered = PauseMenu::LanguagesOf({"tr", "en", "xx", "ru"});
    EXPECT_EQ(offered, (std::vector<PauseMenu::Language>{{"en", "English"}, {"ru", "Русский"}, {"tr", "Türkçe"}}));
    EXPECT_EQ(PauseMenu::LanguagesOf(Content::TableLanguageCodes()).size(), 9u);
}

// --- keys and the pad ---------------------------------------------------------------

TEST_F(Screens, SteeringKeysSweepTheStickAsAFingerMovingThatWayWould) {
    Start(3, 0);
    Click(controls::kPlay);
    // The stick's value is compared with the distance covered in one frame, not with a position,
    // so the expected number depends on the frame time.
    const float sweep = StickKeys::FingerSpeed * kDt;  // a full press's pixels a frame
    struct Case {
        const char* what;
        Key key;
        float axis;
        float value;
    };
    // Key::Count stands for no key, for the case driven by the pad's axis alone; half the axis
    // gives half the sweep. Space holds the stick without moving it, so it is pressed with a value
    // of 0.
    for (const Case c : {Case{"right", Key::Right, 0.0f, sweep}, Case{"A", Key::A, 0.0f, -sweep},
                         Case{"half the pad's stick", Key::Count, 0.5f, sweep * 0.5f}, Case{"Space", Key::Space, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.what);
        if (c.key != Key::Count) Input::FeedKey(c.key, true);
        Input::FeedAxis(Axis::LeftX, c.axis);
        // Three frames show that the value does not build up: a stick that summed the movement
        // would read three times the sweep on the last one.
        for (int frame = 0; frame < 3; ++frame) {
            Frames(1);
            EXPECT_TRUE(Stick().Pressing());
            EXPECT_NEAR(Stick().Value().x, c.value, 1e-3f) << frame;  // every frame it is held
            EXPECT_EQ(Stick().Value().y, 0.0f);
        }
        // Key and axis are both let go before the next case, and the stick must be neither pressed
        // nor dragging, or one case would leak into the next.
        if (c.key != Key::Count) Input::FeedKey(c.key, false);
        Input::FeedAxis(Axis::LeftX, 0.0f);
        Frames(1);
        EXPECT_FALSE(Stick().Pressing());
        EXPECT_FALSE(Stick().Dragging());
    }
    // The finger's way: a drag (measured from where it began) moving as far each frame.
    const Vector2 centre = Vector2(Stick().movable->transform().position());
    // The first move is vertical, so it gets the drag going without adding to x. The second goes
    // sideways by one sweep, and that alone is what the value must show.
    const Vector2 begin = centre + Vector2(0.0f, 16.0f);
    Input::FeedPointer(centre, true);
    Frames(1);
    for (const Vector2 at : {begin, begin + Vector2(sweep, 0.0f)}) {
        Input::FeedPointerMove(at);
        Frames(1);
    }
    EXPECT_NEAR(Stick().Value().x, sweep, 1e-3f);
    Input::FeedPointer(begin, false);
    Frames(1);
}

// The first level shows no play button, so Enter cannot work by pressing it and has to start the
// run in its own way.
TEST_F(Screens, EnterOnTheFirstLevelStartsTheRunAsATouchOnTheStickWould) {
    Start(0, 0);
    Tap(Key::Enter);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
}

// The income window in front of the first level's stick: neither the keys
// nor the pad's stick reach the stick behind it; they go to the window.
TEST_F(Screens, NoKeyReachesTheStickBehindTheIncomeWindow) {
    Progress(0, 0, 0, 3 * kHour);
    LoadGameScene();
    ui = GameUI::Instance().Get();
    WaitForPlay();
    ASSERT_TRUE(Shown(controls::kCollect));
    for (const Key k : {Key::Left, Key::Right, Key::A, Key::D}) {
        Tap(k);
        EXPECT_EQ(GameController::GameState(), GameStates::Pre) << static_cast<int>(k);
    }
    Input::FeedAxis(Axis::LeftX, 1.0f);
    Frames(2);
    Input::FeedAxis(Axis::LeftX, 0.0f);
    Frames(1);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_TRUE(Shown(controls::kCollect));
    Tap(Key::Space);  // the window's focused button, not the stick
    EXPECT_FALSE(Shown(controls::kCollect));
    EXPECT_EQ(GameController::Coins(), 75);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    Tap(Key::Space);  // the stick, now in front
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
}

TEST_F(Screens, EnterPressesPlayNextAndRestart) {
    Start(3, 0);
    Tap(Key::Enter);
    EXPECT_EQ(GameController::GameState(), GameStates::Game);
    Tap(Key::Tab);
    Tap(Key::Enter);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(GameController::LevelIndex(), 4);
    WaitForPlay();
    Tap(Key::Enter);
    GameController::GameOver(false);
    Frames(1);
    Tap(Key::Enter);
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(GameController::LevelIndex(), 4);
}

TEST_F(Screens, ArrowsMoveTheFocusOverShownControlsAndSpacePressesTheFocusedOne) {
    Start(2, 500);
    const ScreenKeys* keys = world.FindObjectOfType<ScreenKeys>();
    ASSERT_NE(keys, nullptr);
    // The focus already rests on play before any key is used; its frame stays hidden until an
    // arrow moves it.
    ASSERT_NE(keys->Focused(), nullptr);
    EXPECT_EQ(keys->Focused()->gameObject().name(), controls::kPlay);
    EXPECT_FALSE(Shown("FocusFrame"));  // until a key moves it
    Tap(Key::Left);  // the income button, left of play in reading order
    EXPECT_EQ(keys->Focused()->gameObject().name(), controls::kIncome);
    EXPECT_TRUE(Shown("FocusFrame"));
    Tap(Key::Space);
    EXPECT_EQ(GameController::Income(), 1);
    // From income the first Down reaches play, the last in order, and the second wraps round to
    // the vibration switch at the top.
    Tap(Key::Down);
    Tap(Key::Down);  // round past play to the top row
    EXPECT_EQ(keys->Focused()->gameObject().name(), controls::kVibration);
    Tap(Key::Escape);
    // Opening the menu takes the focus away from the screen behind it, so Space now presses resume
    // and not the switch focused before.
    EXPECT_EQ(keys->Focused()->gameObject().name(), controls::kResume);  // the menu in front
    Tap(Key::Space);
    EXPECT_FALSE(Shown(controls::kResume));
}

}  // namespace

TEST_F(Screens, EveryFifthLevelsStartScreenMarksItsBoss) {
    Start(3, 0);
    EXPECT_FALSE(Shown(Content::kBossMark)) << "level 4";
    Frames(60);  // play takes a press once the screen has shown a moment
    Click(controls::kPlay);
    Tap(Key::Tab);
    Click(controls::kNext);
    ASSERT_EQ(Text(texts::kLevelNumber), "LEVEL 5");
    EXPECT_TRUE(Shown(Content::kBossMark));
    Frames(60);  // play takes a press once the screen has shown a moment
    Click(controls::kPlay);
    EXPECT_FALSE(Shown(Content::kBossMark)) << "the run screen";
}

// A banner's text box lies inside a shown, nearly opaque backing, so wall
// numbers or the arena floor behind it cannot break up its letters.
TEST_F(Screens, BannersStandOnABackingThatCoversTheirText) {
    const auto backed = [this](const GameObject* text) {
        if (!text || !text->activeInHierarchy()) return false;
        const ui::Rect r = text->GetComponent<ui::RectTransform>()->ScreenRect();
        for (const ui::Image* image : world.FindObjectsOfType<ui::Image>()) {
            const GameObject& go = image->gameObject();
            if (go.name() != "Backing" || !go.activeInHierarchy() || image->color().a < 0.8f) continue;
            const ui::Rect b = go.GetComponent<ui::RectTransform>()->ScreenRect();
            if (b.x <= r.x && b.y <= r.y && b.x + b.width >= r.x + r.width && b.y + b.height >= r.y + r.height) return true;
        }
        return false;
    };
    const auto title = [this](const char* group) {
        const GameObject* g = world.Find(group);
        const Transform* t = g ? g->transform().Find("Title") : nullptr;
        return t ? &t->gameObject() : nullptr;
    };
    Start(0, 0, 0);
    EXPECT_TRUE(backed(world.Find(texts::kLevelNumber))) << "LEVEL 1 over the first walls";
    GameController::StartGame();
    Frames(1);
    GameController::GameOver(false);
    Frames(1);
    EXPECT_TRUE(backed(title("LoseGroup"))) << "DEFEAT";
    GameController::RestartGame();
    Frames(1);
    GameController::StartGame();
    Frames(1);
    Tap(Key::Tab);
    EXPECT_TRUE(backed(title("WinGroup"))) << "VICTORY!";
    EXPECT_TRUE(backed(world.Find(texts::kLevelCompleted)));
}

// The tutorial's cut-out over the soldier button is rounded as the button
// is: the mask's picture is clear in its corners (the renderer stencils only
// a mask's opaque part), so the shade covers them.
TEST_F(Screens, TheTutorialsHighlightIsRoundedAsTheButtons) {
    Start(1, 100, 0);
    ASSERT_TRUE(ui->tutorial->IsPlaying());
    const GameObject* cut = world.Find("CutOut");
    ASSERT_NE(cut, nullptr);
    const auto* image = cut->GetComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    const auto tex = Resources::Load<Texture2D>(image->sprite());
    ASSERT_NE(tex, nullptr) << "a plain rectangle";
    EXPECT_LT(tex->GetPixel(0, 0).a, 0.5f);
    EXPECT_LT(tex->GetPixel(tex->width() - 1, tex->height() - 1).a, 0.5f);
    EXPECT_GT(tex->GetPixel(tex->width() / 2, tex->height() / 2).a, 0.5f);
    // It frames the button: the whole button inside, a few pixels round it.
    const ui::Rect hole = cut->GetComponent<ui::RectTransform>()->ScreenRect();
    const auto button = Content::FindControl(world, controls::kSoldier);
    ASSERT_TRUE(button);
    const ui::Rect b = button->rect;
    EXPECT_LE(hole.x, b.x);
    EXPECT_LE(hole.y, b.y);
    EXPECT_GE(hole.x + hole.width, b.x + b.width);
    EXPECT_GE(hole.y + hole.height, b.y + b.height);
    EXPECT_LT(hole.width * hole.height, 1.25f * b.width * b.height);
}
