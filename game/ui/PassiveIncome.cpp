/*
 * Turns an absence into a coin offer and keeps a reminder queued. Start fixes the hours once,
 * ShowOffer derives the coins from them and the income level, and Next pays that stored figure.
 * Update calls SetNotification on every frame after Start, and a static flag makes all but the
 * first call return at once. LanguageChanged only clears that flag, so the following Update does
 * the queueing.
 */
#include "game/ui/PassiveIncome.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Platform.h"
#include "game/ui/GameUI.h"
#include "game/ui/TextKeys.h"
#include "kit/progress/GameController.h"
#include "kit/services/Notification.h"
#include "kit/services/NotificationManager.h"
#include "kit/text/LanguageManager.h"
#include "kit/text/Placeholders.h"
#include "kit/text/StringRead.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::LanguageManager;
using Oskvane::GameKit::NotificationManager;

namespace {

constexpr long long kTicksPerHour = 3600LL * engine::Platform::kTicksPerSecond;

}  // namespace

long long PassiveIncome::WholeHours(Oskvane::GameKit::TimeSpanTicks absent) {
    return absent / kTicksPerHour;  // integer division truncates toward zero
}

float PassiveIncome::IncomeFactor(int incomeLevel) { return IncomeBonus * static_cast<float>(incomeLevel) + 1.0f; }

int PassiveIncome::OfferCoins(int offerHours, int incomeLevel) {
    // Single precision on purpose: 3 h at level 3 is 86.25 -> 86, and 10 h
    // is 287.5 -> 288 (the even neighbour).
    const float value = std::nearbyint(IncomeFactor(incomeLevel) * (CoinsPerHour * static_cast<float>(offerHours)));  // halves to even
    // A hand-edited income level (negative, or huge) must neither take coins
    // nor overflow: the offer stays within 0 .. INT_MAX.
    if (!(value > 0.0f)) return 0;
    // INT_MAX as a float rounds up to 2147483648, so a value that passes this test is at most
    // 2147483520 and the cast below cannot overflow.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

std::string PassiveIncome::OfferText(int offerCoins, int offerHours) {
    const std::string figures[] = {std::to_string(offerCoins), std::to_string(offerHours)};
    return Oskvane::GameKit::FillPlaceholders(LanguageManager::GetString(TextKeys::IncomeOffer), figures);
}

void PassiveIncome::OnEnable() { LanguageManager::onReload.Add<&PassiveIncome::LanguageChanged>(this); }

void PassiveIncome::OnDisable() { LanguageManager::onReload.Remove<&PassiveIncome::LanguageChanged>(this); }

void PassiveIncome::LanguageChanged() {
    // Queued in the old language: queue it again once the next frame runs.
    notification = false;
}

void PassiveIncome::Start() {
    const long long whole = WholeHours(GameController::AbsentTime());
    // One whole hour or a negative absence makes no offer and leaves hours at 0. The cap is
    // applied in 64 bits before narrowing: 30 hours become 24.
    if (whole >= MinHours) {
        hours = static_cast<int>(std::min<long long>(whole, MaxHours));
        ShowOffer();
        SetNotification();
    }
    // Set without an offer too, so that Update still queues the reminder after a short absence.
    initialized = true;
}

void PassiveIncome::ShowOffer() {
    coins = OfferCoins(hours, GameController::Income());
    if (info) Oskvane::GameKit::ShowLocalised(*info, TextKeys::IncomeOffer, {std::to_string(coins), std::to_string(hours)});
    if (window) window->SetActive(true);
}

void PassiveIncome::Update() {
    if (initialized) SetNotification();
}

void PassiveIncome::SetNotification() {
    if (notification) return;
    notification = true;
    // Removed first under the same key and id, so queueing again after a language change replaces
    // the earlier reminder.
    NotificationManager::RemoveNotification(ReminderKey, ReminderId);
    NotificationManager::QueueNotification(Oskvane::GameKit::Notification(
        ReminderHours * kTicksPerHour, ReminderId, ReminderKey, LanguageManager::GetString(TextKeys::ReminderTitle),
        LanguageManager::GetString(TextKeys::ReminderBody)));
}

void PassiveIncome::Next() {
    if (window) window->SetActive(false);
    // Credited before the GameUI check: without a GameUI the player loses the click and the sound,
    // not the coins.
    GameController::CoinsAdd(coins);
    GameUI* ui = GameUI::Instance().Get();
    if (!ui) return;
    ui->Click();
    if (Oskvane::GameKit::SoundContainer* sounds = ui->SoundContainer()) sounds->PlaySound("coin");
}

}  // namespace Harrowmere
