/*
 * Supplies the starting values of the saved records, the static tables that map stored member
 * names to C++ members, and the plausibility checks for records. Each Schema() returns one table
 * that lives for the whole run, so callers may keep the reference. The OutOfPlay overloads report
 * a problem as text and return an empty string when they find none; they read the record and never
 * change it.
 */
#include "kit/progress/SaveRecords.h"

#include <utility>

#include "engine/platform/Platform.h"

namespace Oskvane::GameKit {

ProgressData::ProgressData() : exitTime_(engine::Platform::LocalNowTicks()) {}

// Delegating first leaves version_ at globalVersion, as no version is passed in. A delegating
// constructor can't initialise members itself, so the values are assigned in the body, and
// exitTime replaces the clock reading.
ProgressData::ProgressData(int level, int coins, int damage, int income, DateTimeTicks exitTime, bool firstLaunch)
    : ProgressData() {
    level_ = level;
    coins_ = coins;
    damage_ = damage;
    income_ = income;
    exitTime_ = exitTime;
    firstLaunch_ = firstLaunch;
}

const RecordSchema<ProgressData>& ProgressData::Schema() {
    using F = Field<ProgressData>;
    // Auto-property backing fields, as the platform names them.
    static constexpr F fields[] = {
        F::Int32("<Version>k__BackingField", &ProgressData::version_),
        F::Int32("<Level>k__BackingField", &ProgressData::level_),
        F::Int32("<Coins>k__BackingField", &ProgressData::coins_),
        F::Int32("<Damage>k__BackingField", &ProgressData::damage_),
        F::Int32("<Income>k__BackingField", &ProgressData::income_),
        F::LocalDateTime("<ExitTime>k__BackingField", &ProgressData::exitTime_),
        F::Boolean("<FirstLaunch>k__BackingField", &ProgressData::firstLaunch_),
    };
    // The schema holds only a span over fields, so that array must be static too; as a plain local
    // it would leave the span dangling after the return.
    static constexpr RecordSchema<ProgressData> schema{"Oskvane.GameKit.GameController+ProgressData", fields};
    return schema;
}

SettingsData::SettingsData(bool sounds, bool vibration, std::string langCode)
    : sounds_(sounds), vibration_(vibration), langCode_(std::move(langCode)) {}

const std::string& SettingsData::LangCode() const {
    static const std::string none;
    return langCode_ ? *langCode_ : none;
}

const RecordSchema<SettingsData>& SettingsData::Schema() {
    using F = Field<SettingsData>;
    static constexpr F fields[] = {
        F::Int32("<Version>k__BackingField", &SettingsData::version_),
        F::Boolean("<Sounds>k__BackingField", &SettingsData::sounds_),
        F::Boolean("<Vibration>k__BackingField", &SettingsData::vibration_),
        F::StringOrNull("<LangCode>k__BackingField", &SettingsData::langCode_),
    };
    static constexpr RecordSchema<SettingsData> schema{"Oskvane.GameKit.Settings+SettingsData", fields};
    return schema;
}

InventoryData::InventoryData() {
    data[0] = "Soldier_1";
    // Empty cells get entries too, so the map holds keys 0 to 8 from the start.
    for (int i = 1; i < 9; ++i) data[i] = "";
    unlockedSoldiers.push_back("Soldier_1");
}

const RecordSchema<InventoryData>& InventoryData::Schema() {
    using F = Field<InventoryData>;
    static constexpr F fields[] = {
        F::Int32("version", &InventoryData::version),
        F::Int32("unlockedCells", &InventoryData::unlockedCells),
        F::Int32("boughtSoldiers", &InventoryData::boughtSoldiers),
        F::IntStringMap("data", &InventoryData::data),
        F::StringList("unlockedSoldiers", &InventoryData::unlockedSoldiers),
    };
    static constexpr RecordSchema<InventoryData> schema{"Harrowmere.Inventory+InventoryData", fields};
    return schema;
}

namespace {
std::string Negative(const char* what, int value) {
    return value < 0 ? std::string(what) + " " + std::to_string(value) + " is negative" : std::string();
}
}  // namespace

// Reports the first negative value in the order listed: level -1 with balance -5 yields "the level
// -1 is negative". Zero passes.
std::string OutOfPlay(const ProgressData& r) {
    for (const auto& [what, value] : {std::pair{"the level", r.Level()}, std::pair{"the balance", r.Coins()},
                                      std::pair{"the power level", r.Damage()}, std::pair{"the income level", r.Income()}})
        if (std::string why = Negative(what, value); !why.empty()) return why;
    return {};
}

std::string OutOfPlay(const SettingsData&) { return {}; }

std::string OutOfPlay(const InventoryData& r) {
    if (std::string why = Negative("the purchase count", r.boughtSoldiers); !why.empty()) return why;
    // The game only ever stores the exact form "Soldier_<grade>".
    for (const auto& [cell, soldier] : r.data) {
        // The prefix takes 8 characters, so the grade is at index 8; testing the size first keeps
        // that index in range. "Soldier_10" fails on length, "Soldier_0" on the digit.
        const bool soldierOfAGrade = soldier.size() == 9 && soldier.starts_with("Soldier_") && soldier[8] >= '1' && soldier[8] <= '9';
        if (!soldier.empty() && !soldierOfAGrade)
            return "cell " + std::to_string(cell) + " holds '" + soldier + "', not a soldier of grade 1 to 9";
    }
    return {};
}

}  // namespace Oskvane::GameKit
