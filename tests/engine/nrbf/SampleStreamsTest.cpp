// The six streams written by the .NET Framework's own BinaryFormatter.
#include <gtest/gtest.h>

#include "engine/nrbf/Reader.h"
#include "tests/engine/nrbf/NrbfTestUtil.h"

using namespace engine::nrbf;

namespace {

// The library name expected for the test program's own classes, compared in full.
const char* kProgram = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Keeps the raw bytes next to the result so that tests can compare bytesRead with the file. doc()
// returns a reference into this object, so a Loaded must outlive any Document or Node reference
// taken from it.
struct Loaded {
    std::vector<std::uint8_t> bytes;
    ReadResult result;
    const Document& doc() const { return result.document; }
};

// An absent file gives empty bytes, which Read refuses, so each test asserts result.ok before it
// touches the document.
Loaded Load(const char* name) {
    Loaded l{nrbf_test::Sample(name), {}};
    l.result = Read(l.bytes);
    return l;
}

// Follows a member to the node it holds or refers to. It returns a reference, so it cannot use the
// ASSERT macros, which need a void function. It records a failure instead and hands back an empty
// node, on which the caller's size checks then fail.
const Node& MemberNode(const Document& doc, const Node& obj, const char* member) {
    const Value* v = doc.Member(obj, member);
    EXPECT_NE(v, nullptr) << member;
    const Node* n = v ? doc.Get(*v) : nullptr;
    EXPECT_NE(n, nullptr) << member;
    // Static, so that the returned reference stays valid after the call.
    static const Node none;
    return n ? *n : none;
}

}  // namespace

TEST(NrbfSamples, EveryStreamReadsToMessageEnd) {
    for (const char* name : nrbf_test::kSamples) {
        const Loaded l = Load(name);
        ASSERT_FALSE(l.bytes.empty()) << name;
        ASSERT_TRUE(l.result.ok) << name << ": " << l.result.error;
        // bytesRead counts the MessageEnd byte itself, so the last byte consumed must be that
        // record and not one of the bytes after it.
        EXPECT_EQ(l.bytes[l.result.bytesRead - 1], 0x0B) << name;
        ASSERT_NE(l.doc().Root(), nullptr) << name;
    }
}

TEST(NrbfSamples, EmptyString) {
    const Loaded l = Load("empty_string.dat");
    ASSERT_TRUE(l.result.ok) << l.result.error;
    const Document& d = l.doc();
    const Node& root = *d.Root();
    EXPECT_EQ(d.ClassOf(root).name, "TestData.Entity");
    // Checked for null first, because the next line dereferences the result.
    ASSERT_NE(d.Library(d.ClassOf(root).libraryId), nullptr);
    EXPECT_EQ(*d.Library(d.ClassOf(root).libraryId), kProgram);
    const std::string* name = d.String(*d.Member(root, "entityName"));
    // An empty string is still a string object: the pointer must exist and lead to "", unlike a
    // null member.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "");
    EXPECT_TRUE(d.Member(root, "level")->Is(PrimitiveType::Int32));
    EXPECT_EQ(d.Member(root, "level")->AsInt(), 1);
    EXPECT_TRUE(d.Member(root, "xp")->Is(PrimitiveType::UInt64));
    EXPECT_EQ(d.Member(root, "xp")->AsUInt(), 2u);
}

TEST(NrbfSamples, PrimitivesAndTrailingBytes) {
    const Loaded l = Load("primitives.dat");
    ASSERT_TRUE(l.result.ok) << l.result.error;
    EXPECT_GT(l.bytes.size() - l.result.bytesRead, 2600u);  // leftover bytes after MessageEnd are ignored
    const Document& d = l.doc();
    const Node& r = *d.Root();
    EXPECT_EQ(d.ClassOf(r).name, "TestData.Primitives");
    EXPECT_EQ(d.ClassOf(r).members.size(), 14u);
    auto m = [&](const char* n) { return *d.Member(r, n); };
    EXPECT_TRUE(m("bool_v").Is(PrimitiveType::Boolean) && m("bool_v").AsBool());
    EXPECT_EQ(m("byte_v").AsUInt(), 75u);
    EXPECT_EQ(m("sbyte_v").AsInt(), -39);
    EXPECT_EQ(m("short_v").AsInt(), -30754);
    EXPECT_EQ(m("ushort_v").AsUInt(), 61937u);
    EXPECT_EQ(m("int_v").AsInt(), -2019964829);
    EXPECT_EQ(m("uint_v").AsUInt(), 4082738291u);
    EXPECT_EQ(m("long_v").AsInt(), -9122372936854775843LL);
    // Above the largest signed 64-bit value, so it only comes through if the value stays unsigned
    // all the way.
    EXPECT_EQ(m("ulong_v").AsUInt(), 17446744973709521615ULL);
    EXPECT_EQ(m("float_v").AsSingle(), 745.01f);
    EXPECT_EQ(m("double_v").AsDouble(), 829.0192);
    // Compared as text because its 28 digits are more than a double can hold.
    EXPECT_EQ(d.DecimalText(m("decimal_v")), "4310865659943.575646355933126");
    EXPECT_TRUE(m("datetime_v").Is(PrimitiveType::DateTime));
    EXPECT_EQ(m("datetime_v").AsTicks(), 1010101010);
    EXPECT_EQ(m("datetime_v").AsDateKind(), DateTimeKind::Local);
    EXPECT_TRUE(m("timespan_v").Is(PrimitiveType::TimeSpan));
    EXPECT_EQ(m("timespan_v").AsTicks(), 324161010);
}

TEST(NrbfSamples, PrimitiveArrays) {
    const Loaded l = Load("primitive_arrays.dat");
    ASSERT_TRUE(l.result.ok) << l.result.error;
    const Document& d = l.doc();
    const Node& r = *d.Root();
    EXPECT_EQ(d.ClassOf(r).name, "TestData.PrimitiveArrays");
    const Node& bools = MemberNode(d, r, "bools");
    ASSERT_EQ(bools.values.size(), 5u);
    // True at the even positions: true, false, true, false, true.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bools.values[i].AsBool(), i % 2 == 0);
    for (const char* name : {"bytes", "sbytes", "shorts", "ushorts", "ints", "uints", "longs", "ulongs"}) {
        const Node& a = MemberNode(d, r, name);
        EXPECT_EQ(a.record, RecordType::ArraySinglePrimitive) << name;
        ASSERT_EQ(a.values.size(), 5u) << name;
        // The elements are 0 to 4 in each of these arrays. None is negative, so AsUInt serves the
        // signed types as well.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a.values[i].AsUInt(), static_cast<std::uint64_t>(i)) << name;
    }
    const Node& floats = MemberNode(d, r, "floats");
    const Node& doubles = MemberNode(d, r, "doubles");
    const Node& decimals = MemberNode(d, r, "decimals");
    const Node& dates = MemberNode(d, r, "datetimes");
    const Node& spans = MemberNode(d, r, "timespans");
    for (int i = 0; i < 5; ++i) {
        // These comparisons are exact, so the expected values are computed from the first element
        // in the matching precision. A literal written out for each element could round
        // differently.
        EXPECT_EQ(floats.values[i].AsSingle(), 10.827f + i);
        EXPECT_EQ(doubles.values[i].AsDouble(), 8.29 - i);
        EXPECT_FALSE(d.DecimalText(decimals.values[i]).empty());
        // For i = 3 this expects 1000040 ticks.
        EXPECT_EQ(dates.values[i].AsTicks(), 1000010 + 10 * i);
        EXPECT_EQ(dates.values[i].AsDateKind(), DateTimeKind::Local);
        EXPECT_EQ(spans.values[i].AsTicks(), 10 * i);
    }
}

TEST(NrbfSamples, StringArrayWithReferencesAndNullRuns) {
    const Loaded l = Load("string_array.dat");
    ASSERT_TRUE(l.result.ok) << l.result.error;
    const Document& d = l.doc();
    const Node& a = *d.Root();
    EXPECT_EQ(a.record, RecordType::ArraySingleString);
    ASSERT_EQ(a.values.size(), 9u);
    // A nullptr stands for a null element and "" for an empty string, which must not be confused.
    // There is a lone null at 2 and a run of three at 4 to 6, so a miscounted run would shift
    // "Hello World" away from 7.
    const char* expected[] = {"Hello World", "This is a test string", nullptr, "", nullptr, nullptr, nullptr,
                              "Hello World", ""};
    for (int i = 0; i < 9; ++i) {
        if (!expected[i]) {
            EXPECT_TRUE(a.values[i].IsNull()) << i;
            continue;
        }
        ASSERT_NE(d.String(a.values[i]), nullptr) << i;
        EXPECT_EQ(*d.String(a.values[i]), expected[i]) << i;
    }
    EXPECT_EQ(d.Get(a.values[7]), d.Get(a.values[0]));  // a reference, not a copy
    EXPECT_EQ(d.Get(a.values[8]), d.Get(a.values[3]));
}

TEST(NrbfSamples, GameDataListAndSharedEntities) {
    const Loaded l = Load("game_data.dat");
    ASSERT_TRUE(l.result.ok) << l.result.error;
    const Document& d = l.doc();
    const Node& r = *d.Root();
    EXPECT_EQ(d.ClassOf(r).name, "TestData.GameData");
    const Node& list = MemberNode(d, r, "entities");
    EXPECT_TRUE(d.ClassOf(list).system);
    // Only the start of the name is compared, since the type argument goes on with the details of
    // its assembly.
    EXPECT_EQ(d.ClassOf(list).name.rfind("System.Collections.Generic.List`1[[TestData.Entity, Program", 0), 0u);
    EXPECT_EQ(d.Member(list, "_size")->AsInt(), 2);
    const Node& items = MemberNode(d, list, "_items");
    // A List keeps spare capacity, so the backing array may be longer than `_size`. Only the first
    // two elements are entities in use.
    ASSERT_GE(items.values.size(), 2u);
    const Node* e0 = d.Get(items.values[0]);
    const Node* e1 = d.Get(items.values[1]);
    ASSERT_TRUE(e0 && e1);
    for (const Node* e : {e0, e1}) {
        EXPECT_EQ(d.ClassOf(*e).name, "TestData.Entity");
        EXPECT_EQ(*d.String(*d.Member(*e, "entityName")), "");
        EXPECT_EQ(d.Member(*e, "level")->AsInt(), 0);
        EXPECT_EQ(d.Member(*e, "xp")->AsUInt(), 0u);
    }
    const Node& map = MemberNode(d, r, "map");
    EXPECT_EQ(d.ClassOf(map).name, "TestData.Map");
    const Node& tiles = MemberNode(d, map, "tiles");
    EXPECT_EQ(tiles.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(tiles.lengths, (std::vector<std::int32_t>{10, 10}));
    ASSERT_EQ(tiles.values.size(), 100u);
    // Counts the tiles that refer to each listed entity. Both entities have equal contents, so
    // only the node addresses can tell them apart. Each must turn up in exactly one of the 100
    // tiles, which proves that list and map share the objects.
    int shared0 = 0, shared1 = 0;
    for (const Value& t : tiles.values) {
        const Node* tile = d.Get(t);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(d.ClassOf(*tile).name, "TestData.Tile");
        const Node* entity = d.Get(*d.Member(*tile, "entity"));
        shared0 += entity == e0;
        shared1 += entity == e1;
    }
    EXPECT_EQ(shared0, 1);
    EXPECT_EQ(shared1, 1);
}

TEST(NrbfSamples, BinaryArraysOfEveryShape) {
    const Loaded l = Load("binary_arrays.dat");
    ASSERT_TRUE(l.result.ok) << l.result.error;
    const Document& d = l.doc();
    const Node& r = *d.Root();
    EXPECT_EQ(d.ClassOf(r).name, "TestData.BinaryArrays");
    const Node& rect = MemberNode(d, r, "rect");
    const Node& rectOffset = MemberNode(d, r, "rectOffset");
    EXPECT_EQ(rect.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(rectOffset.arrayType, BinaryArrayType::RectangularOffset);
    EXPECT_EQ(rectOffset.lowerBounds, (std::vector<std::int32_t>{1, 1}));
    // Lower bounds change only how indexes are numbered, so both arrays must hold the same 25
    // values in the same order. Position 7 is row 1, column 2, and holds 10 * 1 + 2 = 12.
    for (const Node* a : {&rect, &rectOffset}) {
        EXPECT_EQ(a->lengths, (std::vector<std::int32_t>{5, 5}));
        ASSERT_EQ(a->values.size(), 25u);
        for (int i = 0; i < 25; ++i) EXPECT_EQ(a->values[i].AsInt(), 10 * (i / 5) + i % 5);  // row-major
    }
    const Node& jagged = MemberNode(d, r, "jagged");
    EXPECT_EQ(jagged.arrayType, BinaryArrayType::Jagged);
    ASSERT_EQ(jagged.values.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const Node* inner = d.Get(jagged.values[i]);
        ASSERT_NE(inner, nullptr);
        // The rows grow by one: row 0 holds 0 and 1, and row 4 holds 0 to 5.
        ASSERT_EQ(inner->values.size(), i + 2);
        for (size_t k = 0; k < inner->values.size(); ++k) EXPECT_EQ(inner->values[k].AsInt(), static_cast<int>(k));
    }
    const Node& single = MemberNode(d, r, "singleOffset");
    EXPECT_EQ(single.arrayType, BinaryArrayType::SingleOffset);
    EXPECT_EQ(single.lowerBounds, (std::vector<std::int32_t>{1}));
    ASSERT_EQ(single.values.size(), 5u);
    // With lower bound 1, the value i belongs to the array's own index i + 1, but the node still
    // stores it at position i.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single.values[i].AsInt(), i);
}
