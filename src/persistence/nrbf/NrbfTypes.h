#pragma once
#include <cstdint>
#include <string_view>

// The record, primitive and type tags of the .NET binary object-graph stream ([MS-NRBF]).

namespace rh::nrbf {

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

enum class PrimitiveType : std::uint8_t {
    None = 0,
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

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// A primitive that a member, an array element or a boxed value may hold (not Null or String).
bool IsValuePrimitive(PrimitiveType t);
// Bytes of a fixed-size primitive; 0 for Char (1-4 bytes of UTF-8) and Decimal (a length-prefixed text).
inline int PrimitiveSize(PrimitiveType t) {
    constexpr signed char kSizes[19] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8, 0, 0};
    const auto i = static_cast<unsigned>(t);
    return i < 19 ? kSizes[i] : 0;
}
std::string_view PrimitiveName(PrimitiveType t);
std::string_view RecordTypeName(RecordType t);
inline bool IsClassRecord(RecordType t) {
    return t >= RecordType::ClassWithId && t <= RecordType::ClassWithMembersAndTypes;
}
inline bool IsArrayRecord(RecordType t) {
    return t == RecordType::BinaryArray ||
           (t >= RecordType::ArraySinglePrimitive && t <= RecordType::ArraySingleString);
}

} // namespace rh::nrbf
