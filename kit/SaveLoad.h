#pragma once
// Persistence of the three saved records, one MS-NRBF file each under
// <persistent data folder>/save. Init reads them at start-up (or writes the
// defaults); afterwards the owners hand over fresh records to save.
#include <string>

#include "kit/SaveRecords.h"

namespace Oskvane::GameKit {

class SaveLoad {
public:
    SaveLoad() = delete;

    // Start-up, once, before the first scene: inventory, progress, settings.
    static void Init();

    static void SaveProgress(const GameKit::ProgressData& data);
    static void SaveInventory(const GameKit::InventoryData& data);
    static void SaveSettings(const GameKit::SettingsData& data);

    // The records as read at start-up; never changed by later saves.
    static const GameKit::ProgressData& ProgressData();
    static const GameKit::InventoryData& InventoryData();
    static const GameKit::SettingsData& SettingsData();

    static std::string DirPath();
    static std::string ProgressPath();
    static std::string InventoryPath();
    static std::string SettingsPath();

    // Forgets the loaded records (tests start each case from the defaults).
    static void ResetForTests();
};

}  // namespace Oskvane::GameKit
