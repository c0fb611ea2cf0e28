#pragma once
// The value model of an MS-NRBF stream (the .NET BinaryFormatter format):
// classes with their member metadata, strings, arrays, nulls and primitive
// values. References are resolved: a value that points at an object holds
// that object's index in Document::nodes, wherever the object was written.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

const char* ToString(RecordType type);
const char* ToString(BinaryType type);
const char* ToString(PrimitiveType type);
// A primitive type that may appear as a value (not Null, String or the unused 4).
bool IsValuePrimitive(PrimitiveType type);

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::int32_t libraryId = 0;                     // Class

    static TypeInfo Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
    static TypeInfo Of(BinaryType t) { return {t, PrimitiveType::Null, {}, 0}; }
    static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), 0}; }
    static TypeInfo Class(std::string name, std::int32_t lib) { return {BinaryType::Class, PrimitiveType::Null, std::move(name), lib}; }
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
};

// Class metadata, shared by every object written with ClassWithId after it.
struct ClassInfo {
    std::string name;
    std::vector<MemberInfo> members;
    std::int32_t libraryId = 0;  // meaningless for system classes
    bool system = false;

    int MemberIndex(std::string_view member) const;  // -1 when absent
};

// A member value or array element: null, a primitive, or an object.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Node };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;  // of a primitive
    std::uint32_t index = 0;                   // Node: index in Document::nodes; Decimal: in Document::decimals
    std::uint64_t bits = 0;                    // the primitive's value, little-endian bits widened

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive() const { return kind == Kind::Primitive; }
    bool IsNode() const { return kind == Kind::Node; }
    bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }

    // Readers of the primitive; the caller checks `type` first.
    bool AsBool() const { return bits != 0; }
    std::int64_t AsInt() const;  // the signed integer types, sign-extended
    std::uint64_t AsUInt() const { return bits; }
    double AsDouble() const;
    float AsSingle() const;
    char32_t AsChar() const { return static_cast<char32_t>(bits); }
    std::int64_t AsTicks() const;  // DateTime (bits 0-61) and TimeSpan
    DateTimeKind AsDateKind() const { return static_cast<DateTimeKind>(bits >> 62); }

    static Value Null() { return {}; }
    static Value Boolean(bool v);
    static Value Byte(std::uint8_t v);
    static Value SByte(std::int8_t v);
    static Value Char(char32_t v);
    static Value Int16(std::int16_t v);
    static Value UInt16(std::uint16_t v);
    static Value Int32(std::int32_t v);
    static Value UInt32(std::uint32_t v);
    static Value Int64(std::int64_t v);
    static Value UInt64(std::uint64_t v);
    static Value Single(float v);
    static Value Double(double v);
    static Value TimeSpan(std::int64_t ticks);
    static Value DateTime(std::int64_t ticks, DateTimeKind kind);
    static Value NodeRef(std::uint32_t nodeIndex);
};

enum class NodeKind : std::uint8_t { Class, String, Array };

// One object of the stream: a class instance, a string or an array.
struct Node {
    NodeKind kind = NodeKind::Class;
    RecordType record = RecordType::ClassWithMembersAndTypes;  // the record that defined it
    std::int32_t id = 0;
    std::uint32_t classIndex = 0;  // Class: index in Document::classes
    std::string text;              // String

    // Array
    BinaryArrayType arrayType = BinaryArrayType::Single;
    TypeInfo elementType;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension

    // Class: one per member, in member order. Array: the elements, row-major.
    std::vector<Value> values;
};

class Document {
public:
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;

    std::vector<Node> nodes;       // in the order the stream defines them
    std::vector<ClassInfo> classes;
    std::vector<std::string> decimals;  // texts of Decimal primitives
    std::map<std::int32_t, std::string> libraries;
    std::unordered_map<std::int32_t, std::uint32_t> nodeById;

    const Node* Root() const { return Find(rootId); }
    const Node* Find(std::int32_t id) const;
    // The object a value points at; null for nulls and primitives.
    const Node* Get(const Value& value) const;
    // The class of a Class node.
    const ClassInfo& ClassOf(const Node& node) const { return classes[node.classIndex]; }
    // A member of a Class node by name; null when absent or not a class.
    const Value* Member(const Node& node, std::string_view name) const;
    // The text of a string value; null unless it points at a string.
    const std::string* String(const Value& value) const;
    std::string_view DecimalText(const Value& value) const;
    const std::string* Library(std::int32_t id) const;
};

}  // namespace engine::nrbf
