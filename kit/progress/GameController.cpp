#include "kit/progress/GameController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/platform/Platform.h"
#include "kit/progress/SaveLoad.h"
#include "kit/services/Services.h"

namespace Oskvane::GameKit {

namespace {
int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// As the inventory's prices: a payable amount, never negative.
int PriceOf(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max())); }
}  // namespace

const char* ToString(GameStates state) {
    switch (state) {
        case GameStates::Pre: return "Pre";
        case GameStates::Game: return "Game";
        case GameStates::Won: return "Won";
        case GameStates::Lost: return "Lost";
    }
    return "Unknown";
}

void GameController::SetGameState(GameStates value) {
    if (value == gameState) return;
    gameState = value;
    if (onGameStateChanged.HasSubscribers()) onGameStateChanged.Invoke(value);
    Save();
}

void GameController::SetLevelIndex(int value) {
    levelIndex = value;
    Save();
}

void GameController::SetCoins(int value) {
    if (value == coins) return;
    const int old = coins;
    coins = value;
    if (onCoinsChanged.HasSubscribers()) onCoinsChanged.Invoke(value, value - old);
    Save();
}

void GameController::SetDamage(int value) {
    if (value == damage) return;
    damage = value;
    if (onDamageChanged.HasSubscribers()) onDamageChanged.Invoke();
    Save();
}

void GameController::SetIncome(int value) {
    income = value;
    Save();
}

void GameController::SetExitTime(DateTimeTicks value) {
    exitTime = value;
    Save();
}

void GameController::StartGame() {
    SetGameState(GameStates::Game);
    Services::AnalyticsEvent("level_start", {{"level_count", levelIndex}, {"coins", coins}});
}

void GameController::GameOver(bool win) {
    SetGameState(win ? GameStates::Won : GameStates::Lost);
    Services::AnalyticsEvent("level_finish", {{"level_count", levelIndex}, {"coins", coins}, {"result", win}});
    Services::AttributionEvent("af_level_achieved",
                               {{"af_level", std::to_string(levelIndex)}, {"af_success", win ? "True" : "False"}});
    if (win) {
        CoinsAdd(200);
        SetLevelIndex(Saturate(static_cast<std::int64_t>(levelIndex) + 1));
    }
}

void GameController::Next() { SetGameState(GameStates::Pre); }

void GameController::RestartGame() { SetGameState(GameStates::Pre); }

int GameController::GetUpgradePrice() { return PriceOf(static_cast<std::int64_t>(damage) * 250 + 100); }

int GameController::GetIncomePrice() { return PriceOf(static_cast<std::int64_t>(income) * 250 + 100); }

void GameController::CoinsAdd(int toAdd) { SetCoins(Saturate(static_cast<std::int64_t>(coins) + toAdd)); }

bool GameController::CoinsSpend(int price) {
    if (!CoinsEnough(price)) return false;
    SetCoins(Saturate(static_cast<std::int64_t>(coins) - price));
    return true;
}

void GameController::Init() {
    Load();
    UpdateExitTime();
}

void GameController::Load() {
    const ProgressData& p = SaveLoad::ProgressData();
    levelIndex = p.Level();
    coins = p.Coins();
    damage = p.Damage();
    income = p.Income();
    exitTime = p.ExitTime();
    firstLaunch = p.FirstLaunch();
}

void GameController::Save() {
    SaveLoad::SaveProgress(ProgressData(levelIndex, coins, damage, income, exitTime, firstLaunch));
}

void GameController::UpdateExitTime() {
    const DateTimeTicks now = engine::Platform::LocalNowTicks();
    if (absentTime == 0) absentTime = now - exitTime;
    SetExitTime(now);
}

void GameController::ResetForTests() {
    gameState = GameStates::Pre;
    levelIndex = coins = damage = income = 0;
    exitTime = 0;
    firstLaunch = true;
    absentTime = 0;
    onGameStateChanged.Clear();
    onCoinsChanged.Clear();
    onDamageChanged.Clear();
}

}  // namespace Oskvane::GameKit
