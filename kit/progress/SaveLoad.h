#pragma once
// Persistence of the three saved records, one MS-NRBF file each under
// <persistent data folder>/save: the disk policy. The bytes themselves are
// SaveFormat's, the file operations SaveDisk's.
//
// Init reads the files at start-up, or writes the defaults where a file is
// missing; afterwards the owners hand over fresh records to save. A save
// replaces the file atomically: the old record or the new one, never a torn
// file. What is there but is not a record of this build is never lost:
// - damaged (undecodable, or too large to be a save): moved to
//   <file>.corrupt, or the first free <file>.corrupt.N, then the defaults are
//   written;
// - of another version: moved to <file>.other-version[.N], then the defaults;
// - cannot be opened (no permission, a folder or a pipe in its place), or
//   damaged and cannot be moved aside: left as it is; the game runs with the
//   defaults in memory and does not write that file this session.
// A failed write is logged once until a write there works again, tried again
// with every later save, and counted in SaveErrors.
//
// A change that spans files (a purchase: coins and soldier) is made inside a
// Together: its saves reach the disk as one durable step through a journal
// in the save folder, which a start finds and completes (SaveJournal.h).
//
// Saves never wait for the disk: each is encoded at once and written by the
// save writer's thread, the newest record of each file first (SaveWriter).
// Init ends with everything on disk, and a Flush makes it so at any moment;
// the world's pause, focus loss, quit and scene change flush by themselves
// once Init has run with that world current. Everything but the writer runs
// on the main thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/core/ClassState.h"
#include "kit/progress/SaveRecords.h"

namespace Oskvane::GameKit {

class SaveLoad {
public:
    SaveLoad() = delete;

    // Start-up, once, before the first scene: inventory, progress, settings.
    static void Init();

    // Encode the record at once and hand it to the save writer; the durable
    // write follows off the caller's thread (SaveWriter).
    static void SaveProgress(const GameKit::ProgressData& data);
    static void SaveInventory(const GameKit::InventoryData& data);
    static void SaveSettings(const GameKit::SettingsData& data);
    // Blocks until every record handed over so far is on disk or has failed;
    // true when each file's newest record is on disk. Runs by itself at the
    // world's pause, focus loss, quit and scene change, and at process exit.
    static bool Flush();

    // While one lives (they nest), saves are held, and when the outermost
    // ends each file's newest record is handed over: one record alone, or
    // several as one change that a kill cannot split.
    class Together {
    public:
        Together();
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;
    };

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
        std::uint64_t saves = 0;     // records handed over by the owners
        std::uint64_t written = 0;   // writes that reached the disk
        std::uint64_t failed = 0;    // writes that failed
        std::uint64_t withheld = 0;  // saves not written: the file was left as it is
    };
    static FileStats Stats(File file);
    // The file was left as it is at start-up (it could not be read, or was
    // damaged and could not be set aside): its saves are withheld, so what
    // needs it to be saved must be refused.
    static bool LeftAlone(File file);
    // Failed writes, withheld saves, and 1 for a save folder that could not
    // be made: what did not reach the disk this session.
    static int SaveErrors();
    // Whether the player's changes are not reaching the disk now: a file was
    // left as it is, or its newest write failed, or the folder could not be
    // made and nothing has been written since. False again once every file's
    // last write has worked (what the screens' warning follows).
    static bool SavesFailing();

    // Runs on the writer's thread after each write that reached the disk
    // (benchmarks, probes); it must not save.
    static void SetWrittenHook(std::function<void(File file, std::span<const std::uint8_t> bytes)> hook);

    // Forgets the loaded records and every count (tests start each case from the defaults).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);
};

}  // namespace Oskvane::GameKit
