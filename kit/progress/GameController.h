#pragma once
// The process-wide holder of the game's progression: state, level index,
// coins, the two upgrade levels and the passive-income time stamps. Every
// persistent change saves the progress record at once, after the change's
// event (SaveLoad makes it durable off the frame).
#include "engine/core/ClassState.h"
#include "engine/core/Event.h"
#include "kit/progress/SaveRecords.h"

namespace Oskvane::GameKit {

enum class GameStates : int { Pre = 0, Game = 1, Won = 2, Lost = 3 };

const char* ToString(GameStates state);

class GameController {
public:
    GameController() = delete;
    using ProgressData = GameKit::ProgressData;

    static inline engine::Event<GameStates> onGameStateChanged;
    // (new value, new value - old value held within the int range)
    static inline engine::Event<int, int> onCoinsChanged;
    static inline engine::Event<> onDamageChanged;

    // The coins a won run pays on top of what it earned (the end screen adds it too).
    static constexpr int WinReward = 200;

    static GameStates GameState() { return gameState; }
    static int LevelIndex() { return Progress().Level(); }
    static int Coins() { return Progress().Coins(); }
    static int Damage() { return Progress().Damage(); }
    static int Income() { return Progress().Income(); }
    static DateTimeTicks ExitTime() { return Progress().ExitTime(); }
    static bool FirstLaunch() { return Progress().FirstLaunch(); }
    static TimeSpanTicks AbsentTime() { return absentTime; }
    static void SetDamage(int value);
    static void SetIncome(int value);

    static void StartGame();
    static void GameOver(bool win);
    static void Next();
    static void RestartGame();
    // damage * 250 + 100 and income * 250 + 100, held within 0 .. INT_MAX; the
    // balance and the level index saturate at the int range. A hand-edited
    // progress file may hold any value.
    static int GetUpgradePrice();
    static int GetIncomePrice();
    static void CoinsAdd(int toAdd);
    static bool CoinsEnough(int price) { return Coins() >= price; }
    static bool CoinsSpend(int price);
    // False while the progress file was left as it is at start-up: its saves
    // are withheld, so nothing that pays may be bought (the payment would
    // be lost, what it bought kept).
    static bool CanSave();

    // Start-up: loads the progress record read by SaveLoad and stamps the exit time.
    static void Init();

    // A start at a chosen level (the runner's --start-level): the level index,
    // saved at once. After Init, before the first scene's first frame.
    static void StartAtLevel(int levelIndex) { SetLevelIndex(levelIndex); }

    // Back to a new process's state, events cleared (tests).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    static void SetGameState(GameStates value);
    static void SetLevelIndex(int value);
    static void SetCoins(int value);
    static void SetExitTime(DateTimeTicks value);
    static void Load();
    static void Save();
    static void UpdateExitTime();
    // The persistent fields, held as the record that is saved.
    static ProgressData& Progress();

    static inline GameStates gameState = GameStates::Pre;
    static inline TimeSpanTicks absentTime = 0;
};

}  // namespace Oskvane::GameKit
