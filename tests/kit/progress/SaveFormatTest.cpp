// The save-file bytes alone: encode, decode, damage, and the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Platform.h"
#include "kit/progress/SaveFormat.h"
#include "tests/kit/progress/SaveTestSupport.h"

using namespace Oskvane::GameKit;
using namespace save_tests;
namespace fs = std::filesystem;

TEST(SaveFormat, RecordsSurviveEncodeAndDecode) {
    InventoryData inv;
    inv.unlockedCells = 3;
    inv.data = {{0, "Soldier_2"}, {1, "Soldier_2"}, {2, "é ✓"}, {7, ""}};
    inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3", "Soldier_4", "Soldier_5"};  // capacity 8
    InventoryData empty;
    empty.data.clear();
    empty.unlockedSoldiers.clear();
    for (const InventoryData& in : {inv, empty}) {
        InventoryData out;
        out.unlockedCells = -1;
        ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(in), out), SaveFormat::DecodeResult::Loaded);
        EXPECT_EQ(out.unlockedCells, in.unlockedCells);
        EXPECT_EQ(out.data, in.data);
        EXPECT_EQ(out.unlockedSoldiers, in.unlockedSoldiers);
    }

    SettingsData noLang(false, false, "x");
    noLang.ClearLangCode();
    SettingsData out;
    ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(noLang), out), SaveFormat::DecodeResult::Loaded);
    EXPECT_FALSE(out.HasLangCode());
    EXPECT_FALSE(out.Sounds());
    const Bytes bytes = SaveFormat::Encode(noLang);
    EXPECT_EQ(bytes[bytes.size() - 2], 0x0A);  // ObjectNull in place of the string

    const ProgressData p(-3, 2147483647, 1, 9, 3'155'378'975'999'999'999, false);  // the largest DateTime
    ProgressData q;
    ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(p), q), SaveFormat::DecodeResult::Loaded);
    EXPECT_EQ(q.Level(), -3);
    EXPECT_EQ(q.Coins(), 2147483647);
    EXPECT_EQ(q.ExitTime(), p.ExitTime());
    EXPECT_FALSE(q.FirstLaunch());
}

TEST(SaveFormat, EveryCutAndEveryBitFlipIsHandled) {
    const Bytes files[] = {SaveFormat::Encode(ProgressData()), SaveFormat::Encode(InventoryData()),
                           SaveFormat::Encode(SettingsData())};
    for (int kind = 0; kind < 3; ++kind) {
        const Bytes& whole = files[kind];
        auto decode = [&](const Bytes& b, std::string* why) {
            ProgressData p;
            InventoryData i;
            SettingsData s;
            return kind == 0 ? SaveFormat::Decode(b, p, why) : kind == 1 ? SaveFormat::Decode(b, i, why) : SaveFormat::Decode(b, s, why);
        };
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            std::string why;
            EXPECT_EQ(decode(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), &why),
                      SaveFormat::DecodeResult::Undecodable)
                << kind << " cut at " << cut;
            EXPECT_FALSE(why.empty());
        }
        for (size_t i = 0; i < whole.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                Bytes flipped = whole;
                flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
                decode(flipped, nullptr);  // any outcome but a crash
            }
    }
}

// Files kept in the source tree for the independent Python reader; they must
// stay what the encoder writes. HARROWMERE_UPDATE_GOLDEN=1 rewrites them.
TEST(SaveFormat, GoldenFilesMatchTheEncoder) {
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const std::string dir = std::string(src) + "/tests/data/nrbf/saves/";
    InventoryData inv;
    inv.unlockedCells = 7;
    inv.boughtSoldiers = 12;
    inv.data = {{0, "Soldier_3"}, {1, ""}, {2, "Soldier_3"}, {3, "Soldier_1"}, {4, ""}, {5, ""}, {6, "Soldier_2"}};
    inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3", "Soldier_4", "Soldier_5"};
    SettingsData noLang(false, true, "");
    noLang.ClearLangCode();
    engine::Platform::SetFixedLocalTicks(kNow);
    const std::pair<const char*, Bytes> files[] = {
        {"progress_default.dat", SaveFormat::Encode(ProgressData())},
        {"progress.dat", SaveFormat::Encode(ProgressData(7, 1234, 3, 2, kNow - 5000, false))},
        {"inventory_default.dat", SaveFormat::Encode(InventoryData())},
        {"inventory.dat", SaveFormat::Encode(inv)},
        {"settings_default.dat", SaveFormat::Encode(SettingsData())},
        {"settings_nolang.dat", SaveFormat::Encode(noLang)},
    };
    engine::Platform::SetFixedLocalTicks(0);
    const bool update = std::getenv("HARROWMERE_UPDATE_GOLDEN") != nullptr;
    for (const auto& [name, bytes] : files) {
        if (update) {
            fs::create_directories(dir);
            WriteFile(dir + name, bytes);
        }
        EXPECT_EQ(ReadFile(dir + name), bytes) << name;
    }
}

// Files an earlier build wrote load, and save back to the very same bytes.
TEST(SaveFormat, GoldenFilesDecodeAndEncodeBackToTheSameBytes) {
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const std::string dir = std::string(src) + "/tests/data/nrbf/saves/";
    auto roundTrip = [](const Bytes& bytes, auto record) {
        std::string why;
        if (SaveFormat::Decode(bytes, record, &why) != SaveFormat::DecodeResult::Loaded) return "not loaded: " + why;
        return SaveFormat::Encode(record) == bytes ? std::string() : std::string("other bytes");
    };
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const Bytes bytes = ReadFile(entry.path().string());
        std::string outcome = "no record type";
        if (name.starts_with("progress")) outcome = roundTrip(bytes, ProgressData());
        if (name.starts_with("inventory")) outcome = roundTrip(bytes, InventoryData());
        if (name.starts_with("settings")) outcome = roundTrip(bytes, SettingsData());
        EXPECT_EQ(outcome, "") << name;
        ++files;
    }
    EXPECT_EQ(files, 6);
}
