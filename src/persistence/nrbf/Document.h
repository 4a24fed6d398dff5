#pragma once
#include "persistence/nrbf/ChunkedVector.h"
#include "persistence/nrbf/IdTable.h"
#include "persistence/nrbf/NrbfTypes.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rh::nrbf {

inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; // Primitive and PrimitiveArray
    std::int32_t libraryId = 0;                    // Class
    std::string_view className;                    // SystemClass and Class
};

// Class metadata, written once by a class record and reused by ClassWithId.
struct ClassInfo {
    std::string_view name;
    std::int32_t metadataId = 0; // object id of the record that defined it
    std::int32_t libraryId = 0;  // 0 for a system class
    bool system = false;
    bool hasTypes = true;
    std::vector<std::string_view> memberNames;
    std::vector<MemberType> memberTypes; // empty when the class was written without types
};

struct ArrayInfo {
    RecordType record = RecordType::BinaryArray;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::uint32_t rank = 1;
    std::uint32_t dims =
        0; // first of `rank` lengths, then (offset kinds) `rank` lower bounds, in Document::dims
    MemberType elementType;
    std::uint32_t elementCount = 0;
    // Elements that are records (and null runs).
    std::uint32_t firstValue = 0;
    std::uint32_t valueCount = 0;
    // Elements that are primitives, as the stream stores them.
    std::span<const std::uint8_t> raw;
};

struct Library {
    std::int32_t id = 0;
    std::string_view name;
    std::uint32_t beforeRecord = 0; // the record the library was written just before
    std::uint32_t offset = 0;
};

enum class ValueKind : std::uint8_t {
    Primitive,      // a raw member primitive
    BoxedPrimitive, // MemberPrimitiveTyped
    Record,         // an inline record: a class, an array or a string; a = record index
    Reference,      // MemberReference; a = object id
    Null,           // ObjectNull / ObjectNullMultiple256 / ObjectNullMultiple; a = count
};

// One member value or one array element (a null run stands for `a` elements).
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    RecordType nullRecord = RecordType::ObjectNull;
    std::uint8_t pad = 0;
    std::uint32_t a = 0; // record index, object id, null count, decimal index; low bits of a primitive
    std::uint32_t b = 0; // high bits of a primitive

    std::uint64_t Bits() const { return (std::uint64_t{b} << 32) | a; }
    std::int32_t Id() const { return static_cast<std::int32_t>(a); }
    bool IsNull() const { return kind == ValueKind::Null; }

    static Value Primitive(PrimitiveType t, std::uint64_t bits, bool boxed = false) {
        Value v;
        v.kind = boxed ? ValueKind::BoxedPrimitive : ValueKind::Primitive;
        v.primitive = t;
        v.a = static_cast<std::uint32_t>(bits);
        v.b = static_cast<std::uint32_t>(bits >> 32);
        return v;
    }
    static Value Int32(std::int32_t i) {
        return Primitive(PrimitiveType::Int32, static_cast<std::uint32_t>(i));
    }
    static Value Single(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return Primitive(PrimitiveType::Single, u);
    }
    static Value Boolean(bool x) { return Primitive(PrimitiveType::Boolean, x ? 1 : 0); }
    static Value InlineRecord(std::uint32_t record) {
        Value v;
        v.kind = ValueKind::Record;
        v.a = record;
        return v;
    }
    static Value Reference(std::int32_t id) {
        Value v;
        v.kind = ValueKind::Reference;
        v.a = static_cast<std::uint32_t>(id);
        return v;
    }
    static Value Nulls(std::uint32_t count, RecordType how = RecordType::ObjectNull) {
        Value v;
        v.kind = ValueKind::Null;
        v.a = count;
        v.nullRecord = how;
        return v;
    }
    // The shortest null record .NET writes for a run.
    static Value NullRun(std::uint32_t count) {
        return Nulls(count, count == 1    ? RecordType::ObjectNull
                            : count < 256 ? RecordType::ObjectNullMultiple256
                                          : RecordType::ObjectNullMultiple);
    }

    std::int32_t AsInt32() const { return static_cast<std::int32_t>(a); }
    float AsSingle() const {
        float f;
        std::memcpy(&f, &a, 4);
        return f;
    }
};

// A class, array or string record of the stream.
struct Record {
    RecordType type = RecordType::ClassWithMembersAndTypes;
    bool nested = false; // written inside another record's values rather than at the top level
    std::uint16_t pad = 0;
    std::int32_t id = 0;
    std::uint32_t offset = 0; // of the record in the stream read (0 for a built document)
    std::uint32_t info = 0;   // class index, array index, or the string's length
    union {
        std::uint32_t first; // class records: first member value
        const char* text;    // strings
    };
    Record() : first(0) {}

    std::string_view Text() const { return {text, info}; }
};

struct Header {
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;
};

// A stream as it was read: its records in stream order, each class record's member values, each array's
// elements, with null runs and class-metadata reuse kept as they were written, so that writing it back
// gives the same bytes. Texts of a read document point into the bytes read, which must outlive it.
class Document {
public:
    Header header;
    ChunkedVector<Record> records;
    ChunkedVector<Value> values;
    std::vector<ClassInfo> classes;
    ChunkedVector<ArrayInfo> arrays;
    std::vector<Library> libraries;
    std::vector<std::int32_t> dims;
    std::vector<std::string_view> decimals;
    IdTable objects; // object id -> record index (filled by the reader)

    // Record index of an object, or kNoIndex.
    std::uint32_t FindObject(std::int32_t id) const { return objects.Find(id); }
    const Library* FindLibrary(std::int32_t id) const;
    std::uint32_t RootRecord() const { return FindObject(header.rootId); }

    const ClassInfo& ClassOf(const Record& r) const { return classes[r.info]; }
    const ArrayInfo& ArrayOf(const Record& r) const { return arrays[r.info]; }
    const Value& Member(const Record& r, std::size_t i) const { return values[r.first + i]; }

    // The record a member value or element stands for (inline or by reference), or kNoIndex for a null,
    // a primitive or a reference to nothing.
    std::uint32_t Target(const Value& v) const;

    // Keeps a text alive as long as the document.
    std::string_view Intern(std::string_view text);

private:
    std::deque<std::string> owned_;
};

} // namespace rh::nrbf
