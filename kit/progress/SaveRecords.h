#pragma once
// The three saved records, as plain values (copy, compare, no hierarchy), and
// the field table of each: the one list of what a record stores, under which
// member name and as which NRBF type. SaveFormat lays out the class, encodes
// and decodes from the table alone, so a saved field is declared in its
// record and named in its table, nowhere else. The owners reach the records
// through the nested names GameController::ProgressData,
// Settings::SettingsData and Harrowmere::Inventory::InventoryData.
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "kit/util/Ticks.h"

namespace Oskvane::GameKit {

// How a field is stored.
enum class FieldType : std::uint8_t {
    Int32,          // Primitive Int32
    Boolean,        // Primitive Boolean
    LocalDateTime,  // Primitive DateTime, kind Local
    StringOrNull,   // String: a BinaryObjectString, or ObjectNull for no string
    IntStringMap,   // SystemClass Dictionary<Int32, String>, entries in key order
    StringList,     // SystemClass List<String>
};

// One row of a record's table. Made only through the helpers below, which
// tie each FieldType to the C++ type of its member.
template <class Record>
struct Field {
    using Member = std::variant<int Record::*, bool Record::*, std::int64_t Record::*,
                                std::optional<std::string> Record::*, std::map<int, std::string> Record::*,
                                std::vector<std::string> Record::*>;
    const char* name;  // the member name as stored
    FieldType type;
    Member member;

    static constexpr Field Int32(const char* n, int Record::*m) { return {n, FieldType::Int32, m}; }
    static constexpr Field Boolean(const char* n, bool Record::*m) { return {n, FieldType::Boolean, m}; }
    static constexpr Field LocalDateTime(const char* n, DateTimeTicks Record::*m) {
        return {n, FieldType::LocalDateTime, m};
    }
    static constexpr Field StringOrNull(const char* n, std::optional<std::string> Record::*m) {
        return {n, FieldType::StringOrNull, m};
    }
    static constexpr Field IntStringMap(const char* n, std::map<int, std::string> Record::*m) {
        return {n, FieldType::IntStringMap, m};
    }
    static constexpr Field StringList(const char* n, std::vector<std::string> Record::*m) {
        return {n, FieldType::StringList, m};
    }
};

template <class Record>
struct RecordSchema {
    const char* className;
    // In stored order. The first is the record's version, an Int32.
    std::span<const Field<Record>> fields;
};

// What every saved record offers: its type's current format version, the
// version this value holds, and its table. A plain copy is the record's clone.
template <class R>
concept ISaveable = std::regular<R> && requires(const R& r) {
    { R::globalVersion } -> std::convertible_to<int>;
    { r.Version() } -> std::same_as<int>;
    { R::Schema() } -> std::same_as<const RecordSchema<R>&>;
};

class ProgressData {
public:
    static constexpr int globalVersion = 1;
    ProgressData();  // ExitTime = the current local time
    ProgressData(int level, int coins, int damage, int income, DateTimeTicks exitTime, bool firstLaunch);

    int GlobalVersion() const { return globalVersion; }
    int Version() const { return version_; }
    int Level() const { return level_; }
    int Coins() const { return coins_; }
    int Damage() const { return damage_; }
    int Income() const { return income_; }
    DateTimeTicks ExitTime() const { return exitTime_; }
    bool FirstLaunch() const { return firstLaunch_; }
    void SetVersion(int v) { version_ = v; }
    void SetLevel(int v) { level_ = v; }
    void SetCoins(int v) { coins_ = v; }
    void SetDamage(int v) { damage_ = v; }
    void SetIncome(int v) { income_ = v; }
    void SetExitTime(DateTimeTicks v) { exitTime_ = v; }
    void SetFirstLaunch(bool v) { firstLaunch_ = v; }

    bool operator==(const ProgressData&) const = default;
    static const RecordSchema<ProgressData>& Schema();

private:
    int version_ = globalVersion;
    int level_ = 0;
    int coins_ = 0;
    int damage_ = 0;
    int income_ = 0;
    DateTimeTicks exitTime_ = 0;
    bool firstLaunch_ = true;
};

class SettingsData {
public:
    static constexpr int globalVersion = 1;
    SettingsData() = default;
    SettingsData(bool sounds, bool vibration, std::string langCode);

    int GlobalVersion() const { return globalVersion; }
    int Version() const { return version_; }
    bool Sounds() const { return sounds_; }
    bool Vibration() const { return vibration_; }
    // No string (stored as a null object) reads as "" here and stays no
    // string through every copy and save.
    const std::string& LangCode() const;
    bool HasLangCode() const { return langCode_.has_value(); }
    void SetVersion(int v) { version_ = v; }
    void SetSounds(bool v) { sounds_ = v; }
    void SetVibration(bool v) { vibration_ = v; }
    void SetLangCode(std::string v) { langCode_ = std::move(v); }
    void ClearLangCode() { langCode_.reset(); }

    bool operator==(const SettingsData&) const = default;
    static const RecordSchema<SettingsData>& Schema();

private:
    int version_ = globalVersion;
    bool sounds_ = true;
    bool vibration_ = true;
    std::optional<std::string> langCode_ = "en";
};

// Public fields, as the squad grid works on them directly.
struct InventoryData {
    static constexpr int globalVersion = 0;
    InventoryData();  // nine cells: 0 -> "Soldier_1", 1..8 -> ""

    int GlobalVersion() const { return globalVersion; }
    int Version() const { return version; }

    int version = globalVersion;
    int unlockedCells = 9;
    int boughtSoldiers = 0;
    // The file writes the entries in key order.
    std::map<int, std::string> data;
    std::vector<std::string> unlockedSoldiers;

    bool operator==(const InventoryData&) const = default;
    static const RecordSchema<InventoryData>& Schema();
};

// Why a record that decoded holds what no game in play can (a negative
// level, balance, upgrade level or purchase count; a cell with anything but
// a soldier of grade 1 to 9), or "" when it could be a game's. Such a file
// is damage, not a state to play from.
std::string OutOfPlay(const ProgressData& record);
std::string OutOfPlay(const SettingsData& record);
std::string OutOfPlay(const InventoryData& record);

}  // namespace Oskvane::GameKit
