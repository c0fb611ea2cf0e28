#pragma once
// The language table: content/languages.csv, embedded at build time and
// registered as the text resource "languages". The keys below are every
// row: the labels the screens show through StringRead, the texts the game
// composes with figures (game/ui/TextKeys.h, placeholders "{0}", "{1}"),
// and the decimal mark. Plain labels are in natural case and those shown
// in capitals set StringRead's caseType to Upper, so each language's own
// case rules apply; composed texts are written as shown ("LEVEL {0}",
// "{0}xFRAGS", where upper-casing would change the x).
#include <array>
#include <string>
#include <vector>
#include <string_view>

#include "game/ui/TextKeys.h"
#include "kit/text/LanguageManager.h"

namespace Harrowmere::Content {

// Registers (or replaces) the resource "languages".
void RegisterLanguages();
// The embedded file, byte for byte.
std::string_view LanguagesCsv();
// The language codes of its columns, in order (its header's cells but the first).
std::vector<std::string> TableLanguageCodes();

namespace Labels {
inline constexpr std::string_view Play = "play";                  // start screen's play button
inline constexpr std::string_view Next = "next";                  // win screen's button
inline constexpr std::string_view Restart = "restart";            // lose screen's button
inline constexpr std::string_view WinTitle = "win_title";
inline constexpr std::string_view LoseTitle = "lose_title";
inline constexpr std::string_view SteerHint = "hint_steer";       // run screen's hint
inline constexpr std::string_view FirstLevelHint = "hint_first_level";  // start screen on level 1
inline constexpr std::string_view Vibration = "vibration";        // vibration switch
inline constexpr std::string_view Soldier = "shop_soldier";       // soldier button's caption
inline constexpr std::string_view IncomeTitle = "income_title";   // passive-income window
inline constexpr std::string_view IncomeCollect = "income_collect";
inline constexpr std::string_view TutorialMerge = "tutorial_merge";    // tutorial step 0
inline constexpr std::string_view TutorialWindow = "tutorial_window";  // tutorial step 1
inline constexpr std::string_view TutorialOk = "tutorial_ok";
inline constexpr std::string_view EndZombies = "end_zombies";     // end screen's captions
inline constexpr std::string_view EndWalls = "end_walls";
inline constexpr std::string_view EndTotal = "end_total";
inline constexpr std::string_view TutorialBuy = "tutorial_buy";  // tutorial step 0, over the soldier button
inline constexpr std::string_view PauseTitle = "pause_title";    // the pause menu
inline constexpr std::string_view Resume = "resume";
inline constexpr std::string_view Sound = "sound";
inline constexpr std::string_view Language = "language";
inline constexpr std::string_view FullScreen = "full_screen";
inline constexpr std::string_view Quit = "quit";
inline constexpr std::string_view SaveFailed = "save_failed";    // the banner while saves fail
inline constexpr std::string_view BossLevel = "boss_level";                  // start screen on a boss level
inline constexpr std::string_view EndReward = "end_reward";                  // the win reward's row
inline constexpr std::string_view EndWallsCollected = "end_walls_collected"; // under the walls' row
inline constexpr std::string_view ShopClosed = "shop_closed";  // start screen, while a save file is left alone
inline constexpr std::string_view DecimalMark = Oskvane::GameKit::LanguageManager::DecimalMarkKey;
// The web page's own texts (web/site/loader.js, through tools/web-site.py).
inline constexpr std::string_view WebLoading = "web_loading";
inline constexpr std::string_view WebTapToPlay = "web_tap_to_play";
inline constexpr std::string_view WebNoWebGl2 = "web_no_webgl2";
inline constexpr std::string_view WebOpenElsewhere = "web_open_elsewhere";
inline constexpr std::string_view WebStorageRefused = "web_storage_refused";

// The plain labels, then the composed texts, then the web page's.
inline constexpr std::array<std::string_view, 46> All = {
    Play,        Next,          Restart,      WinTitle,       LoseTitle,  SteerHint,
    FirstLevelHint, Vibration,  Soldier,      IncomeTitle,    IncomeCollect, TutorialMerge,
    TutorialWindow, TutorialOk, EndZombies,   EndWalls,       EndTotal,   TutorialBuy,
    PauseTitle,  Resume,        Sound,        Language,       FullScreen, Quit,
    SaveFailed,  BossLevel,     ShopClosed,    EndReward,    EndWallsCollected, DecimalMark,
    TextKeys::Level, TextKeys::PowerLevel, TextKeys::IncomeLevel, TextKeys::PowerInfo, TextKeys::IncomeRate,
    TextKeys::IncomeWhen, TextKeys::Frags, TextKeys::LevelCompleted, TextKeys::IncomeOffer, TextKeys::ReminderTitle,
    TextKeys::ReminderBody,
    WebLoading,  WebTapToPlay,  WebNoWebGl2,  WebOpenElsewhere, WebStorageRefused};
}  // namespace Labels

}  // namespace Harrowmere::Content
