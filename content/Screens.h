#pragma once
// The game's screens as the game scene holds them, on one canvas laid out
// for the 1080 × 1920 reference and expanded to fit whole on any window:
// the joystick over the whole screen (with the keys' stick), the run screen
// (pause button, progress bar with the level number, steering hint), the
// start screen (level label, switches, menu button, the shop's three
// buttons with price, level and availability marker, the play button or,
// on the first level, the hint; the tutorial), the end screen (won: the level completed,
// frags, zombie coins and the win reward, their total, and apart the wall
// coins already paid on the way, next; lost: restart), the coin
// counter, the passive-income window, the pause menu and the keys' focus
// frame, in that order from the bottom; the tutorial lies over the start
// screen as part of it. GameUI, ScreenKeys and
// PauseMenu sit on the canvas. docs/interface.md gives the reasons for the
// sizes and colours.
//
// Every control has a fixed object name (below), so tools, the bot and
// tests find it; FindControl gives its place on screen.
#include <optional>
#include <string_view>

#include "engine/ui/RectTransform.h"

namespace engine {
class World;
}

namespace Harrowmere {
class GameUI;
}

namespace Harrowmere::Content {

namespace Controls {
// The start screen.
inline constexpr const char* kPlay = "PlayButton";
inline constexpr const char* kSoldier = "SoldierButton";
inline constexpr const char* kUpgrade = "UpgradeButton";
inline constexpr const char* kIncome = "IncomeButton";
inline constexpr const char* kVibration = "VibrationToggle";
inline constexpr const char* kSound = "SoundToggle";
inline constexpr const char* kMenu = "MenuButton";
// The run and end screens.
inline constexpr const char* kPause = "PauseButton";
inline constexpr const char* kNext = "NextButton";
inline constexpr const char* kRestart = "RestartButton";
// The windows over them.
inline constexpr const char* kCollect = "CollectButton";
inline constexpr const char* kTutorialOk = "TutorialOkButton";
inline constexpr const char* kResume = "ResumeButton";
inline constexpr const char* kPauseSound = "PauseSoundToggle";
inline constexpr const char* kPauseVibration = "PauseVibrationToggle";
inline constexpr const char* kLanguage = "LanguageButton";
inline constexpr const char* kFullScreen = "FullScreenToggle";
inline constexpr const char* kQuit = "QuitButton";
}  // namespace Controls

// Labels whose texts the screens write.
namespace ScreenTexts {
inline constexpr const char* kCoins = "CoinsText";
inline constexpr const char* kLevelNumber = "LevelNumber";
inline constexpr const char* kRunLevel = "RunLevel";
inline constexpr const char* kLevelCompleted = "LevelCompleted";
inline constexpr const char* kFragsTitle = "FragsTitle";
inline constexpr const char* kFragsCoins = "FragsCoins";
inline constexpr const char* kBlocksCoins = "BlocksCoins";
inline constexpr const char* kBlocksNote = "BlocksNote";  // the walls' coins were paid on the way
inline constexpr const char* kRewardCoins = "RewardCoins";
inline constexpr const char* kTotalCoins = "TotalCoins";
inline constexpr const char* kLanguageName = "LanguageName";
// The banner shown while the progress is not reaching the disk.
inline constexpr const char* kSaveWarning = "SaveWarning";
inline constexpr const char* kShopNotice = "ShopNotice";
}  // namespace ScreenTexts

// The start screen's mark of a boss level, under the level label.
inline constexpr const char* kBossMark = "BossMark";

struct ControlView {
    engine::ui::Rect rect;  // screen pixels, y up, as laid out for the last frame
    bool pressable = false; // interactable (a control), and shown
};

// The shown object of that name with an interface rect, or none. An
// object hidden itself or under a hidden parent is not shown.
std::optional<ControlView> FindControl(const engine::World& world, std::string_view name);

// The canvas's pictures and the bold font; idempotent.
void RegisterScreenResources();

// Builds the canvas with everything above and returns the screens.
GameUI& BuildScreens(engine::World& world);

}  // namespace Harrowmere::Content
