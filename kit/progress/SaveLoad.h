#pragma once
// Persistence of the three saved records, one MS-NRBF file each under
// <persistent data folder>/save: the disk policy. The bytes themselves are
// SaveFormat's. Init reads them at start-up (or writes the
// defaults); afterwards the owners hand over fresh records to save.
// A save replaces the file atomically (the old record or the new one, never a
// torn file). A file that cannot be decoded is kept as <file>.corrupt and the
// defaults are written; a file of another version is deleted. Write failures
// are logged once and the game goes on with its values in memory.
#include <cstdint>
#include <string>

#include "kit/progress/SaveRecords.h"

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

    enum class File { Inventory, Progress, Settings };
    // Counts since start-up (or the last reset), per file.
    struct FileStats {
        std::uint64_t saves = 0;    // records handed over by the owners
        std::uint64_t written = 0;  // writes that reached the disk
        std::uint64_t failed = 0;   // writes that failed
    };
    static FileStats Stats(File file);

    // Forgets the loaded records (tests start each case from the defaults).
    static void ResetForTests();
};

}  // namespace Oskvane::GameKit
