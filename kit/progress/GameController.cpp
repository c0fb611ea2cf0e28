/*
 * Moves a run through its states and keeps level, coins and upgrade levels in one record that the
 * setters change in place. A setter stores the value, fires its event if it has one, then saves,
 * so subscribers already read the new value. Operations such as CoinsAdd and GameOver go through
 * these setters. Init belongs before them, because Load replaces the whole record.
 */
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
// Callers widen to 64 bits before adding, so the sum cannot overflow before it is clamped:
// 2147483647 + 200 gives 2147483647.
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

ProgressData& GameController::Progress() {
    // Built on first use: the record's default reads the clock.
    static ProgressData progress(0, 0, 0, 0, 0, true);
    return progress;
}

void GameController::SetLevelIndex(int value) {
    Progress().SetLevel(value);
    Save();
}

// An unchanged balance returns early, with no event and no save.
void GameController::SetCoins(int value) {
    const int old = Coins();
    if (value == old) return;
    Progress().SetCoins(value);
    // A damaged balance and a negative price can make the jump wider than
    // an int: the difference is taken in 64 bits and held within the range.
    if (onCoinsChanged.HasSubscribers()) onCoinsChanged.Invoke(value, Saturate(static_cast<std::int64_t>(value) - old));
    Save();
}

void GameController::SetDamage(int value) {
    if (value == Damage()) return;
    Progress().SetDamage(value);
    if (onDamageChanged.HasSubscribers()) onDamageChanged.Invoke();
    Save();
}

void GameController::SetIncome(int value) {
    Progress().SetIncome(value);
    Save();
}

void GameController::SetExitTime(DateTimeTicks value) {
    Progress().SetExitTime(value);
    Save();
}

void GameController::StartGame() {
    SetGameState(GameStates::Game);
    Services::AnalyticsEvent("level_start", {{"level_count", LevelIndex()}, {"coins", Coins()}});
}

void GameController::GameOver(bool win) {
    SetGameState(win ? GameStates::Won : GameStates::Lost);
    // Reported before the reward is paid: a win on level 4 with 50 coins sends 4 and 50, then
    // leaves 250 coins and level 5.
    Services::AnalyticsEvent("level_finish", {{"level_count", LevelIndex()}, {"coins", Coins()}, {"result", win}});
    Services::AttributionEvent("af_level_achieved",
                               {{"af_level", std::to_string(LevelIndex())}, {"af_success", win ? "True" : "False"}});
    if (win) {
        CoinsAdd(WinReward);
        SetLevelIndex(Saturate(static_cast<std::int64_t>(LevelIndex()) + 1));
    }
}

void GameController::Next() { SetGameState(GameStates::Pre); }

void GameController::RestartGame() { SetGameState(GameStates::Pre); }

// Damage 3 costs 3 * 250 + 100 = 850; a damage of -1 would give -150 and is held at 0.
int GameController::GetUpgradePrice() { return PriceOf(static_cast<std::int64_t>(Damage()) * 250 + 100); }

int GameController::GetIncomePrice() { return PriceOf(static_cast<std::int64_t>(Income()) * 250 + 100); }

void GameController::CoinsAdd(int toAdd) { SetCoins(Saturate(static_cast<std::int64_t>(Coins()) + toAdd)); }

// False leaves the balance untouched. A price of 0 succeeds without an event or a save, since
// SetCoins sees no change.
bool GameController::CoinsSpend(int price) {
    if (!CoinsEnough(price)) return false;
    SetCoins(Saturate(static_cast<std::int64_t>(Coins()) - price));
    return true;
}

bool GameController::CanSave() { return !SaveLoad::LeftAlone(SaveLoad::File::Progress); }

void GameController::Init() {
    Load();
    UpdateExitTime();
}

// A plain copy: no event fires and nothing is saved.
void GameController::Load() { Progress() = SaveLoad::ProgressData(); }

void GameController::Save() { SaveLoad::SaveProgress(Progress()); }

void GameController::UpdateExitTime() {
    const DateTimeTicks now = engine::Platform::LocalNowTicks();
    // The absence must be measured before SetExitTime overwrites the old stamp. A nonzero value is
    // kept, so later calls move the stamp but not the measured absence.
    if (absentTime == 0) absentTime = now - ExitTime();
    SetExitTime(now);
}

void GameController::ResetForTests() {
    gameState = GameStates::Pre;
    // Assigned directly, not through the setters, so a reset fires no event and saves nothing.
    Progress() = ProgressData(0, 0, 0, 0, 0, true);
    absentTime = 0;
    onGameStateChanged.Clear();
    onCoinsChanged.Clear();
    onDamageChanged.Clear();
}

}  // namespace Oskvane::GameKit
