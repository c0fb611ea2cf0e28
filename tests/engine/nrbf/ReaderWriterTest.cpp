// Streams written with the Writer, read back; and malformed streams refused.
#include <gtest/gtest.h>

#include <functional>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/NrbfTestUtil.h"

using namespace engine::nrbf;

namespace {

// Id of the library record that Stream writes first. The "library id 2 defined twice" case below
// relies on this number.
constexpr std::int32_t kLib = 2;

// A system class gets library id 0 and the system flag; any other class points at kLib, which
// Stream has defined before the body runs.
ClassInfo Cls(std::string name, std::vector<MemberInfo> members, bool system = false) {
    return {std::move(name), std::move(members), system ? 0 : kLib, system};
}

// Header and library, then `body`, then MessageEnd.
std::vector<std::uint8_t> Stream(const std::function<void(Writer&)>& body, bool end = true) {
    // The header names object 1 as the root, so a body must define an object with id 1 to be
    // readable. Passing `end` as false leaves the stream open, either to test the missing
    // MessageEnd or to append raw bytes.
    Writer w;
    w.Header(1);
    w.Library(kLib, "Test, Version=1.0.0.0");
    body(w);
    if (end) w.MessageEnd();
    return w.Take();
}

}  // namespace

// The root's values are written by hand in exactly the order of the members in `all`. The writer
// calls must stay in step with that list: a member added there needs a value here and another in
// the twin, which shares the same metadata.
TEST(NrbfReadWrite, EveryRecordAndPrimitiveRoundTrips) {
    const ClassInfo all = Cls("T.All", {
        {"b", TypeInfo::Of(PrimitiveType::Boolean)}, {"u8", TypeInfo::Of(PrimitiveType::Byte)},
        {"c", TypeInfo::Of(PrimitiveType::Char)},    {"dec", TypeInfo::Of(PrimitiveType::Decimal)},
        {"d", TypeInfo::Of(PrimitiveType::Double)},  {"i16", TypeInfo::Of(PrimitiveType::Int16)},
        {"i32", TypeInfo::Of(PrimitiveType::Int32)}, {"i64", TypeInfo::Of(PrimitiveType::Int64)},
        {"s8", TypeInfo::Of(PrimitiveType::SByte)},  {"f", TypeInfo::Of(PrimitiveType::Single)},
        {"ts", TypeInfo::Of(PrimitiveType::TimeSpan)}, {"dt", TypeInfo::Of(PrimitiveType::DateTime)},
        {"u16", TypeInfo::Of(PrimitiveType::UInt16)}, {"u32", TypeInfo::Of(PrimitiveType::UInt32)},
        {"u64", TypeInfo::Of(PrimitiveType::UInt64)}, {"str", TypeInfo::Of(BinaryType::String)},
        {"boxed", TypeInfo::Of(BinaryType::Object)},  {"none", TypeInfo::Of(BinaryType::Object)},
        {"self", TypeInfo::Class("T.All", kLib)},     {"later", TypeInfo::Of(BinaryType::ObjectArray)},
        {"sys", TypeInfo::SystemClass("System.Thing")}, {"twin", TypeInfo::Class("T.All", kLib)},
    });
    const ClassInfo sys = Cls("System.Thing", {{"n", TypeInfo::Of(PrimitiveType::Int32)}}, true);
    const auto bytes = Stream([&](Writer& w) {
        w.Class(1, all);
        w.Primitive(Value::Boolean(true));
        w.Primitive(Value::Byte(200));
        w.Primitive(Value::Char(U'✓'));
        // A Decimal travels as text: the Value only carries the type, and the digits go in the
        // second argument. DecimalText must give back "-12.50" with its trailing zero.
        w.Primitive(Value{Value::Kind::Primitive, PrimitiveType::Decimal}, "-12.50");
        w.Primitive(Value::Double(-0.125));
        w.Primitive(Value::Int16(-32768));
        w.Primitive(Value::Int32(-7));
        w.Primitive(Value::Int64(-(std::int64_t{1} << 62)));
        w.Primitive(Value::SByte(-128));
        w.Primitive(Value::Single(3.5f));
        w.Primitive(Value::TimeSpan(-10));
        w.Primitive(Value::DateTime(637'000'000'000'000'000, DateTimeKind::Utc));
        w.Primitive(Value::UInt16(65535));
        w.Primitive(Value::UInt32(4'000'000'000u));
        w.Primitive(Value::UInt64(~std::uint64_t{0}));
        // Object 3 is defined inline here and referenced twice later, by the twin's `str` and by
        // the first element of array 4.
        w.ObjectString(3, "héllo");
        // An Object member does not fix a type, so the primitive is written together with its own.
        // It reads back as a plain Int64 value.
        w.MemberPrimitiveTyped(Value::Int64(42));
        w.Null();
        w.MemberReference(1);  // a cycle through the root itself
        // Array 4 is only written after the root is complete, so the reader has to accept an id it
        // has not met yet and resolve it later.
        w.MemberReference(4);  // defined further on
        w.Class(5, sys);       // inline
        // The member `n` is declared as Int32, so its bare value follows with no record around it.
        w.Int32(9);
        // Object 6 takes its class from object 1, while object 1 is itself still being written.
        // All 22 member values follow again, and the null for `twin` ends the recursion.
        w.ClassWithId(6, 1);  // inline, reusing the root's metadata, its members follow
        {
            w.Primitive(Value::Boolean(false));
            w.Primitive(Value::Byte(1));
            w.Primitive(Value::Char(U'a'));
            w.Primitive(Value{Value::Kind::Primitive, PrimitiveType::Decimal}, "0");
            w.Primitive(Value::Double(0));
            w.Primitive(Value::Int16(0));
            w.Primitive(Value::Int32(66));
            w.Primitive(Value::Int64(0));
            w.Primitive(Value::SByte(0));
            w.Primitive(Value::Single(0));
            w.Primitive(Value::TimeSpan(0));
            w.Primitive(Value::DateTime(0, DateTimeKind::Local));
            w.Primitive(Value::UInt16(0));
            w.Primitive(Value::UInt32(0));
            w.Primitive(Value::UInt64(0));
            w.MemberReference(3);
            w.Null();
            w.Null();
            // The twin's `self` is its own id, not the root's, so the check on it below can tell
            // the two objects apart.
            w.MemberReference(6);
            w.Null();
            w.Null();
            w.Null();
        }
        // The 310 elements are one reference and nulls in runs of 1, 5 and 303: 1 + 1 + 5 + 303 =
        // 310. The runs cover a lone null, a count that fits in a byte and one that does not.
        w.ArraySingleObject(4, 310);
        w.MemberReference(3);
        w.Null(1);
        w.Null(5);
        w.Null(303);
        // The two elements are the next two records, array 8 and string 9, and the three integers
        // after array 8 belong to that array.
        w.ArraySingleString(7, 2);
        w.ArraySinglePrimitive(8, 3, PrimitiveType::Int32);
        for (int i = 0; i < 3; ++i) w.Int32(i * 11);
        w.ObjectString(9, "");
        // Three elements with lower bound -5, so the array's own indexes are -5, -4 and -3. The
        // values are 0, 0.5 and 1, and the node still stores them from position 0.
        const std::int32_t len[] = {3}, lb[] = {-5};
        w.BinaryArray(10, BinaryArrayType::SingleOffset, len, lb, TypeInfo::Of(PrimitiveType::Double));
        for (int i = 0; i < 3; ++i) w.Primitive(Value::Double(i / 2.0));
    });
    const ReadResult r = Read(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    // Nothing follows MessageEnd here, so the reader must have consumed every byte.
    EXPECT_EQ(r.bytesRead, bytes.size());
    const Document& d = r.document;
    // A successful read implies a root, since a stream that lacks it is refused, so the assertion
    // on r.ok has to come before this dereference.
    const Node& root = *d.Root();
    auto m = [&](const char* name) { return *d.Member(root, name); };
    EXPECT_TRUE(m("b").AsBool());
    EXPECT_EQ(m("u8").AsUInt(), 200u);
    EXPECT_EQ(m("c").AsChar(), U'✓');
    EXPECT_EQ(d.DecimalText(m("dec")), "-12.50");
    EXPECT_EQ(m("d").AsDouble(), -0.125);
    EXPECT_EQ(m("i16").AsInt(), -32768);
    EXPECT_EQ(m("i32").AsInt(), -7);
    EXPECT_EQ(m("i64").AsInt(), -(std::int64_t{1} << 62));
    EXPECT_EQ(m("s8").AsInt(), -128);
    EXPECT_EQ(m("f").AsSingle(), 3.5f);
    EXPECT_EQ(m("ts").AsTicks(), -10);
    EXPECT_EQ(m("dt").AsTicks(), 637'000'000'000'000'000);
    EXPECT_EQ(m("dt").AsDateKind(), DateTimeKind::Utc);
    EXPECT_EQ(m("u16").AsUInt(), 65535u);
    EXPECT_EQ(m("u32").AsUInt(), 4'000'000'000u);
    EXPECT_EQ(m("u64").AsUInt(), ~std::uint64_t{0});
    EXPECT_EQ(*d.String(m("str")), "héllo");
    EXPECT_TRUE(m("boxed").Is(PrimitiveType::Int64));
    EXPECT_EQ(m("boxed").AsInt(), 42);
    EXPECT_TRUE(m("none").IsNull());
    // Nodes are compared by address: the cycle must lead back to the very same node, not to a copy
    // with equal contents.
    EXPECT_EQ(d.Get(m("self")), &root);
    const Node* sysNode = d.Get(m("sys"));
    ASSERT_NE(sysNode, nullptr);
    EXPECT_TRUE(d.ClassOf(*sysNode).system);
    EXPECT_EQ(d.Member(*sysNode, "n")->AsInt(), 9);
    const Node* twin = d.Get(m("twin"));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->record, RecordType::ClassWithId);
    // Both objects share one ClassInfo, so reusing metadata does not duplicate it.
    EXPECT_EQ(&d.ClassOf(*twin), &d.ClassOf(root));
    EXPECT_EQ(d.Member(*twin, "i32")->AsInt(), 66);
    EXPECT_EQ(d.Get(*d.Member(*twin, "str")), d.Get(m("str")));
    EXPECT_EQ(d.Get(*d.Member(*twin, "self")), twin);

    const Node* later = d.Get(m("later"));
    ASSERT_NE(later, nullptr);
    ASSERT_EQ(later->values.size(), 310u);
    EXPECT_EQ(*d.String(later->values[0]), "héllo");
    for (size_t i = 1; i < 310; ++i) EXPECT_TRUE(later->values[i].IsNull()) << i;
    const Node* strings = d.Find(7);
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->values.size(), 2u);  // its elements: an array then a string, inline
    EXPECT_EQ(d.Get(strings->values[0]), d.Find(8));
    EXPECT_EQ(*d.String(strings->values[1]), "");
    EXPECT_EQ(d.Find(8)->values[2].AsInt(), 22);
    const Node* offset = d.Find(10);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->lowerBounds, std::vector<std::int32_t>{-5});
    EXPECT_EQ(offset->values[1].AsDouble(), 0.5);
    EXPECT_EQ(*d.Library(kLib), "Test, Version=1.0.0.0");
}

// Each case pairs a broken stream with a piece of the message it must produce, so a stream refused
// for some other reason also fails the test.
TEST(NrbfReadWrite, MalformedStreamsAreRefusedWithAMessage) {
    using Bytes = std::vector<std::uint8_t>;
    const ClassInfo one = Cls("T.One", {{"x", TypeInfo::Of(BinaryType::Object)}});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // Appends bytes spelled out by hand to a prefix. The prefix is taken by value, so `head` stays
    // unchanged from case to case.
    auto raw = [](Bytes prefix, std::initializer_list<std::uint8_t> tail) {
        prefix.insert(prefix.end(), tail);
        return prefix;
    };
    const Bytes head = Stream([](Writer&) {}, false);
    // Some messages contain derived numbers. An array of 1 << 30 Int64 values needs 1073741824 * 8
    // = 8589934592 bytes. The length prefix FF FF 03 holds seven bits per byte, low bits first:
    // 127 + 127 * 128 + 3 * 16384 = 65535. The run of 1 << 30 nulls takes only a few bytes of
    // input, so a check against the input's length cannot catch it and the memory limit has to.
    const Case cases[] = {
        {"empty input", {}, "does not start with a SerializationHeader"},
        {"not a header", {0x0C, 1, 0, 0, 0}, "does not start with a SerializationHeader"},
        {"other format version", raw({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0}, {}), "format version 2.0"},
        {"no MessageEnd", Stream([](Writer& w) { w.ObjectString(1, "a"); }, false), "before MessageEnd"},
        {"root never defined", Stream([](Writer& w) { w.ObjectString(2, "a"); }), "root object 1 is missing"},
        {"id defined twice", Stream([](Writer& w) { w.ObjectString(1, "a"); w.ObjectString(1, "b"); }), "object id 1 defined twice"},
        {"library defined twice", Stream([](Writer& w) { w.Library(kLib, "again"); }), "library id 2 defined twice"},
        {"reference to nothing", Stream([&](Writer& w) { w.Class(1, one); w.MemberReference(77); }), "object id 77, which the stream never defines"},
        {"ClassWithId before its metadata", Stream([](Writer& w) { w.ClassWithId(1, 5); }), "class metadata 5, not defined before it"},
        {"unknown library", Stream([](Writer& w) { w.Class(1, {"T.X", {}, 9, false}); }), "library 9, not defined before it"},
        {"members without types", raw(head, {0x03, 1, 0, 0, 0, 1, 'X', 0, 0, 0, 0, 2, 0, 0, 0, 0x0B}), "members without types) is not supported"},
        {"unknown record type", raw(head, {0x15, 0, 0}), "unknown record type 21"},
        {"reference at the top", Stream([](Writer& w) { w.MemberReference(1); }), "unexpected MemberReference"},
        {"null among class members", Stream([&](Writer& w) { w.Class(1, one); w.Null(3); }), "run of nulls among class members"},
        {"null run past the end", Stream([](Writer& w) { w.ArraySingleObject(1, 4); w.Null(5); }), "a run of 5 nulls with 4 elements left"},
        {"null run of zero", raw(head, {0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 0, 0x0B}), "a run of 0 nulls"},
        {"negative array length", Stream([](Writer& w) { w.ArraySingleString(1, -1); }), "negative array length"},
        {"array longer than the input", Stream([](Writer& w) { w.ArraySinglePrimitive(1, 1 << 30, PrimitiveType::Int64); }), "cut short: array needs 8589934592 bytes"},
        {"string longer than the input", raw(head, {0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0x03, 'a'}), "cut short: string needs 65535 bytes"},
        {"length prefix past 2^31-1", raw(head, {0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "string length beyond 2^31-1"},
        {"member count beyond input", raw(head, {0x04, 1, 0, 0, 0, 1, 'X', 0xFF, 0xFF, 0xFF, 0x7F}), "member list needs"},
        {"unused primitive type 4", Stream([](Writer& w) { w.ArraySinglePrimitive(1, 1, static_cast<PrimitiveType>(4)); }), "invalid primitive type 4"},
        {"String as a primitive value", Stream([](Writer& w) { w.ArraySinglePrimitive(1, 1, PrimitiveType::String); }), "invalid primitive type 18"},
        {"invalid binary type", Stream([](Writer& w) { w.Class(1, Cls("T", {{"x", TypeInfo::Of(static_cast<BinaryType>(9))}})); }), "invalid binary type 9"},
        {"rank 2 for a single array", raw(head, {0x07, 1, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0x0B}), "rank 2 for a one-dimensional array"},
        {"invalid UTF-8 char", Stream([](Writer& w) { w.ArraySinglePrimitive(1, 1, PrimitiveType::Char); w.Int32(0xFF); }), "invalid UTF-8 lead byte"},
        {"too many nulls to hold", Stream([](Writer& w) { w.ArraySingleObject(1, 1 << 30); w.Null(1 << 30); }), "would take more than"},
        {"header twice", raw(head, {0x00, 1, 0, 0, 0}), "unexpected SerializedStreamHeader"},
    };
    for (const Case& c : cases) {
        const ReadResult r = Read(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": got \"" << r.error << "\"";
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the offset.
        EXPECT_EQ(r.error.rfind("offset ", 0), 0u) << c.what;
        // A refused read must not hand out a partly filled document.
        EXPECT_TRUE(r.document.nodes.empty()) << c.what;
    }
}

TEST(NrbfReadWrite, DeepNestingHitsTheLimitNotTheStack) {
    const ClassInfo link = Cls("T.Link", {{"next", TypeInfo::Of(BinaryType::Object)}});
    // Builds `depth` objects, each inline as the `next` of the one before, with a null closing the
    // last. For depth 200 the ids run from 1 to 200, which gives the 200 nodes expected below.
    auto chain = [&](int depth) {
        return Stream([&](Writer& w) {
            w.Class(1, link);
            for (int i = 2; i <= depth; ++i) w.ClassWithId(i, 1);
            w.Null();
        });
    };
    const ReadResult shallow = Read(chain(200));
    ASSERT_TRUE(shallow.ok) << shallow.error;
    EXPECT_EQ(shallow.document.nodes.size(), 200u);
    // The same chain is refused under the default limits and accepted under the raised ones, which
    // shows that the depth alone is the reason for the refusal.
    const ReadResult deep = Read(chain(300'000));
    EXPECT_FALSE(deep.ok);
    EXPECT_NE(deep.error.find("nested deeper than 256"), std::string::npos) << deep.error;
    ReadLimits roomy;
    roomy.maxDepth = 1'000'000;
    roomy.maxMemory = 1u << 30;  // the parser keeps its own stack, so a huge limit is still safe
    EXPECT_TRUE(Read(chain(300'000), roomy).ok);
}

TEST(NrbfReadWrite, EveryCutOfTheReferenceStreamsIsRefused) {
    for (const char* name : nrbf_test::kSamples) {
        const auto bytes = nrbf_test::Sample(name);
        // Cuts are made only up to the end of MessageEnd. Bytes after it are ignored, so a longer
        // cut would still read successfully.
        const size_t end = Read(bytes).bytesRead;
        // Without this, an absent sample file would give an end of 0, the loop would not run and
        // the test would pass without checking anything.
        ASSERT_GT(end, 0u) << name;
        // Runs from the empty input up to the stream that lacks only its last byte. The assertions
        // stop at the first cut that is accepted.
        for (size_t cut = 0; cut < end; ++cut) {
            const ReadResult r = Read(std::span(bytes.data(), cut));
            ASSERT_FALSE(r.ok) << name << " cut at " << cut;
            ASSERT_FALSE(r.error.empty());
        }
    }
}
