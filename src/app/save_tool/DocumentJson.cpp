/*
 * Turns a parsed object-graph document into JSON. DocumentToJson writes the header, libraries and
 * root, then goes once through the record list and gives each class or array record an entry of
 * its own. Values inside an entry are plain JSON, texts or links to another entry by id, so
 * nothing here recurses from object to object and cyclic graphs end normally. Single values and
 * packed primitive arrays share the PrimitiveJson conversion, which keeps them alike wherever they
 * occur.
 */
#include "DocumentJson.h"

#include "platform/time/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace rh {

namespace {

using Json = nlohmann::ordered_json;
using namespace nrbf;

// Runs of nulls up to this length are written out; longer ones as {"$nulls": n}.
constexpr std::uint32_t kExpandedNulls = 256;

// JSON has no NaN or infinity, so these become texts. Finite numbers stay numbers.
Json Number(double d, bool single) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    if (single) {
        // The shortest text that reads back as the same Single, so 0.1f shows as 0.1.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
        // Read back as a double, because a plain widening of 0.1f would print as
        // 0.10000000149011612.
        return std::stod(std::string(buf, r.ptr));
    }
    return d;
}

// The lower 62 bits are the ticks and the top two pick the kind, so raw >> 62 is 0 to 3 and fits
// the four names. The iso text is added only when DateTime accepts the value; ticks and kind are
// there either way.
Json DateJson(std::uint64_t raw) {
    static const char* kKinds[] = {"Unspecified", "Utc", "Local", "LocalAmbiguous"};
    Json j;
    j["ticks"] = static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
    j["kind"] = kKinds[raw >> 62];
    if (auto d = DateTime::FromBinaryRaw(raw))
        j["iso"] = d->ToIsoString();
    return j;
}

// Char and Decimal come in through `text`, the other types through `bits`. The signed cases narrow
// first so that the sign is kept: bits 0xFF give -1 as SByte and 255 as Byte.
Json PrimitiveJson(PrimitiveType t, std::uint64_t bits, std::string_view text) {
    switch (t) {
    case PrimitiveType::Boolean:
        return bits != 0;
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
        return bits;
    case PrimitiveType::SByte:
        return static_cast<std::int8_t>(bits);
    case PrimitiveType::Int16:
        return static_cast<std::int16_t>(bits);
    case PrimitiveType::Int32:
        return static_cast<std::int32_t>(bits);
    case PrimitiveType::Int64:
        return static_cast<std::int64_t>(bits);
    case PrimitiveType::Single: {
        const auto u = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &u, 4);
        return Number(f, true);
    }
    case PrimitiveType::Double: {
        double d;
        std::memcpy(&d, &bits, 8);
        return Number(d, false);
    }
    case PrimitiveType::TimeSpan:
        return Json{{"timeSpanTicks", static_cast<std::int64_t>(bits)}};
    case PrimitiveType::DateTime:
        return DateJson(bits);
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return std::string(text);
    default:
        return nullptr;
    }
}

std::string TypeText(const Document& doc, const MemberType& m) {
    switch (m.binaryType) {
    case BinaryType::Primitive:
        return std::string(PrimitiveName(m.primitive));
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return std::string(m.className);
    case BinaryType::Class: {
        const Library* lib = doc.FindLibrary(m.libraryId);
        return std::string(m.className) + (lib ? ", " + std::string(lib->name) : "");
    }
    case BinaryType::ObjectArray:
        return "Object[]";
    case BinaryType::StringArray:
        return "String[]";
    case BinaryType::PrimitiveArray:
        return std::string(PrimitiveName(m.primitive)) + "[]";
    }
    return "?";
}

Json ValueJson(const Document& doc, const Value& v) {
    switch (v.kind) {
    case ValueKind::Primitive:
    case ValueKind::BoxedPrimitive: {
        std::string text;
        // A Decimal is kept as text in a separate table that v.a indexes. A Char is packed into
        // v.a as v.b bytes, lowest byte first: v.a = 0xA9C3 with v.b = 2 gives the bytes C3 A9,
        // the UTF-8 form of é.
        if (v.primitive == PrimitiveType::Decimal)
            text = doc.decimals[v.a];
        else if (v.primitive == PrimitiveType::Char)
            for (std::uint32_t i = 0; i < v.b; ++i)
                text += static_cast<char>(v.a >> (8 * i));
        Json p = PrimitiveJson(v.primitive, v.Bits(), text);
        if (v.kind == ValueKind::BoxedPrimitive)
            return Json{{"type", PrimitiveName(v.primitive)}, {"value", p}};
        return p;
    }
    case ValueKind::Null:
        return nullptr;
    case ValueKind::Record:
    case ValueKind::Reference: {
        // A link to a string record is replaced by the text, since DocumentToJson gives strings no
        // entry of their own. Any other target becomes a $ref: a reference carries its id, while
        // an inline record is an index whose id is looked up.
        const std::uint32_t target = doc.Target(v);
        if (target != kNoIndex && doc.records[target].type == RecordType::BinaryObjectString)
            return std::string(doc.records[target].Text());
        return Json{{"$ref", v.kind == ValueKind::Reference ? v.Id() : doc.records[v.a].id}};
    }
    }
    return nullptr;
}

// Primitive array elements, decoded from the bytes the stream holds.
Json PrimitiveElements(const ArrayInfo& a) {
    Json out = Json::array();
    const std::uint8_t* p = a.raw.data();
    const std::uint8_t* end = p + a.raw.size();
    const int size = PrimitiveSize(a.elementType.primitive);
    for (std::uint32_t i = 0; i < a.elementCount && p < end; ++i) {
        std::uint64_t bits = 0;
        std::string text;
        if (a.elementType.primitive == PrimitiveType::Decimal) {
            std::uint32_t len = 0;
            // The length comes in groups of seven bits, lowest first, and a set top bit means
            // another byte follows: 0x85 0x01 is 5 + (1 << 7) = 133.
            for (int shift = 0; p < end; shift += 7) {
                const std::uint8_t b = *p++;
                len |= std::uint32_t{b & 0x7Fu} << shift;
                if (!(b & 0x80))
                    break;
            }
            text.assign(reinterpret_cast<const char*>(p), len);
            p += len;
        } else if (a.elementType.primitive == PrimitiveType::Char) {
            const std::uint8_t lead = *p;
            const int n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
            text.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
            p += n;
        } else {
            // Elements are stored lowest byte first and put together one by one, so the result
            // does not depend on the machine: 0x2C 0x01 gives 300.
            for (int k = 0; k < size; ++k)
                bits |= std::uint64_t{p[k]} << (8 * k);
            p += size;
        }
        out.push_back(PrimitiveJson(a.elementType.primitive, bits, text));
    }
    return out;
}

Json RecordJson(const Document& doc, const Record& r) {
    Json j;
    j["id"] = r.id;
    j["record"] = RecordTypeName(r.type);
    if (IsClassRecord(r.type)) {
        const ClassInfo& c = doc.ClassOf(r);
        j["class"] = c.name;
        if (!c.system)
            if (const Library* lib = doc.FindLibrary(c.libraryId))
                j["library"] = lib->name;
        Json members = Json::object();
        for (std::size_t i = 0; i < c.memberNames.size(); ++i) {
            std::string key(c.memberNames[i]);
            // Assigning to a key already used would replace the earlier member, so a second `name`
            // becomes `name#2` and a third `name#3`.
            for (int n = 2; members.contains(key); ++n)
                key = std::string(c.memberNames[i]) + "#" + std::to_string(n);
            members[key] = ValueJson(doc, doc.Member(r, i));
        }
        j["members"] = std::move(members);
        return j;
    }
    const ArrayInfo& a = doc.ArrayOf(r);
    j["elementType"] = TypeText(doc, a.elementType);
    Json lengths = Json::array();
    // Only a BinaryArray takes its lengths from the shared dims table, starting at a.dims; the
    // other array records use the element count.
    for (std::uint32_t i = 0; i < a.rank; ++i)
        lengths.push_back(r.type == RecordType::BinaryArray ? doc.dims[a.dims + i] : a.elementCount);
    j["lengths"] = lengths;
    if (r.type == RecordType::BinaryArray &&
        (a.arrayType == BinaryArrayType::SingleOffset || a.arrayType == BinaryArrayType::JaggedOffset ||
         a.arrayType == BinaryArrayType::RectangularOffset)) {
        // The lower bounds follow the lengths in dims: with rank 2, entries 0 and 1 are lengths, 2
        // and 3 are bounds.
        Json bounds = Json::array();
        for (std::uint32_t i = 0; i < a.rank; ++i)
            bounds.push_back(doc.dims[a.dims + a.rank + i]);
        j["lowerBounds"] = bounds;
    }
    if (a.elementType.binaryType == BinaryType::Primitive) {
        j["elements"] = PrimitiveElements(a);
        return j;
    }
    Json elements = Json::array();
    for (std::uint32_t i = 0; i < a.valueCount; ++i) {
        const Value& v = doc.values[a.firstValue + i];
        // One Value can stand for a run of v.a nulls, so valueCount may be smaller than the
        // array's length. A run of 256 is written as 256 nulls, one of 257 as {"$nulls": 257}.
        if (v.IsNull() && v.a > 1) {
            if (v.a > kExpandedNulls)
                elements.push_back(Json{{"$nulls", v.a}});
            else
                for (std::uint32_t k = 0; k < v.a; ++k)
                    elements.push_back(nullptr);
            continue;
        }
        elements.push_back(ValueJson(doc, v));
    }
    j["elements"] = std::move(elements);
    return j;
}

} // namespace

nlohmann::ordered_json DocumentToJson(const Document& doc) {
    Json out;
    out["header"] = {
        {"rootId", doc.header.rootId},
        {"headerId", doc.header.headerId},
        {"version", std::to_string(doc.header.majorVersion) + "." + std::to_string(doc.header.minorVersion)}};
    Json libraries = Json::array();
    for (const auto& l : doc.libraries)
        libraries.push_back({{"id", l.id}, {"name", l.name}});
    out["libraries"] = std::move(libraries);
    const std::uint32_t root = doc.RootRecord();
    // The root goes through ValueJson like any other value, so it shows as a $ref into `objects`,
    // or as the text itself if the root is a string.
    out["root"] = ValueJson(doc, Value::InlineRecord(root));
    Json objects = Json::array();
    for (std::size_t i = 0; i < doc.records.size(); ++i)
        if (doc.records[i].type != RecordType::BinaryObjectString)
            objects.push_back(RecordJson(doc, doc.records[i]));
    out["objects"] = std::move(objects);
    return out;
}

} // namespace rh
