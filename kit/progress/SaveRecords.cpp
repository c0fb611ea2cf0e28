#include "kit/progress/SaveRecords.h"

#include "engine/platform/Platform.h"

namespace Oskvane::GameKit {

ProgressData::ProgressData() : exitTime_(engine::Platform::LocalNowTicks()) {}

ProgressData::ProgressData(int level, int coins, int damage, int income, DateTimeTicks exitTime, bool firstLaunch)
    : ProgressData() {
    level_ = level;
    coins_ = coins;
    damage_ = damage;
    income_ = income;
    exitTime_ = exitTime;
    firstLaunch_ = firstLaunch;
}

void ProgressData::Clone(const ISaveable& clone) {
    version_ = clone.Version();
    if (const auto* p = dynamic_cast<const ProgressData*>(&clone)) {
        level_ = p->level_;
        coins_ = p->coins_;
        damage_ = p->damage_;
        income_ = p->income_;
        exitTime_ = p->exitTime_;
        firstLaunch_ = p->firstLaunch_;
    }
}

SettingsData::SettingsData(bool sounds, bool vibration, std::string langCode) : SettingsData() {
    sounds_ = sounds;
    vibration_ = vibration;
    SetLangCode(std::move(langCode));
}

void SettingsData::Clone(const ISaveable& clone) {
    version_ = clone.Version();
    if (const auto* s = dynamic_cast<const SettingsData*>(&clone)) {
        sounds_ = s->sounds_;
        vibration_ = s->vibration_;
        langCode_ = s->langCode_;
        hasLangCode_ = s->hasLangCode_;
    }
}

InventoryData::InventoryData() {
    data[0] = "Soldier_1";
    for (int i = 1; i < 9; ++i) data[i] = "";
    unlockedSoldiers.push_back("Soldier_1");
}

InventoryData::InventoryData(const InventoryData& other) : ISaveable() { Clone(other); }

InventoryData& InventoryData::operator=(const InventoryData& other) {
    if (this != &other) Clone(other);
    return *this;
}

void InventoryData::Clone(const ISaveable& clone) {
    const auto* other = dynamic_cast<const InventoryData*>(&clone);
    if (!other) return;
    version = other->version;
    unlockedCells = other->unlockedCells;
    boughtSoldiers = other->boughtSoldiers;
    data = other->data;  // fresh containers: nothing shared with `clone`
    unlockedSoldiers = other->unlockedSoldiers;
}

}  // namespace Oskvane::GameKit
