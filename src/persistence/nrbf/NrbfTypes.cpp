/*
 * Classifies and names the tag values of the stream. The functions keep no state and accept a tag
 * cast from any byte, because the enums have a fixed one-byte underlying type and can hold values
 * without an enumerator. Such values are answered with false or an "unknown" text, not an
 * exception. The names are views of string literals, so callers may keep them without copying.
 */
#include "persistence/nrbf/NrbfTypes.h"

namespace rh::nrbf {

// Works on the number, so one range test also rejects None (0), Null (17), String (18) and
// everything above. 4 lies inside the range but has no enumerator, hence its own test.
bool IsValuePrimitive(PrimitiveType t) {
    const auto v = static_cast<unsigned>(t);
    return v >= 1 && v <= 16 && v != 4;
}

// None has no case of its own and falls to the default, together with values that match no
// enumerator. Null and String do get names although IsValuePrimitive refuses them, so a message
// about a refused tag can still say which one it was.
std::string_view PrimitiveName(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    default:
        return "unknown primitive";
    }
}

// The switch has no default, which lets compilers that check enum switches warn when a new
// RecordType is left out; a byte outside the enum drops past it to the final return. The text for
// tag 0 differs from its enumerator's name, so the results can't be matched against enumerator
// spellings.
std::string_view RecordTypeName(RecordType t) {
    switch (t) {
    case RecordType::SerializedStreamHeader:
        return "SerializationHeader";
    case RecordType::ClassWithId:
        return "ClassWithId";
    case RecordType::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
        return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
        return "BinaryObjectString";
    case RecordType::BinaryArray:
        return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
        return "MemberReference";
    case RecordType::ObjectNull:
        return "ObjectNull";
    case RecordType::MessageEnd:
        return "MessageEnd";
    case RecordType::BinaryLibrary:
        return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
        return "ArraySingleObject";
    case RecordType::ArraySingleString:
        return "ArraySingleString";
    }
    return "unknown record";
}

} // namespace rh::nrbf
