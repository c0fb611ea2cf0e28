#pragma once
// The three saved records. Their fields, defaults, versions and copy rules
// belong with the save files (SaveLoad); the owners reach them through the
// nested names GameController::ProgressData, Settings::SettingsData and
// Harrowmere::Inventory::InventoryData.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/util/Ticks.h"

namespace Oskvane::GameKit {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    // The record type's current format version.
    virtual int GlobalVersion() const = 0;
    // The version stored in this instance.
    virtual int Version() const = 0;
    // Makes this record a copy of `clone` (argument into receiver).
    virtual void Clone(const ISaveable& clone) = 0;
};

class ProgressData final : public ISaveable {
public:
    static constexpr int globalVersion = 1;
    ProgressData();  // ExitTime = the current local time
    ProgressData(int level, int coins, int damage, int income, DateTimeTicks exitTime, bool firstLaunch);

    int GlobalVersion() const override { return globalVersion; }
    int Version() const override { return version_; }
    void SetVersion(int v) { version_ = v; }
    void Clone(const ISaveable& clone) override;

    int Level() const { return level_; }
    int Coins() const { return coins_; }
    int Damage() const { return damage_; }
    int Income() const { return income_; }
    DateTimeTicks ExitTime() const { return exitTime_; }
    bool FirstLaunch() const { return firstLaunch_; }
    void SetLevel(int v) { level_ = v; }
    void SetCoins(int v) { coins_ = v; }
    void SetDamage(int v) { damage_ = v; }
    void SetIncome(int v) { income_ = v; }
    void SetExitTime(DateTimeTicks v) { exitTime_ = v; }
    void SetFirstLaunch(bool v) { firstLaunch_ = v; }

private:
    int version_ = 1;
    int level_ = 0;
    int coins_ = 0;
    int damage_ = 0;
    int income_ = 0;
    DateTimeTicks exitTime_ = 0;
    bool firstLaunch_ = true;
};

class SettingsData final : public ISaveable {
public:
    static constexpr int globalVersion = 1;
    SettingsData() = default;
    SettingsData(bool sounds, bool vibration, std::string langCode);

    int GlobalVersion() const override { return globalVersion; }
    int Version() const override { return version_; }
    void SetVersion(int v) { version_ = v; }
    void Clone(const ISaveable& clone) override;

    bool Sounds() const { return sounds_; }
    bool Vibration() const { return vibration_; }
    // An absent string (stored as a null object) reads as "".
    const std::string& LangCode() const { return langCode_; }
    bool HasLangCode() const { return hasLangCode_; }
    void SetSounds(bool v) { sounds_ = v; }
    void SetVibration(bool v) { vibration_ = v; }
    void SetLangCode(std::string v) {
        langCode_ = std::move(v);
        hasLangCode_ = true;
    }
    void ClearLangCode() {
        langCode_.clear();
        hasLangCode_ = false;
    }

private:
    int version_ = 1;
    bool sounds_ = true;
    bool vibration_ = true;
    std::string langCode_ = "en";
    bool hasLangCode_ = true;
};

class InventoryData final : public ISaveable {
public:
    static constexpr int globalVersion = 0;
    InventoryData();  // nine cells: 0 -> "Soldier_1", 1..8 -> ""
    InventoryData(const InventoryData& other);
    InventoryData& operator=(const InventoryData& other);

    int GlobalVersion() const override { return globalVersion; }
    int Version() const override { return version; }
    // `clone` must be an InventoryData; another record type leaves this unchanged.
    void Clone(const ISaveable& clone) override;

    int version = 0;
    int unlockedCells = 9;
    int boughtSoldiers = 0;
    // Keys kept in insertion order is not needed by the game; the file
    // writes them in key order.
    std::map<int, std::string> data;
    std::vector<std::string> unlockedSoldiers;
};

}  // namespace Oskvane::GameKit
