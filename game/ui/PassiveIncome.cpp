#include "game/ui/PassiveIncome.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Platform.h"
#include "game/ui/GameUI.h"
#include "kit/progress/GameController.h"
#include "kit/services/Notification.h"
#include "kit/services/NotificationManager.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::NotificationManager;

namespace {

constexpr long long kTicksPerHour = 3600LL * engine::Platform::kTicksPerSecond;

void ReplaceAll(std::string& text, std::string_view token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

}  // namespace

long long PassiveIncome::WholeHours(Oskvane::GameKit::TimeSpanTicks absent) {
    return absent / kTicksPerHour;  // integer division truncates toward zero
}

int PassiveIncome::OfferCoins(int offerHours, int incomeLevel) {
    // Single precision on purpose: 3 h at level 3 is 86.25 -> 86, and 10 h
    // is 287.5 -> 288 (the even neighbour).
    const float rate = IncomeBonus * static_cast<float>(incomeLevel) + 1.0f;
    const float value = std::nearbyint(rate * (CoinsPerHour * static_cast<float>(offerHours)));  // halves to even
    // A hand-edited income level (negative, or huge) must neither take coins
    // nor overflow: the offer stays within 0 .. INT_MAX.
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

std::string PassiveIncome::OfferText(int offerCoins, int offerHours) {
    std::string text(InfoTemplate);
    ReplaceAll(text, "&V&", std::to_string(offerCoins));
    ReplaceAll(text, "&T&", std::to_string(offerHours));
    return text;
}

void PassiveIncome::Start() {
    const long long whole = WholeHours(GameController::AbsentTime());
    if (whole >= MinHours) {
        hours = static_cast<int>(std::min<long long>(whole, MaxHours));
        ShowOffer();
        SetNotification();
    }
    initialized = true;
}

void PassiveIncome::ShowOffer() {
    coins = OfferCoins(hours, GameController::Income());
    if (info) info->SetText(OfferText(coins, hours));
    if (window) window->SetActive(true);
}

void PassiveIncome::Update() {
    if (initialized) SetNotification();
}

void PassiveIncome::SetNotification() {
    if (notification) return;
    notification = true;
    NotificationManager::RemoveNotification(ReminderKey, ReminderId);
    NotificationManager::QueueNotification(Oskvane::GameKit::Notification(
        ReminderHours * kTicksPerHour, ReminderId, ReminderKey, ReminderTitle, ReminderBody));
}

void PassiveIncome::Next() {
    if (window) window->SetActive(false);
    GameController::CoinsAdd(coins);
    GameUI* ui = GameUI::Instance().Get();
    if (!ui) return;
    ui->Click();
    if (Oskvane::GameKit::SoundContainer* sounds = ui->SoundContainer()) sounds->PlaySound("coin");
}

}  // namespace Harrowmere
