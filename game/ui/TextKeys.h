#pragma once
// The language table's keys of the texts the game composes itself: each
// text holds placeholders for its figures ("LEVEL {0}", see
// kit/text/Placeholders.h), filled in the order given here.
#include <string_view>

namespace Harrowmere::TextKeys {

// The screens (GameUI).
inline constexpr std::string_view Level = "level_label";              // {0} the level, index + 1
inline constexpr std::string_view PowerLevel = "power_level";         // {0} the damage level + 1
inline constexpr std::string_view IncomeLevel = "income_level";       // {0} the income level + 1
inline constexpr std::string_view PowerInfo = "power_info";           // {0} a bullet's damage factor
inline constexpr std::string_view IncomeRate = "income_rate";         // {0} coins an hour away
inline constexpr std::string_view IncomeWhen = "income_when";         // {0} the hours before it pays
inline constexpr std::string_view Frags = "frags";                    // {0} zombies killed
inline constexpr std::string_view LevelCompleted = "level_completed"; // {0} the level won, index + 1
// The passive income (PassiveIncome).
inline constexpr std::string_view IncomeOffer = "income_offer";       // {0} coins, {1} hours
inline constexpr std::string_view ReminderTitle = "reminder_title";
inline constexpr std::string_view ReminderBody = "reminder_body";

}  // namespace Harrowmere::TextKeys
