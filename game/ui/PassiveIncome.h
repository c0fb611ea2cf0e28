#pragma once
// Pays the player for time away. When the game scene starts it reads the
// absent time the game state measured at start-up (since the previous start
// of the application); from two whole hours on it shows a window offering
// 25 coins an hour, 5 % more per income level, for at most 24 hours, and
// the window's button (Next) collects them. Coins are credited only by
// Next: a window left open when the game closes forfeits its offer.
//
// It also queues the local reminder "Passive income!" (3 hours after each
// departure to the background) once per run of the application: at the
// start-up check, or on the first frame after it; a change of language
// queues it again in the new language. Its texts and the offer's come from
// the language table (TextKeys.h), the offer through the StringRead on
// `info` where there is one, so it follows a change of language.
#include <string>
#include <string_view>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/util/Ticks.h"

namespace Harrowmere {

class PassiveIncome : public engine::Component {
public:
    static constexpr int MinHours = 2;
    static constexpr int MaxHours = 24;
    static constexpr float CoinsPerHour = 25.0f;
    static constexpr float IncomeBonus = 0.05f;  // per income level

    // The reminder.
    static constexpr int ReminderHours = 3;
    static constexpr int ReminderId = 1;
    static constexpr const char* ReminderKey = "passive";

    // --- authored ------------------------------------------------------------
    engine::Handle<engine::GameObject> window;  // hidden until an offer exists
    engine::Handle<engine::ui::Text> info;

    // Whole hours of an absence, truncated toward zero (negative for a clock
    // that went back).
    static long long WholeHours(Oskvane::GameKit::TimeSpanTicks absent);
    // IncomeBonus × income + 1: the level's share of the base rate.
    static float IncomeFactor(int incomeLevel);
    // (IncomeBonus × income + 1) × (CoinsPerHour × hours) in single
    // precision, rounded to the nearest integer, halves to even, held within
    // 0 .. INT_MAX (a damaged save's income level never makes it take coins).
    static int OfferCoins(int hours, int incomeLevel);
    // The coins an hour of absence earns at the level, before rounding (the shop shows it).
    static float HourlyCoins(int incomeLevel) { return IncomeFactor(incomeLevel) * CoinsPerHour; }
    // The offer in the current language: "YOUR INCOME - <color=#FFA800>{0}</color>
    // COINS FOR {1} HOURS!" in English, with the coins and the hours.
    static std::string OfferText(int coins, int hours);

    int Hours() const { return hours; }
    int Coins() const { return coins; }
    bool Initialized() const { return initialized; }
    // Whether the reminder was queued in this run of the application.
    static bool NotificationQueued() { return notification; }

    // The window's button: hide it, credit the coins, click, "coin".
    void Next();
    // Queues the reminder, once per run of the application.
    void SetNotification();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // A new run of the application: the reminder not yet queued (tests).
    static void ResetForTests() { notification = false; }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void ShowOffer();
    void LanguageChanged();

    bool initialized = false;
    int hours = 0;
    int coins = 0;

    static inline bool notification = false;
};

}  // namespace Harrowmere
