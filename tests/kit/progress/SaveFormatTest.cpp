// The save-file bytes alone: encode, decode, damage, and the golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/platform/Platform.h"
#include "kit/progress/SaveFormat.h"
#include "tests/kit/progress/SaveTestSupport.h"

using namespace Oskvane::GameKit;
using namespace save_tests;
namespace fs = std::filesystem;

TEST(SaveFormat, RecordsSurviveEncodeAndDecode) {
    InventoryData inv;
    inv.unlockedCells = 3;
    // "Soldier_2" stands in two cells and in the list, so the decoder has to follow references to
    // a string already read. The accented letter and the tick take several UTF-8 bytes, so a
    // length counted in characters would break here, and keys 3 to 6 are left out to show that
    // cells need not be consecutive.
    inv.data = {{0, "Soldier_2"}, {1, "Soldier_2"}, {2, "é ✓"}, {7, ""}};
    inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3", "Soldier_4", "Soldier_5"};  // capacity 8
    // A default inventory is not empty: it has nine cells and one soldier, so both collections are
    // cleared by hand.
    InventoryData empty;
    empty.data.clear();
    empty.unlockedSoldiers.clear();
    for (const InventoryData& in : {inv, empty}) {
        InventoryData out;
        // The default of 9 is also what the second record holds, so without this -1 a field the
        // decoder skipped would go unnoticed.
        out.unlockedCells = -1;
        ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(in), out), SaveFormat::DecodeResult::Loaded);
        EXPECT_EQ(out.unlockedCells, in.unlockedCells);
        EXPECT_EQ(out.data, in.data);
        EXPECT_EQ(out.unlockedSoldiers, in.unlockedSoldiers);
    }

    SettingsData noLang(false, false, "x");
    // No language is a state of its own, different from an empty string, and must come back as
    // such.
    noLang.ClearLangCode();
    SettingsData out;
    ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(noLang), out), SaveFormat::DecodeResult::Loaded);
    EXPECT_FALSE(out.HasLangCode());
    EXPECT_FALSE(out.Sounds());
    const Bytes bytes = SaveFormat::Encode(noLang);
    // The last byte is MessageEnd and the language is the last member, so a null there is the last
    // byte but one.
    EXPECT_EQ(bytes[bytes.size() - 2], 0x0A);  // ObjectNull in place of the string

    // A negative level and the largest int go through unchanged: the format keeps what it is
    // given, and the limits are the controller's business.
    const ProgressData p(-3, 2147483647, 1, 9, 3'155'378'975'999'999'999, false);  // the largest DateTime
    ProgressData q;
    ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(p), q), SaveFormat::DecodeResult::Loaded);
    EXPECT_EQ(q.Level(), -3);
    EXPECT_EQ(q.Coins(), 2147483647);
    EXPECT_EQ(q.ExitTime(), p.ExitTime());
    EXPECT_FALSE(q.FirstLaunch());
}

TEST(SaveFormat, EveryCutIsUndecodable) {
    const Bytes files[] = {SaveFormat::Encode(ProgressData()), SaveFormat::Encode(InventoryData()),
                           SaveFormat::Encode(SettingsData())};
    for (int kind = 0; kind < 3; ++kind) {
        const Bytes& whole = files[kind];
        // Builds fresh records for each call, so nothing from an earlier cut can help a later one,
        // and picks the overload by the same index as files.
        auto decode = [&](const Bytes& b, std::string* why) {
            ProgressData p;
            InventoryData i;
            SettingsData s;
            return kind == 0 ? SaveFormat::Decode(b, p, why) : kind == 1 ? SaveFormat::Decode(b, i, why) : SaveFormat::Decode(b, s, why);
        };
        // Runs from the empty file up to the one that lacks just its last byte. None of them may
        // load, not even partly, and the decoder has to give a reason.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            std::string why;
            EXPECT_EQ(decode(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), &why),
                      SaveFormat::DecodeResult::Undecodable)
                << kind << " cut at " << cut;
            EXPECT_FALSE(why.empty());
        }
    }
}

namespace {

// Where a byte of a save file stands, which decides what flipping one of its bits does.
enum class Place {
    Version,    // the record's version: another version
    Name,       // the class name or a member name: undecodable
    Value,      // a value of the record's own: that value
    Structure,  // anything else of the record: never taken for other values
    Nested,     // inside the inventory's collections: whatever loads saves back the same
};

// One Place for each byte, Structure until marked otherwise. A later mark replaces an earlier one,
// so wide ranges are marked before the narrow ones inside them.
struct Layout {
    std::vector<Place> places;
    explicit Layout(const Bytes& bytes) : places(bytes.size(), Place::Structure) {}
    void Mark(size_t at, size_t count, Place place) {
        // Inside a void helper an ASSERT leaves only this function: a range that is too long is
        // reported and nothing is filled.
        ASSERT_LE(at + count, places.size());
        std::fill_n(places.begin() + static_cast<long>(at), count, place);
    }
    // A length-prefixed string of the stream.
    void MarkString(const Bytes& bytes, const std::string& text, Place place) {
        // Searching for the length byte together with the text keeps a short name such as "data"
        // from matching inside a longer one. This holds for texts under 128 bytes, whose length
        // takes a single byte, and the first match is the one marked.
        Bytes needle{static_cast<std::uint8_t>(text.size())};
        needle.insert(needle.end(), text.begin(), text.end());
        const auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
        ASSERT_NE(it, bytes.end()) << text;
        // The + 1 steps over the length byte, which stays Structure.
        Mark(static_cast<size_t>(it - bytes.begin()) + 1, text.size(), place);
    }
    template <class Record>
    void MarkNames(const Bytes& bytes) {
        // The names come from the record's own schema, so a member added there is covered without
        // a change here.
        MarkString(bytes, Record::Schema().className, Place::Name);
        for (const auto& field : Record::Schema().fields) MarkString(bytes, field.name, Place::Name);
    }
};

// Reads count bytes, at most 8, lowest first: D2 04 00 00 gives 0x04D2, which is 1234.
std::uint64_t Le(const Bytes& b, size_t at, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= std::uint64_t{b[at + static_cast<size_t>(i)]} << (8 * i);
    return v;
}
// The cast keeps the low 32 bits, so FF FF FF FF comes out as -1.
std::int32_t Int32At(const Bytes& b, size_t at) { return static_cast<std::int32_t>(Le(b, at, 4)); }

template <class Record>
void ExpectEveryFlipByPlace(const Record& original, const Layout& layout, const std::function<Record(const Bytes&)>& valuesOf) {
    // The layout must have been built from this same encoding. valuesOf works out the expected
    // record straight from the flipped bytes, so the decoder is not checked against itself.
    const Bytes whole = SaveFormat::Encode(original);
    ASSERT_EQ(layout.places.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes flipped = whole;
            flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
            Record out;
            const auto result = SaveFormat::Decode(flipped, out);
            SCOPED_TRACE("byte " + std::to_string(i) + " bit " + std::to_string(bit));
            switch (layout.places[i]) {
                case Place::Version: EXPECT_EQ(result, SaveFormat::DecodeResult::OtherVersion); break;
                case Place::Name: EXPECT_EQ(result, SaveFormat::DecodeResult::Undecodable); break;
                case Place::Value:
                    ASSERT_EQ(result, SaveFormat::DecodeResult::Loaded);
                    EXPECT_EQ(out, valuesOf(flipped));
                    break;
                case Place::Structure:
                    // A flip the decoder does not notice is allowed here, provided that the values
                    // are still the original ones.
                    if (result == SaveFormat::DecodeResult::Loaded) {
                        EXPECT_EQ(out, original);
                    }
                    break;
                case Place::Nested:
                    // What a flip in the collections turns into cannot be foretold, so the test
                    // asks only that a record which loads survives another encode and decode.
                    if (result == SaveFormat::DecodeResult::Loaded) {
                        Record again;
                        ASSERT_EQ(SaveFormat::Decode(SaveFormat::Encode(out), again), SaveFormat::DecodeResult::Loaded);
                        EXPECT_EQ(again, out);
                    }
                    break;
            }
            // Stops at the first bad flip. The ASSERTs above leave only this helper, and going on
            // would repeat much the same failure for thousands of bits.
            if (::testing::Test::HasFailure()) return;
        }
}

}  // namespace

// Every bit of every byte, flipped alone, has the outcome of its place.
TEST(SaveFormat, EveryBitFlipHasTheOutcomeOfItsPlace) {
    {
        SCOPED_TRACE("progress");
        const ProgressData original(7, 1234, 3, 2, kNow, false);
        const Bytes bytes = SaveFormat::Encode(original);
        // The values end the stream: version, level, coins, damage, income
        // (4 bytes each), exit time (8), first launch (1), then MessageEnd.
        const size_t values = bytes.size() - 30;
        Layout layout(bytes);
        layout.MarkNames<ProgressData>(bytes);
        layout.Mark(values, 4, Place::Version);
        // Four integers, the time and the flag: 16 + 8 + 1. MessageEnd after them stays Structure.
        layout.Mark(values + 4, 25, Place::Value);
        ExpectEveryFlipByPlace<ProgressData>(original, layout, [values](const Bytes& b) {
            // A flip in those two bits must therefore give a record equal to the original.
            constexpr std::uint64_t kTicks = (std::uint64_t{1} << 62) - 1;  // the top two bits are the kind
            return ProgressData(Int32At(b, values + 4), Int32At(b, values + 8), Int32At(b, values + 12),
                                Int32At(b, values + 16), static_cast<std::int64_t>(Le(b, values + 20, 8) & kTicks),
                                b[values + 28] != 0);
        });
    }
    {
        SCOPED_TRACE("settings");
        const SettingsData original(false, true, "de");
        const Bytes bytes = SaveFormat::Encode(original);
        // Version (4), sounds, vibration, then the string record: 0x06, id
        // (4), length (1), "de"; then MessageEnd.
        const size_t values = bytes.size() - 15;
        Layout layout(bytes);
        layout.MarkNames<SettingsData>(bytes);
        layout.Mark(values, 4, Place::Version);
        layout.Mark(values + 4, 2, Place::Value);
        // Any flip in the two letters has to load, even one of the top bit that leaves no valid
        // ASCII: the text is handed on byte for byte.
        layout.Mark(values + 12, 2, Place::Value);
        ExpectEveryFlipByPlace<SettingsData>(original, layout, [values](const Bytes& b) {
            return SettingsData(b[values + 4] != 0, b[values + 5] != 0,
                                std::string(b.begin() + static_cast<long>(values + 12), b.end() - 1));
        });
    }
    {
        SCOPED_TRACE("inventory");
        InventoryData original;
        // 6 and 11 differ from the defaults of 9 and 0, and the search for the values below relies
        // on them.
        original.unlockedCells = 6;
        original.boughtSoldiers = 11;
        const Bytes bytes = SaveFormat::Encode(original);
        // The record's values follow its class record: version, unlocked
        // cells, bought soldiers, then references to the dictionary and the
        // list, whose objects fill the rest of the stream.
        const Bytes head = {0, 0, 0, 0, 6, 0, 0, 0, 11, 0, 0, 0, 0x09, 3, 0, 0, 0, 0x09, 4, 0, 0, 0};
        const size_t values = static_cast<size_t>(std::search(bytes.begin(), bytes.end(), head.begin(), head.end()) - bytes.begin());
        Layout layout(bytes);
        // From the end of the 22 bytes of head to just before MessageEnd. Within head, 4 bytes are
        // marked as version and 8 as values below, while the two references, 5 bytes each, stay
        // Structure.
        layout.Mark(values + head.size(), bytes.size() - values - head.size() - 1, Place::Nested);
        layout.MarkNames<InventoryData>(bytes);
        layout.Mark(values, 4, Place::Version);
        layout.Mark(values + 4, 8, Place::Value);
        ExpectEveryFlipByPlace<InventoryData>(original, layout, [&](const Bytes& b) {
            // The flip lies in one of the two counters, so the collections are expected as they
            // were.
            InventoryData expected = original;
            expected.unlockedCells = Int32At(b, values + 4);
            expected.boughtSoldiers = Int32At(b, values + 8);
            return expected;
        });
    }
}

// Files kept in the source tree for the independent Python reader; they must
// stay what the encoder writes. HARROWMERE_UPDATE_GOLDEN=1 rewrites them.
TEST(SaveFormat, GoldenFilesMatchTheEncoder) {
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    // Checked before src goes into a std::string, which must not be built from a null pointer.
    ASSERT_NE(src, nullptr);
    const std::string dir = std::string(src) + "/tests/data/nrbf/saves/";
    InventoryData inv;
    inv.unlockedCells = 7;
    inv.boughtSoldiers = 12;
    inv.data = {{0, "Soldier_3"}, {1, ""}, {2, "Soldier_3"}, {3, "Soldier_1"}, {4, ""}, {5, ""}, {6, "Soldier_2"}};
    inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3", "Soldier_4", "Soldier_5"};
    SettingsData noLang(false, true, "");
    noLang.ClearLangCode();
    // The default progress record takes its exit time from the clock, so its bytes are the same on
    // each run only while the clock is fixed. It is released once the table has been encoded.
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
    // Being set is enough, whatever the value. Such a run then reads back what it has just
    // written, so it proves nothing about the earlier files.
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
    // The record argument only carries the type and is filled by Decode. An empty result means
    // success, so a failed comparison prints the reason.
    auto roundTrip = [](const Bytes& bytes, auto record) {
        std::string why;
        if (SaveFormat::Decode(bytes, record, &why) != SaveFormat::DecodeResult::Loaded) return "not loaded: " + why;
        return SaveFormat::Encode(record) == bytes ? std::string() : std::string("other bytes");
    };
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const Bytes bytes = ReadFile(entry.path().string());
        // A file whose name matches none of the three prefixes keeps this text and fails, so a
        // stray file in the folder is noticed.
        std::string outcome = "no record type";
        if (name.starts_with("progress")) outcome = roundTrip(bytes, ProgressData());
        if (name.starts_with("inventory")) outcome = roundTrip(bytes, InventoryData());
        if (name.starts_with("settings")) outcome = roundTrip(bytes, SettingsData());
        EXPECT_EQ(outcome, "") << name;
        ++files;
    }
    // Without the count an empty folder would pass, as the loop would check nothing.
    EXPECT_EQ(files, 6);
}
