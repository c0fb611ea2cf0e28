// The three save files on a real disk, in a temporary data folder.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/progress/SaveDisk.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveLoad.h"
#include "tests/kit/progress/SaveTestSupport.h"

using namespace Oskvane::GameKit;
using namespace save_tests;
namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own data folder, a fixed clock and a freshly reset SaveLoad.
// SaveLoad and the platform settings are static, so whatever one test leaves in them would reach
// the next. WriteStoredRecords plays the previous session, the ExpectStored helpers recognise its
// values after Init, and the ExpectDefaults overloads recognise a record that was replaced or
// newly made.
class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/harrowmere-saveload-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        engine::Platform::SetPersistentDataPath(root_);
        // With the clock fixed, a default progress record has ExitTime equal to kNow, which lets
        // the tests compare whole files byte by byte.
        engine::Platform::SetFixedLocalTicks(kNow);
        SaveLoad::ResetForTests();
    }
    void TearDown() override {
        // The overload with an error code reports through ec and does not throw for a filesystem
        // error, so a failed clean-up cannot keep the lines below from resetting the static state.
        std::error_code ec;
        fs::remove_all(root_, ec);
        engine::Platform::SetPersistentDataPath("");
        engine::Platform::SetFixedLocalTicks(0);
        SaveLoad::ResetForTests();
    }

    // Non-default files for all three records, as a previous session left them.
    void WriteStoredRecords() {
        fs::create_directories(SaveLoad::DirPath());
        SaveLoad::SaveProgress(Stored());
        SaveLoad::SaveInventory(StoredInventory());
        SaveLoad::SaveSettings(SettingsData(false, true, "de"));
        // Saves may still be on their way to the disk when the calls return. The tests read,
        // damage or move these files straight afterwards, so the writes have to be finished here.
        SaveLoad::Flush();
    }
    // Each value differs from its default: level 7 against 0, coins 1234 against 0, an exit time
    // 5000 ticks before the fixed clock, and first launch false against true. A record that
    // silently fell back to defaults therefore cannot pass for a loaded one.
    static ProgressData Stored() { return ProgressData(7, 1234, 3, 2, kNow - 5000, false); }
    // Built anew on each call, so a test may change its copy without disturbing what
    // ExpectStoredInventory compares against. Keep the values apart from the defaults, for example
    // 6 unlocked cells against 9.
    static InventoryData StoredInventory() {
        InventoryData inv;
        inv.unlockedCells = 6;
        inv.boughtSoldiers = 11;
        inv.data[4] = "Soldier_3";
        inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3"};
        return inv;
    }
    void ExpectStoredProgress(const ProgressData& p) {
        EXPECT_EQ(p.Level(), 7);
        EXPECT_EQ(p.Coins(), 1234);
        EXPECT_EQ(p.Damage(), 3);
        EXPECT_EQ(p.Income(), 2);
        EXPECT_EQ(p.ExitTime(), kNow - 5000);
        EXPECT_FALSE(p.FirstLaunch());
    }
    void ExpectStoredInventory(const InventoryData& inv) {
        EXPECT_EQ(inv.unlockedCells, 6);
        EXPECT_EQ(inv.boughtSoldiers, 11);
        EXPECT_EQ(inv.data, StoredInventory().data);
        EXPECT_EQ(inv.unlockedSoldiers, StoredInventory().unlockedSoldiers);
    }
    void ExpectStoredSettings(const SettingsData& s) {
        EXPECT_FALSE(s.Sounds());
        EXPECT_TRUE(s.Vibration());
        EXPECT_EQ(s.LangCode(), "de");
    }
    void ExpectDefaults(const ProgressData& p) {
        EXPECT_EQ(p.Version(), 1);
        EXPECT_EQ(p.Level(), 0);
        EXPECT_EQ(p.Coins(), 0);
        EXPECT_EQ(p.Damage(), 0);
        EXPECT_EQ(p.Income(), 0);
        EXPECT_EQ(p.ExitTime(), kNow);
        EXPECT_TRUE(p.FirstLaunch());
    }
    void ExpectDefaults(const InventoryData& inv) {
        const InventoryData fresh;
        // The inventory's default version is 0, while progress and settings start at 1. The
        // version test below relies on this difference.
        EXPECT_EQ(inv.version, 0);
        EXPECT_EQ(inv.unlockedCells, 9);
        EXPECT_EQ(inv.boughtSoldiers, 0);
        EXPECT_EQ(inv.data, fresh.data);
        EXPECT_EQ(inv.unlockedSoldiers, std::vector<std::string>{"Soldier_1"});
    }
    void ExpectDefaults(const SettingsData& s) {
        EXPECT_EQ(s.Version(), 1);
        EXPECT_TRUE(s.Sounds());
        EXPECT_TRUE(s.Vibration());
        EXPECT_EQ(s.LangCode(), "en");
    }

    std::string root_;
};

// A hand-made encoder of the format's primitives, independent of the codec.
struct Stream {
    // The bytes written so far. Each writer appends here and returns the stream, so a chain of
    // calls reads in file order.
    Bytes b;
    Stream& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Stream& i32(std::int32_t v) {
        // Lowest byte first. The cast to unsigned comes before the shift, so a negative id gives
        // its two's complement bytes: -8 becomes F8 FF FF FF.
        for (int i = 0; i < 4; ++i) u8((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Stream& i64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Writes the length in groups of seven bits, lowest group first, with the high bit set on each
    // byte that has another after it. A length of 200 gives 0xC8 (72 plus the mark) and then 0x01.
    // The loop tests at its end, so a zero length still writes one byte.
    Stream& str(std::string_view s) {
        size_t n = s.size();
        do {
            u8((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
            n >>= 7;
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Writes what the three files have in common: the opening, the library under id 2, and the
    // class of object 1 with its member names. It stops after the names, so the caller must go on
    // with the member types, then the library id, then the values in the order of the names.
    Stream& head(std::string_view className, std::initializer_list<const char*> names) {
        u8(0).i32(1).i32(-1).i32(1).i32(0);
        u8(0x0C).i32(2).str("Harrowmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
        // The member count comes from the list itself, so adding a name keeps count and names in
        // step. The caller's type marks and values still have to be extended by hand.
        u8(0x05).i32(1).str(className).i32(static_cast<std::int32_t>(names.size()));
        for (const char* n : names) str(n);
        return *this;
    }
};

// The longer type names below are put together from this one while the program starts. Constants
// in one source file are initialised from top to bottom, so each must stay below those it uses.
const std::string kMs = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kIntS = "[System.Int32, " + kMs + "]";
const std::string kStrS = "[System.String, " + kMs + "]";
const std::string kDict = "System.Collections.Generic.Dictionary`2[" + kIntS + "," + kStrS + "]";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[" + kIntS + "]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kIntS + "," + kStrS + "]";
const std::string kList = "System.Collections.Generic.List`1[" + kStrS + "]";

// The expected bytes are spelled out here and not taken from SaveFormat::Encode. A mistake made
// alike in encoding and decoding would survive a round trip but not this comparison.
Bytes ExpectedDefaultSettings() {
    Stream s;
    s.head("Oskvane.GameKit.Settings+SettingsData", {"<Version>k__BackingField", "<Sounds>k__BackingField",
                                                    "<Vibration>k__BackingField", "<LangCode>k__BackingField"});
    s.u8(0).u8(0).u8(0).u8(1);  // Primitive, Primitive, Primitive, String
    s.u8(8).u8(1).u8(1);        // Int32, Boolean, Boolean
    s.i32(2);                   // library
    s.i32(1).u8(1).u8(1);       // Version 1, Sounds, Vibration
    // Ids are shared by everything in the file: the record has 1 and the library 2, so the first
    // string gets 3.
    s.u8(0x06).i32(3).str("en");
    s.u8(0x0B);
    return s.b;
}

Bytes ExpectedDefaultProgress() {
    Stream s;
    s.head("Oskvane.GameKit.GameController+ProgressData",
           {"<Version>k__BackingField", "<Level>k__BackingField", "<Coins>k__BackingField", "<Damage>k__BackingField",
            "<Income>k__BackingField", "<ExitTime>k__BackingField", "<FirstLaunch>k__BackingField"});
    // One mark for each of the seven members, all primitive, followed by a code for each: five
    // Int32, the date and the Boolean. No strings occur, so no ids beyond 1 and 2 are needed.
    for (int i = 0; i < 7; ++i) s.u8(0);
    s.u8(8).u8(8).u8(8).u8(8).u8(8).u8(13).u8(1);
    s.i32(2);
    s.i32(1).i32(0).i32(0).i32(0).i32(0);
    // The ticks fill the lower 62 bits and the kind the upper two. Kind 2 shifted by 62 sets the
    // top bit alone, leaving the ticks unchanged.
    s.i64(static_cast<std::uint64_t>(kNow) | (std::uint64_t{2} << 62));  // kind Local
    s.u8(1).u8(0x0B);
    return s.b;
}

// Objects are written level by level. The record refers to 3 (dictionary) and 4 (list), the
// dictionary to 5 and 6, the list to 7, and the bodies then follow in the order 3, 4, 5, 6, 7. A
// new member that is an object would shift the ids after it.
Bytes ExpectedDefaultInventory() {
    Stream s;
    s.head("Harrowmere.Inventory+InventoryData", {"version", "unlockedCells", "boughtSoldiers", "data", "unlockedSoldiers"});
    s.u8(0).u8(0).u8(0).u8(3).u8(3);
    s.u8(8).u8(8).u8(8).str(kDict).str(kList);
    s.i32(2);
    // Version 0, 9 unlocked cells, nothing bought, and then only references to the dictionary and
    // the list, whose contents come further down.
    s.i32(0).i32(9).i32(0).u8(0x09).i32(3).u8(0x09).i32(4);
    // Dictionary, id 3.
    s.u8(0x04).i32(3).str(kDict).i32(4).str("Version").str("Comparer").str("HashSize").str("KeyValuePairs");
    s.u8(0).u8(3).u8(0).u8(3).u8(8).str(kComparer).u8(8).str(kPair + "[]");
    s.i32(9).u8(0x09).i32(5).i32(17).u8(0x09).i32(6);
    // List, id 4.
    s.u8(0x04).i32(4).str(kList).i32(3).str("_items").str("_size").str("_version");
    s.u8(6).u8(0).u8(0).u8(8).u8(8);
    // The items are a reference to object 7. The size is 1 although that array has room for 4, so
    // a reader has to take the size, not the array length, as the number of soldiers.
    s.u8(0x09).i32(7).i32(1).i32(1);
    // Comparer, id 5, no members.
    s.u8(0x04).i32(5).str(kComparer).i32(0);
    // The pairs, id 6: struct elements under negative ids.
    s.u8(0x07).i32(6).u8(0).i32(1).i32(9).u8(3).str(kPair);
    // The first pair, id -8, spells out its class with member names and types. The later pairs
    // only point back to -8 for them.
    s.u8(0x04).i32(-8).str(kPair).i32(2).str("key").str("value").u8(0).u8(1).u8(8);
    // Key 0 holds the starting soldier. The string gets id 9 at its first use, and the list's
    // single item further down refers to that id without repeating the text.
    s.i32(0).u8(0x06).i32(9).str("Soldier_1");
    // Key 1 is the first to use the string with id 11, so the text is written here and the
    // remaining cells refer to it.
    s.u8(0x01).i32(-10).i32(-8).i32(1).u8(0x06).i32(11).str("");
    // Pair ids go on downwards in step with the keys: key 2 gets -12 and key 8 gets -18. The
    // number 11 is skipped because the string above has taken it.
    for (int key = 2; key < 9; ++key) s.u8(0x01).i32(-10 - key).i32(-8).i32(key).u8(0x09).i32(11);
    // The list's items, id 7: capacity 4, one item, three nulls.
    s.u8(0x11).i32(7).i32(4).u8(0x09).i32(9).u8(0x0D).u8(3);
    s.u8(0x0B);
    return s.b;
}

}  // namespace

TEST_F(SaveLoadTest, FirstStartCreatesTheFolderAndTheDefaultFiles) {
    ASSERT_FALSE(fs::exists(SaveLoad::DirPath()));
    SaveLoad::Init();
    ASSERT_TRUE(fs::is_directory(SaveLoad::DirPath()));
    EXPECT_EQ(SaveLoad::DirPath(), root_ + "/save");
    EXPECT_EQ(SaveLoad::ProgressPath(), root_ + "/save/progress.dat");

    ExpectDefaults(SaveLoad::ProgressData());
    ExpectDefaults(SaveLoad::InventoryData());
    ExpectDefaults(SaveLoad::SettingsData());
    // The files are compared with the hand-made bytes, so a change in the encoding shows here even
    // if the codec still reads its own output.
    EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), ExpectedDefaultProgress());
    EXPECT_EQ(ReadFile(SaveLoad::InventoryPath()), ExpectedDefaultInventory());
    EXPECT_EQ(ReadFile(SaveLoad::SettingsPath()), ExpectedDefaultSettings());
    // Exactly three entries also means that no temporary file stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(SaveLoad::DirPath()), fs::directory_iterator()), 3);
}

TEST_F(SaveLoadTest, DefaultFilesAreWrittenInTheOrderInventoryProgressSettings) {
    // The folder is made before Init because a watch can only be placed on a directory that
    // exists.
    fs::create_directories(SaveLoad::DirPath());
    // Without the non-blocking flag the read loop below would wait for ever once the queue is
    // empty. With it the last read returns -1 and the loop ends.
    const int fd = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Watches for both ways a file can become complete: renamed into place, or written directly
    // and closed. Events for names containing .tmp are dropped below, so only the finishing step
    // of each save is listed.
    ASSERT_GE(::inotify_add_watch(fd, SaveLoad::DirPath().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    SaveLoad::Init();
    std::vector<std::string> finished;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment.
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const std::string name = e->len ? e->name : "";
            if (name.find(".tmp") == std::string::npos) finished.push_back(name);
            // Events vary in length: the fixed part is followed by len bytes of name, padding
            // included. Stepping by the fixed size alone would land in the middle of a name.
            p += sizeof(inotify_event) + e->len;
        }
    ::close(fd);
    EXPECT_EQ(finished, (std::vector<std::string>{"inventory.dat", "progress.dat", "settings.dat"}));
}

TEST_F(SaveLoadTest, StoredFilesAreLoadedAndHeldRecordsKeepTheirStartUpValues) {
    WriteStoredRecords();
    const Bytes progressBefore = ReadFile(SaveLoad::ProgressPath());
    SaveLoad::Init();
    ExpectStoredProgress(SaveLoad::ProgressData());
    ExpectStoredInventory(SaveLoad::InventoryData());
    ExpectStoredSettings(SaveLoad::SettingsData());
    EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), progressBefore);  // loading writes nothing

    // Later saves reach the files only.
    SaveLoad::SaveProgress(ProgressData(8, 99, 0, 0, kNow, true));
    InventoryData inv = StoredInventory();
    inv.data[0] = "";
    SaveLoad::SaveInventory(inv);
    SaveLoad::SaveSettings(SettingsData(true, false, "fr"));
    EXPECT_TRUE(SaveLoad::Flush());
    // The accessors still give the records Init loaded: level 7 here, while the file decodes to
    // level 8 below. Code that needs the newest values cannot get them by asking SaveLoad again
    // after a save.
    ExpectStoredProgress(SaveLoad::ProgressData());
    ExpectStoredInventory(SaveLoad::InventoryData());
    ExpectStoredSettings(SaveLoad::SettingsData());
    ProgressData reread;
    ASSERT_EQ(SaveFormat::Decode(ReadFile(SaveLoad::ProgressPath()), reread), SaveFormat::DecodeResult::Loaded);
    EXPECT_EQ(reread.Level(), 8);
    EXPECT_EQ(reread.Coins(), 99);
}

TEST_F(SaveLoadTest, SavingTheSameRecordAgainGivesTheSameBytes) {
    fs::create_directories(SaveLoad::DirPath());
    SaveLoad::SaveInventory(StoredInventory());
    SaveLoad::Flush();
    const Bytes first = ReadFile(SaveLoad::InventoryPath());
    SaveLoad::SaveInventory(StoredInventory());
    SaveLoad::Flush();
    EXPECT_EQ(ReadFile(SaveLoad::InventoryPath()), first);
    // And a file read back and saved again is unchanged.
    InventoryData loaded;
    ASSERT_EQ(SaveFormat::Decode(first, loaded), SaveFormat::DecodeResult::Loaded);
    // Encoding a decoded record must give back the same bytes, so decoding may lose nothing that
    // encoding needs, the order of entries included.
    EXPECT_EQ(SaveFormat::Encode(loaded), first);
    for (const auto& entry : fs::directory_iterator(SaveLoad::DirPath()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A damaged file: kept aside, replaced by the defaults; the others still load.
TEST_F(SaveLoadTest, UndecodableFilesAreKeptAsideAndReplacedByDefaults) {
    // Serves two cases: whole, as a valid file of the wrong record type, and cut to 60 bytes. The
    // library name starts at offset 23 and is 65 characters long, so that cut falls inside a
    // string whose length is already announced.
    const Bytes settings = SaveFormat::Encode(SettingsData(false, false, "it"));
    Bytes flipped = SaveFormat::Encode(Stored());
    flipped[flipped.size() - 1] = 0x42;  // no MessageEnd
    Bytes otherClass = SaveFormat::Encode(Stored());
    const std::string needle = "GameController+ProgressData", other = "GameController+ProgressDatb";
    // Both names have the same length, so the length prefix and all later offsets stay right. The
    // class name is then the only thing wrong with the file.
    std::copy(other.begin(), other.end(), std::search(otherClass.begin(), otherClass.end(), needle.begin(), needle.end()));
    struct Case {
        const char* name;
        Bytes content;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut short", Bytes(settings.begin(), settings.begin() + 60)},
        {"damaged end", flipped},
        {"another record type", settings},
        {"another class", otherClass},
        {"huge", Bytes(3u << 20, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveLoad::ResetForTests();
        fs::remove_all(SaveLoad::DirPath());
        WriteStoredRecords();
        WriteFile(SaveLoad::ProgressPath(), c.content);
        // Capturing starts after the files are prepared, so the single expected line comes from
        // Init.
        engine::LogCapture log;
        SaveLoad::Init();
        ExpectDefaults(SaveLoad::ProgressData());
        ExpectStoredInventory(SaveLoad::InventoryData());
        ExpectStoredSettings(SaveLoad::SettingsData());
        EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), ExpectedDefaultProgress());
        EXPECT_EQ(ReadFile(SaveLoad::ProgressPath() + ".corrupt"), c.content);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("kept as '" + SaveLoad::ProgressPath() + ".corrupt'"), std::string::npos);
    }
}

// Tries every length from 0 up to one byte short of the whole file, for each of the three files in
// turn, and checks that the damage stays with the file that was cut.
TEST_F(SaveLoadTest, EveryTruncationOfEveryFileAtStartUp) {
    WriteStoredRecords();
    const std::string paths[] = {SaveLoad::InventoryPath(), SaveLoad::ProgressPath(), SaveLoad::SettingsPath()};
    Bytes stored[3];
    for (int k = 0; k < 3; ++k) stored[k] = ReadFile(paths[k]);
    // Each cut makes Init log a warning, which would flood the output over the whole loop, so the
    // echo is off until the loop ends or a failure is reported.
    engine::Log::SetEcho(false);
    for (int k = 0; k < 3; ++k)
        for (size_t cut = 0; cut < stored[k].size(); ++cut) {
            SaveLoad::ResetForTests();
            // The copy of the previous round has to go, or the check for it below would pass
            // without this cut having been noticed. It would also push the new copy to a numbered
            // name.
            fs::remove(paths[k] + ".corrupt");
            // The previous Init replaced the cut file with defaults, so all three are put back
            // before the next cut is made.
            for (int o = 0; o < 3; ++o) WriteFile(paths[o], stored[o]);
            WriteFile(paths[k], Bytes(stored[k].begin(), stored[k].begin() + static_cast<long>(cut)));
            SaveLoad::Init();
            ASSERT_TRUE(fs::exists(paths[k] + ".corrupt")) << k << " cut at " << cut;
            if (k != 0) ExpectStoredInventory(SaveLoad::InventoryData());
            if (k != 1) ExpectStoredProgress(SaveLoad::ProgressData());
            if (k != 2) ExpectStoredSettings(SaveLoad::SettingsData());
            if (k == 0) ExpectDefaults(SaveLoad::InventoryData());
            if (k == 1) ExpectDefaults(SaveLoad::ProgressData());
            if (k == 2) ExpectDefaults(SaveLoad::SettingsData());
            // The ExpectStored and ExpectDefaults helpers record failures without ending the test.
            // This stops at the first bad cut and names it, where thousands of repeated messages
            // would hide it.
            if (HasFailure()) {
                engine::Log::SetEcho(true);
                FAIL() << k << " cut at " << cut;
            }
        }
    engine::Log::SetEcho(true);
}

// The rule is kept (no migration: the defaults replace it), but the file
// goes aside first: one flipped bit in its version must not lose the progress.
TEST_F(SaveLoadTest, AnotherVersionIsSetAsideAndReplacedByDefaults) {
    // One version below and one above the accepted 1, so neither an older nor a newer file is
    // taken.
    for (const int version : {0, 2}) {
        SCOPED_TRACE(version);
        SaveLoad::ResetForTests();
        fs::remove_all(SaveLoad::DirPath());
        WriteStoredRecords();
        ProgressData old = Stored();
        // Only the version changes and the file is written in the normal way, so it decodes well.
        // That is why it goes to .other-version and no .corrupt copy may appear.
        old.SetVersion(version);
        SaveLoad::SaveProgress(old);
        SaveLoad::Flush();
        const Bytes oldBytes = ReadFile(SaveLoad::ProgressPath());
        engine::LogCapture log;
        SaveLoad::Init();
        ExpectDefaults(SaveLoad::ProgressData());
        EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), ExpectedDefaultProgress());
        EXPECT_EQ(ReadFile(SaveLoad::ProgressPath() + ".other-version"), oldBytes);
        EXPECT_FALSE(fs::exists(SaveLoad::ProgressPath() + ".corrupt"));
        ExpectStoredInventory(SaveLoad::InventoryData());
        ExpectStoredSettings(SaveLoad::SettingsData());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("another version"), std::string::npos);
    }
    // The inventory is accepted with version 0 only.
    SaveLoad::ResetForTests();
    InventoryData inv = StoredInventory();
    // Version 1 is right for progress and settings but foreign for the inventory, so one version
    // number shared by all the records would fail here.
    inv.version = 1;
    SaveLoad::SaveInventory(inv);
    SaveLoad::Init();
    ExpectDefaults(SaveLoad::InventoryData());
    EXPECT_EQ(ReadFile(SaveLoad::InventoryPath()), ExpectedDefaultInventory());
}

// A value no game in play holds (one flipped sign bit, a hand edit) is
// damage: the file goes aside as such, the defaults replace it, the other
// files load.
TEST_F(SaveLoadTest, ValuesNoGameCanHoldAreDamage) {
    // The bytes come from the real encoder, so their structure is sound and only a check of the
    // values themselves can reject them.
    const auto progress = [](int level, int coins, int damage, int income) {
        return SaveFormat::Encode(ProgressData(level, coins, damage, income, kNow, false));
    };
    const auto inventory = [](std::string soldier, int bought) {
        // Starts from the stored inventory and changes just cell 2 and the purchase count. Each
        // case passes an acceptable value for one of them, so the other is the sole reason for
        // refusal.
        InventoryData inv = StoredInventory();
        inv.data[2] = std::move(soldier);
        inv.boughtSoldiers = bought;
        return SaveFormat::Encode(inv);
    };
    struct Case {
        const char* what;
        bool isProgress;
        Bytes content;
    };
    // -2147483645 is level 3 with its sign bit set (0x80000003), the damage a single flipped bit
    // does. Grades 0 and 10 must both be refused, as must a name that is not a soldier.
    const Case cases[] = {
        {"a negative level", true, progress(-2147483645, 10, 0, 0)},
        {"negative coins", true, progress(3, -1, 0, 0)},
        {"a negative power level", true, progress(3, 10, -4, 0)},
        {"a negative income level", true, progress(3, 10, 0, INT32_MIN)},
        {"grade 0", false, inventory("Soldier_0", 11)},
        {"grade 10", false, inventory("Soldier_10", 11)},
        {"not a soldier", false, inventory("Zombie_1", 11)},
        {"a negative purchase count", false, inventory("Soldier_2", -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveLoad::ResetForTests();
        fs::remove_all(SaveLoad::DirPath());
        WriteStoredRecords();
        const std::string path = c.isProgress ? SaveLoad::ProgressPath() : SaveLoad::InventoryPath();
        WriteFile(path, c.content);
        engine::LogCapture log;
        SaveLoad::Init();
        if (c.isProgress) {
            ExpectDefaults(SaveLoad::ProgressData());
            ExpectStoredInventory(SaveLoad::InventoryData());
        } else {
            ExpectDefaults(SaveLoad::InventoryData());
            ExpectStoredProgress(SaveLoad::ProgressData());
        }
        ExpectStoredSettings(SaveLoad::SettingsData());
        EXPECT_EQ(ReadFile(path + ".corrupt"), c.content);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("cannot be read"), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find("kept as '" + path + ".corrupt'"), std::string::npos);
    }
}

// A second damage must not replace the copy of the first; a name already
// taken (even by a folder) is passed over.
TEST_F(SaveLoadTest, EachDamagedFileKeepsANumberedCopy) {
    WriteStoredRecords();
    const std::string path = SaveLoad::ProgressPath();
    fs::create_directory(path + ".corrupt");
    WriteFile(path + ".corrupt/note", {7});
    const Bytes damage[] = {{1, 2, 3}, {4, 5}, {}};
    for (int i = 0; i < 3; ++i) {
        // Unlike the other loops, this one does not empty the folder, because the copies of
        // earlier rounds have to be there for the next to step past. The folder holds the plain
        // name, so the rounds end at .corrupt.1, .corrupt.2 and .corrupt.3.
        SaveLoad::ResetForTests();
        WriteFile(path, damage[i]);
        engine::LogCapture log;
        SaveLoad::Init();
        ExpectDefaults(SaveLoad::ProgressData());
        EXPECT_EQ(ReadFile(path), ExpectedDefaultProgress());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("kept as '" + path + ".corrupt." + std::to_string(i + 1) + "'"),
                  std::string::npos);
    }
    // Checked only after the last round, so a later copy that overwrote an earlier one would show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(path + ".corrupt." + std::to_string(i + 1)), damage[i]) << i;
    EXPECT_EQ(ReadFile(path + ".corrupt/note"), Bytes{7});
}

namespace {

// Makes one operation fail on one path for as long as it lives.
class InjectedFault {
public:
    InjectedFault(SaveDisk::Op op, std::string path) {
        // The hook answers with an error text to make the operation fail, or with an empty string
        // to let it go on. It outlives the constructor's arguments, so it keeps copies of the
        // operation and the path.
        SaveDisk::SetFaultForTests([op, path](SaveDisk::Op o, const std::string& p) {
            return o == op && p == path ? std::string("refused (injected)") : std::string();
        });
    }
    // Clears the hook outright and does not bring back an earlier one, so the lifetimes of two
    // faults must not overlap.
    ~InjectedFault() { SaveDisk::SetFaultForTests(nullptr); }
};

// What stands at a path: its type and, for a regular file, its bytes.
std::string Snapshot(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the path itself and does not follow a link.
    const auto type = fs::symlink_status(path, ec).type();
    // Anything but a regular file is described by its type alone. Opening a named pipe to read it
    // would block here until some writer came along.
    if (type != fs::file_type::regular) return "type " + std::to_string(static_cast<int>(type));
    const Bytes b = ReadFile(path);
    return "file " + std::string(b.begin(), b.end());
}

}  // namespace

// A file that is there but cannot be read may hold the player's progress:
// it is not taken for damage, not moved, and not written over by later saves.
TEST_F(SaveLoadTest, AFileThatCannotBeOpenedIsLeftAloneAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a folder in its place", [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
             WriteFile(p + "/inside", {1});
         }},
        {"a named pipe in its place", [](const std::string& p) {
             fs::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         }},
        {"an open error on an intact file", [](const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveLoad::ResetForTests();
        fs::remove_all(SaveLoad::DirPath());
        WriteStoredRecords();
        const std::string path = SaveLoad::ProgressPath();
        c.make(path);
        const std::string before = Snapshot(path);
        // In the third case the file is intact, and this refused read is all that stands between
        // Init and its contents.
        const InjectedFault fault(SaveDisk::Op::Read, path);
        engine::LogCapture log;
        SaveLoad::Init();
        ExpectDefaults(SaveLoad::ProgressData());
        ExpectStoredInventory(SaveLoad::InventoryData());
        ExpectStoredSettings(SaveLoad::SettingsData());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("cannot be opened"), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find("left as it is"), std::string::npos);

        // Saved twice on purpose: both saves must count as withheld and as errors, but only the
        // first may add a log line. With the line from Init that makes two.
        SaveLoad::SaveProgress(Stored());
        SaveLoad::SaveProgress(Stored());
        SaveLoad::Flush();
        EXPECT_EQ(Snapshot(path), before);
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        EXPECT_EQ(SaveLoad::Stats(SaveLoad::File::Progress).withheld, 2u);
        EXPECT_EQ(SaveLoad::SaveErrors(), 2);
        EXPECT_EQ(log.Lines().size(), 2u);  // one more line for the first withheld save
    }
}

// The same through a real permission; root reads every file, so there the
// open error is covered by the injected one above.
TEST_F(SaveLoadTest, AFileWithoutReadPermissionIsLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
    WriteStoredRecords();
    const std::string path = SaveLoad::ProgressPath();
    const Bytes before = ReadFile(path);
    fs::permissions(path, fs::perms::none);
    SaveLoad::Init();
    SaveLoad::SaveProgress(ProgressData());
    // The permission has to come back before the comparison, since the test itself could not read
    // the file without it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ExpectDefaults(SaveLoad::ProgressData());
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(SaveLoad::Stats(SaveLoad::File::Progress).withheld, 1u);
}

TEST_F(SaveLoadTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    struct Case {
        const char* name;
        bool refuseRename;
    };
    for (const Case c : {Case{"the rename is refused", true}, Case{"every copy name is taken", false}}) {
        SCOPED_TRACE(c.name);
        SaveLoad::ResetForTests();
        fs::remove_all(SaveLoad::DirPath());
        WriteStoredRecords();
        const std::string path = SaveLoad::ProgressPath();
        const Bytes damaged = {9, 9, 9};
        WriteFile(path, damaged);
        if (!c.refuseRename) {
            WriteFile(path + ".corrupt", {});
            // Together with the plain .corrupt this takes 100 names, the last being .corrupt.99.
            // The check for .corrupt.100 below shows that the search ends there and does not go on
            // for ever.
            for (int n = 1; n < 100; ++n) WriteFile(path + ".corrupt." + std::to_string(n), {});
        }
        const InjectedFault fault(SaveDisk::Op::Rename, c.refuseRename ? path : "");
        engine::LogCapture log;
        SaveLoad::Init();
        ExpectDefaults(SaveLoad::ProgressData());
        ExpectStoredInventory(SaveLoad::InventoryData());
        // The defaults exist in memory only. With no copy made, writing them to the file would
        // destroy the sole remains of the player's data.
        EXPECT_EQ(ReadFile(path), damaged);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("cannot be set aside"), std::string::npos);
        SaveLoad::SaveProgress(Stored());
        SaveLoad::Flush();
        EXPECT_EQ(ReadFile(path), damaged);
        EXPECT_FALSE(fs::exists(path + ".corrupt.100"));
        EXPECT_EQ(SaveLoad::Stats(SaveLoad::File::Progress).withheld, 1u);
    }
}

TEST_F(SaveLoadTest, AFolderThatCannotBeCreatedIsLoggedOnceAndTheGameGoesOn) {
    fs::create_directories(root_);
    WriteFile(SaveLoad::DirPath(), {1, 2, 3});  // a file where the folder belongs
    engine::LogCapture log;
    SaveLoad::Init();
    SaveLoad::SaveProgress(Stored());
    SaveLoad::SaveSettings(SettingsData());
    ExpectDefaults(SaveLoad::ProgressData());
    ExpectDefaults(SaveLoad::InventoryData());
    ExpectDefaults(SaveLoad::SettingsData());
    // One line in all, although three files could not be stored and two saves followed: the folder
    // is the common cause and is reported once.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("save folder"), std::string::npos);
    EXPECT_GE(SaveLoad::SaveErrors(), 1);
}

TEST_F(SaveLoadTest, AFailedSaveLeavesTheOldFileWholeAndIsLoggedOnce) {
    WriteStoredRecords();
    const Bytes before = ReadFile(SaveLoad::ProgressPath());
    // Held in an optional so that the fault can be lifted and set again within the test. It is
    // built in place because the destructor of a temporary would clear the hook at once.
    std::optional<InjectedFault> fault(std::in_place, SaveDisk::Op::Write, SaveLoad::ProgressPath());
    engine::LogCapture log;
    for (int coins = 0; coins < 3; ++coins) SaveLoad::SaveProgress(ProgressData(1, coins, 0, 0, kNow, true));
    EXPECT_FALSE(SaveLoad::Flush());
    EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), before);
    EXPECT_EQ(log.Lines().size(), 1u);
    SaveLoad::SaveSettings(SettingsData());  // another file is unaffected
    SaveLoad::Flush();
    EXPECT_EQ(log.Lines().size(), 1u);

    // Once writing works again a later failure is reported afresh.
    fault.reset();
    // The save that succeeds also re-arms the report, which is why the failure after it adds a
    // second line where the repeated failures above added none.
    SaveLoad::SaveProgress(Stored());
    EXPECT_TRUE(SaveLoad::Flush());
    EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), SaveFormat::Encode(Stored()));
    fault.emplace(SaveDisk::Op::Write, SaveLoad::ProgressPath());
    SaveLoad::SaveProgress(Stored());
    SaveLoad::Flush();
    EXPECT_EQ(log.Lines().size(), 2u);
}

namespace {

// A disk that takes no more than `bytes` per file, as a full one does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights. The limit holds for the whole process,
        // so keep the object's scope small.
        const rlimit limit{bytes, old_.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

// A full disk: nothing is lost or torn, every failure counts, and the next
// save after the disk has room again writes the newest values.
TEST_F(SaveLoadTest, SavesOnAFullDiskFailWholeAndLaterSavesTryAgain) {
    WriteStoredRecords();
    const Bytes before = ReadFile(SaveLoad::ProgressPath());
    engine::LogCapture log;
    {
        // 16 bytes is too little for any save file, since the opening that head() writes is
        // already 17 bytes long. The inner block lifts the limit before the files are read and
        // saved again.
        const FileSizeLimit full(16);
        for (int coins = 0; coins < 3; ++coins) {
            SaveLoad::SaveProgress(ProgressData(1, coins, 0, 0, kNow, true));
            // Flushing inside the loop makes each save a write attempt of its own, so exactly
            // three failures can be counted.
            EXPECT_FALSE(SaveLoad::Flush());
        }
    }
    EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), before);
    EXPECT_EQ(SaveLoad::Stats(SaveLoad::File::Progress).failed, 3u);
    EXPECT_EQ(SaveLoad::SaveErrors(), 3);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("File too large"), std::string::npos) << log.Lines()[0].text;

    // The stored records were written earlier in this test and are already in the count, so the
    // check below is for one more and not for a fixed number.
    const std::uint64_t written = SaveLoad::Stats(SaveLoad::File::Progress).written;
    // Coins 3 was not among the failed values 0 to 2, so the file can only match if this newest
    // save was written.
    SaveLoad::SaveProgress(ProgressData(1, 3, 0, 0, kNow, true));
    EXPECT_TRUE(SaveLoad::Flush());
    EXPECT_EQ(ReadFile(SaveLoad::ProgressPath()), SaveFormat::Encode(ProgressData(1, 3, 0, 0, kNow, true)));
    EXPECT_EQ(SaveLoad::Stats(SaveLoad::File::Progress).written, written + 1);
    for (const auto& entry : fs::directory_iterator(SaveLoad::DirPath()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The moments a player may leave make every save durable before they return;
// the disk here takes a tenth of a second a write, so without the flush the
// newest record would still be on its way.
TEST_F(SaveLoadTest, PauseFocusLossSceneChangeAndQuitMakeTheSavesDurable) {
    engine::World world;
    world.RegisterScene("Empty", [](engine::World&) {});
    SaveLoad::Init();
    // Slows each write but returns an empty string, so the write still goes ahead.
    SaveDisk::SetFaultForTests([](SaveDisk::Op op, const std::string&) {
        if (op == SaveDisk::Op::Write) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::string();
    });
    struct Case {
        const char* name;
        std::function<void()> moment;
    };
    const Case cases[] = {
        {"pause", [&] { world.SendApplicationPause(true); }},
        {"focus loss", [&] { world.SendApplicationFocus(false); }},
        {"scene change", [&] { world.LoadSceneNow(0); }},
        {"quit", [&] { world.Quit(); }},
    };
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each moment saves a new number of coins, 1 to 4, so a file left over from the moment
        // before cannot satisfy the check.
        SaveLoad::SaveProgress(ProgressData(0, ++coins, 0, 0, kNow, true));
        // There is no Flush between this and the read below, so the moment itself has to wait for
        // the write.
        c.moment();
        ProgressData stored;
        ASSERT_EQ(SaveFormat::Decode(ReadFile(SaveLoad::ProgressPath()), stored), SaveFormat::DecodeResult::Loaded);
        EXPECT_EQ(stored.Coins(), coins);
    }
    // This hook was set directly and not through InjectedFault, so it has to be removed by hand or
    // the following tests would run with the slow disk.
    SaveDisk::SetFaultForTests(nullptr);
}

// A save that is a link: one whose target is missing (a drive not mounted) is
// not a first start, so the link is left alone and nothing is written; one to
// a file elsewhere is the player's choice of place, read and written through
// (the file there is replaced whole, the link stays).
TEST_F(SaveLoadTest, ASaveThatIsALinkIsWrittenThroughOrLeftAloneWhenItLeadsNowhere) {
    struct Case {
        const char* name;
        bool targetExists;
    };
    for (const Case c : {Case{"a link to a missing file", false}, Case{"a link to a file elsewhere", true}}) {
        SCOPED_TRACE(c.name);
        SaveLoad::ResetForTests();
        fs::remove_all(root_ + "/elsewhere");
        fs::remove_all(SaveLoad::DirPath());
        WriteStoredRecords();
        const std::string path = SaveLoad::ProgressPath(), target = root_ + "/elsewhere/progress.dat";
        fs::create_directories(root_ + "/elsewhere");
        // Moves the real file to the link's target. In the other case it stays and is deleted
        // below, which leaves the new link pointing at nothing.
        if (c.targetExists) fs::rename(path, target);
        fs::remove(path);
        fs::create_symlink(target, path);
        SaveLoad::ResetForTests();
        engine::LogCapture log;
        SaveLoad::Init();
        if (c.targetExists) {
            ExpectStoredProgress(SaveLoad::ProgressData());
        } else {
            ExpectDefaults(SaveLoad::ProgressData());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].text.find("symbolic link to a file that does not exist"), std::string::npos);
        }
        ExpectStoredInventory(SaveLoad::InventoryData());
        SaveLoad::SaveProgress(ProgressData(8, 5, 3, 2, kNow, false));
        SaveLoad::Flush();
        // Renaming a finished file over the link's own path would turn the link into a plain file,
        // so the replacement has to happen at the target.
        EXPECT_TRUE(fs::is_symlink(path));
        // For the missing target this also checks that the save did not create it, as that could
        // put a stray file where the drive is mounted later.
        EXPECT_EQ(fs::exists(target), c.targetExists);
        EXPECT_EQ(SaveLoad::SavesFailing(), !c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(ReadFile(target), SaveFormat::Encode(ProgressData(8, 5, 3, 2, kNow, false)));
            EXPECT_EQ(SaveLoad::SaveErrors(), 0);
        }
    }
}

// The screens warn while saves fail and stop once one gets through again.
TEST_F(SaveLoadTest, SavesFailingHoldsFromAFailedWriteUntilTheNextOneWorks) {
    WriteStoredRecords();
    EXPECT_FALSE(SaveLoad::SavesFailing());
    {
        // The block ends the fault, so the save after it meets a working disk.
        const InjectedFault fault(SaveDisk::Op::Write, SaveLoad::ProgressPath());
        SaveLoad::SaveProgress(Stored());
        SaveLoad::Flush();
        EXPECT_TRUE(SaveLoad::SavesFailing());
        SaveLoad::SaveSettings(SettingsData());  // another file's success does not end it
        SaveLoad::Flush();
        EXPECT_TRUE(SaveLoad::SavesFailing());
    }
    SaveLoad::SaveProgress(Stored());
    SaveLoad::Flush();
    EXPECT_FALSE(SaveLoad::SavesFailing());
}
