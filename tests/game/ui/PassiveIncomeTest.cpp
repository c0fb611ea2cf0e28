// The passive-income offer, its collection and its reminder, with the
// absent time measured from a progress file against a fixed clock.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/ClassState.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "engine/ui/Text.h"
#include "game/ui/GameUI.h"
#include "game/ui/PassiveIncome.h"
#include "kit/feedback/Haptic.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"
#include "kit/services/NotificationManager.h"
#include "kit/text/LanguageManager.h"
#include "support/DataFolder.h"
#include "support/Progress.h"

namespace {

using namespace engine;
using Harrowmere::GameUI;
using Harrowmere::PassiveIncome;
using namespace Oskvane::GameKit;

// Checks the offer made for time away, from the coin formula up to the window, the button and the
// reminder. A scene test calls StartAfter to load progress saved a chosen time before kNow, then
// AddWindow to build the component, then Frame, after which the window and the reminder are read.
// The classes under test keep static state that outlives a scene, and the once-per-run rule of the
// reminder rests on it, so the fixture resets that state before and after each test.
constexpr std::int64_t kMinute = 60 * Platform::kTicksPerSecond;
constexpr std::int64_t kHour = 60 * kMinute;
// Counted in the same ticks as kHour, so a saved time is plain arithmetic: kNow - 3 * kHour is a
// start three hours ago.
constexpr std::int64_t kNow = 639'134'496'000'000'000 + 10 * kHour;  // 2026-05-04 10:00 local

// The rows the offer and the reminder read, in English and one more language.
constexpr const char* kLanguages =
    "key,en,ru\n"
    "income_offer,YOUR INCOME - <color=#FFA800>{0}</color> COINS FOR {1} HOURS!,ЗА {1} Ч ВЫ ЗАРАБОТАЛИ <color=#FFA800>{0}</color>!\n"
    "reminder_title,Passive income!,Пассивный доход!\n"
    "reminder_body,Your units have collected some money in your absence!,Бойцы собрали монеты!\n";

class IncomeScene : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Resources::RegisterText("languages", kLanguages);
        LanguageManager::Init();
        Platform::SetFixedLocalTicks(kNow);
        android::SetBridge(device);
        world.Build([&] {
            manager = &world.CreateGameObject("Notifications").AddComponent<NotificationManager>();
            manager->id = "test";
            GameObject& hub = world.CreateGameObject("GameUI");
            sounds = &hub.AddComponent<SoundContainer>();
            SoundContainer::Sound click, coin;
            click.id = "click";
            click.clips = {clickClip};
            coin.id = "coin";
            coin.priority = 10;
            coin.clips = {coinClip};
            sounds->SetSounds({click, coin});
            hub.AddComponent<GameUI>().soundContainer = sounds;
        });
    }
    void TearDown() override {
        world.Quit();
        Reset();
        Resources::Unregister("languages");
        android::SetBridge(nullptr);
        Platform::SetFixedLocalTicks(0);
        folder.Forget();
    }
    static void Reset() {
        engine::ResetClassState();
    }

    // A start of the game `away` after the previous one, at an income level.
    void StartAfter(std::int64_t away, int incomeLevel, int coins = 0) {
        // The saved time is kNow - away, so a negative `away` puts it in the future, as after a
        // clock that was set back.
        test_support::StartFromProgress({3, coins, 0, incomeLevel, kNow - away, false});
    }
    // The scene's window: the component beside a hidden window with its text.
    PassiveIncome& AddWindow() {
        PassiveIncome* made = nullptr;
        world.Build([&] {
            GameObject& go = world.CreateGameObject("PassiveIncome");
            GameObject& window = world.CreateGameObject("Window", &go.transform());
            made = &go.AddComponent<PassiveIncome>();
            made->window = &window;
            made->info = &window.AddComponent<ui::Text>();
            // Hidden within the same Build call that links it to the component, so a window found
            // active later was opened by the component and not by this set-up.
            window.SetActive(false);
        });
        return *made;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    int Reminders() const {
        int n = 0;
        // A notification is identified by the pair of string and number; each match adds 1, so a
        // reminder queued twice would show as 2.
        for (const Notification& r : manager->notifications) n += r.id_string() == "passive" && r.id() == 1;
        return n;
    }

    // Declared before the world, so it is built earlier and destroyed later than the objects in
    // it.
    test_support::DataFolder folder{"income"};
    World world;
    NotificationManager* manager = nullptr;
    SoundContainer* sounds = nullptr;
    AudioClipPtr clickClip = AudioClip::CreateSilent("click", 0.05f);
    AudioClipPtr coinClip = AudioClip::CreateSilent("coin", 0.3f);
    std::shared_ptr<android::EmulatedAndroid> device = std::make_shared<android::EmulatedAndroid>();
};

TEST(PassiveIncomeOffer, TwentyFiveCoinsAnHourAndFivePercentMorePerLevelRoundHalfToEven) {
    struct Case {
        int hours, level, coins;
    };
    // At level 10 the rate is exactly 1.5: 112.5 and 262.5 go down to the
    // even neighbour, 287.5 (10 h at level 3) goes up to it.
    for (const Case c : {Case{2, 0, 50}, Case{24, 0, 600}, Case{3, 3, 86}, Case{10, 3, 288}, Case{3, 10, 112},
                         Case{7, 10, 262}, Case{2, 1, 52}, Case{24, 20, 1200},
                         // a damaged save's income level: never negative, never past INT_MAX
                         Case{24, -100, 0}, Case{2, -21, 0}, Case{24, std::numeric_limits<int>::max(),
                                                                 std::numeric_limits<int>::max()},
                         Case{24, std::numeric_limits<int>::min(), 0}})
        EXPECT_EQ(PassiveIncome::OfferCoins(c.hours, c.level), c.coins) << c.hours << " h at level " << c.level;
}

TEST_F(IncomeScene, TheOfferReadsAsTheTableHasItInTheCurrentLanguage) {
    EXPECT_EQ(PassiveIncome::OfferText(86, 3), "YOUR INCOME - <color=#FFA800>86</color> COINS FOR 3 HOURS!");
    Settings::SetLangCode("ru");
    EXPECT_EQ(PassiveIncome::OfferText(86, 3), "ЗА 3 Ч ВЫ ЗАРАБОТАЛИ <color=#FFA800>86</color>!");
}

TEST_F(IncomeScene, TwoWholeHoursAwayOpenAnOfferForAtMostADay) {
    struct Case {
        const char* what;
        std::int64_t away;
        int level;
        bool offer;
        int hours, coins;
    };
    // Only whole hours count: 1 h 59 min is one hour and too short, and 10 h 59 min pays for 10.
    // Three days are cut to 24 hours, 600 coins at level 0. Without an offer Hours() and Coins()
    // stay 0.
    const Case cases[] = {
        {"1 h 59 min", kHour + 59 * kMinute, 0, false, 0, 0},
        {"exactly 2 h", 2 * kHour, 0, true, 2, 50},
        {"3 days", 72 * kHour, 0, true, 24, 600},
        {"3 h at level 3", 3 * kHour, 3, true, 3, 86},
        {"10 h 59 min at level 3", 10 * kHour + 59 * kMinute, 3, true, 10, 288},
        {"the first start", Platform::kTicksPerSecond / 50, 0, false, 0, 0},
        {"a clock put back", -5 * kHour, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        StartAfter(c.away, c.level);
        PassiveIncome& income = AddWindow();
        Frame();
        EXPECT_EQ(income.window->activeSelf(), c.offer) << c.what;
        EXPECT_EQ(income.Hours(), c.hours) << c.what;
        EXPECT_EQ(income.Coins(), c.coins) << c.what;
        EXPECT_EQ(income.info->text(), c.offer ? PassiveIncome::OfferText(c.coins, c.hours) : "") << c.what;
        EXPECT_EQ(GameController::Coins(), 0) << c.what;  // only the button pays
        // Each case builds its own window, so the old one is removed and given a frame to go
        // before the next is added.
        world.Destroy(income.gameObject());
        Frame();
    }
}

// Three hours at level 3 are worth 86 coins; on top of the 40 in the progress file that makes 126.
TEST_F(IncomeScene, CollectingHidesTheWindowPaysTheOfferClicksAndPlaysTheCoin) {
    StartAfter(3 * kHour, 3, 40);
    PassiveIncome& income = AddWindow();
    Frame();
    ASSERT_TRUE(income.window->activeSelf());
    income.Next();
    EXPECT_FALSE(income.window->activeSelf());
    EXPECT_EQ(GameController::Coins(), 126);
    EXPECT_EQ(sounds->Source()->clip(), coinClip);     // after the click, which it outranks
    // The device is new for each test, so the single 10 ms vibration can only come from this
    // collection.
    ASSERT_EQ(device->Vibrations().size(), 1u);
    EXPECT_EQ(device->Vibrations()[0].ms, 10);
}

TEST_F(IncomeScene, TheReminderIsQueuedOncePerRunOfTheApplication) {
    StartAfter(kHour, 0);  // no offer: the reminder waits for the first frame
    PassiveIncome& first = AddWindow();
    EXPECT_EQ(Reminders(), 0);
    Frame();
    ASSERT_EQ(Reminders(), 1);
    const Notification& r = manager->notifications.back();
    EXPECT_EQ(r.timeSpan(), 3 * kHour);
    EXPECT_EQ(r.title(), "Passive income!");
    EXPECT_EQ(r.body(), "Your units have collected some money in your absence!");
    EXPECT_EQ(r.number(), 1);

    // Taken off the queue by someone else: neither the next frames nor a
    // new window (a scene loaded again) queue it a second time.
    NotificationManager::RemoveNotification("passive", 1);
    Frame(3);
    world.Destroy(first.gameObject());
    StartAfter(3 * kHour, 0);
    AddWindow();
    Frame(3);
    EXPECT_EQ(Reminders(), 0);

    // A new run of the application queues it again.
    PassiveIncome::ResetForTests();
    AddWindow();
    Frame();
    EXPECT_EQ(Reminders(), 1);

    // Another language: queued again, in it, in place of the old one.
    Settings::SetLangCode("ru");
    LanguageManager::Reload();
    Frame();
    ASSERT_EQ(Reminders(), 1);
    EXPECT_EQ(manager->notifications.back().title(), "Пассивный доход!");
    EXPECT_EQ(manager->notifications.back().body(), "Бойцы собрали монеты!");
}

}  // namespace
