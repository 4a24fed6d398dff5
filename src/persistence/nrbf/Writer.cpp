/*
 * Turns a Document back into a byte stream in the order in which the reader takes it. Run starts
 * each top-level record with Begin, which writes the record's own bytes and pushes the range of
 * its values. WriteValue then handles these one at a time and calls Begin again for a nested
 * record, whose range is finished before its parent goes on. Indexes and counts in the document
 * are used as they stand, so they must agree with each other.
 */
#include "persistence/nrbf/Writer.h"

#include <algorithm>
#include <cstring>

namespace rh::nrbf {

namespace {

class Emitter {
public:
    Emitter(const Document& doc, std::vector<std::uint8_t>& out)
        : doc_(doc), out_(out), cur_(out.data()), end_(out.data() + out.size()) {}

    void Run();
    std::size_t Written() const { return static_cast<std::size_t>(cur_ - out_.data()); }

private:
    struct Frame {
        std::uint32_t next;
        std::uint32_t end;
    };

    // The buffer is grown in large steps and cut to the written size at the end.
    std::uint8_t* Grow(std::size_t n) {
        // The returned pointer holds only until the next call, since Expand may move the buffer.
        if (static_cast<std::size_t>(end_ - cur_) < n) [[unlikely]]
            Expand(n);
        std::uint8_t* p = cur_;
        cur_ += n;
        return p;
    }
    // Saves the position as an offset, because resize may move the storage and leave both pointers
    // stale. The second term covers a piece too big for doubling: 5000 bytes, 4900 used and 20000
    // wanted give 28996.
    [[gnu::noinline]] void Expand(std::size_t n) {
        const std::size_t at = static_cast<std::size_t>(cur_ - out_.data());
        out_.resize(std::max(out_.size() * 2, at + n + 4096));
        cur_ = out_.data() + at;
        end_ = out_.data() + out_.size();
    }
    void U8(std::uint8_t b) { *Grow(1) = b; }
    // The stream is little-endian, as we are.
    void Little(std::uint64_t v, int n) {
        std::memcpy(Grow(static_cast<std::size_t>(n)), &v, static_cast<std::size_t>(n));
    }
    void I32(std::int32_t v) { std::memcpy(Grow(4), &v, 4); }
    void Bytes(const void* p, std::size_t n) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (n)
            std::memcpy(Grow(n), p, n);
    }
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The body runs at least once, so an empty string still writes its length byte 0. A length
        // of 300 gives AC 02.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n)
                b |= 0x80;
            U8(b);
        } while (n);
        Bytes(s.data(), s.size());
    }
    void Primitive(const Value& v);
    void TypeInfo(const MemberType& m);
    void Type(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    // Writes the record's own bytes and, when it has values, pushes them.
    void Begin(std::uint32_t index);
    void WriteValue(const Value& v);

    const Document& doc_;
    std::vector<std::uint8_t>& out_;
    std::vector<Frame> stack_;
    // The next library to write. One forward cursor is enough only while libraries are listed in
    // the order of their beforeRecord and records are begun in index order.
    std::size_t library_ = 0;
    std::uint8_t* cur_;
    std::uint8_t* end_;
};

void Emitter::Primitive(const Value& v) {
    if (v.primitive == PrimitiveType::Decimal) {
        String(doc_.decimals[v.a]);
        return;
    }
    // v.a holds the UTF-8 bytes of the character and v.b their number, so é writes C3 A9.
    if (v.primitive == PrimitiveType::Char)
        Little(v.a, static_cast<int>(v.b));
    else
        Little(v.Bits(), PrimitiveSize(v.primitive));
}

void Emitter::TypeInfo(const MemberType& m) {
    switch (m.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        U8(static_cast<std::uint8_t>(m.primitive));
        break;
    case BinaryType::SystemClass:
        String(m.className);
        break;
    case BinaryType::Class:
        String(m.className);
        I32(m.libraryId);
        break;
    default:
        break;
    }
}

void Emitter::Begin(std::uint32_t index) {
    while (library_ < doc_.libraries.size() && doc_.libraries[library_].beforeRecord == index) {
        const Library& l = doc_.libraries[library_++];
        Type(RecordType::BinaryLibrary);
        I32(l.id);
        String(l.name);
    }
    const Record& r = doc_.records[index];
    Type(r.type);
    I32(r.id);
    if (r.type == RecordType::BinaryObjectString) {
        String(r.Text());
        return;
    }
    if (IsClassRecord(r.type)) {
        const ClassInfo& c = doc_.classes[r.info];
        // The ClassInfo is shared with the object that defined it, so metadataId is that object's
        // id, not this one's.
        if (r.type == RecordType::ClassWithId) {
            I32(c.metadataId);
        } else {
            String(c.name);
            I32(static_cast<std::int32_t>(c.memberNames.size()));
            for (auto name : c.memberNames)
                String(name);
            if (c.hasTypes) {
                for (const auto& m : c.memberTypes)
                    U8(static_cast<std::uint8_t>(m.binaryType));
                for (const auto& m : c.memberTypes)
                    TypeInfo(m);
            }
            if (!c.system)
                I32(c.libraryId);
        }
        const auto count = static_cast<std::uint32_t>(c.memberNames.size());
        if (count)
            stack_.push_back({r.first, r.first + count});
        return;
    }
    const ArrayInfo& a = doc_.arrays[r.info];
    if (r.type == RecordType::BinaryArray) {
        U8(static_cast<std::uint8_t>(a.arrayType));
        I32(static_cast<std::int32_t>(a.rank));
        const bool offsets = a.arrayType == BinaryArrayType::SingleOffset ||
                             a.arrayType == BinaryArrayType::JaggedOffset ||
                             a.arrayType == BinaryArrayType::RectangularOffset;
        // The offset kinds have rank lower bounds behind the rank lengths, so rank 2 writes four
        // numbers.
        for (std::uint32_t i = 0; i < a.rank * (offsets ? 2 : 1); ++i)
            I32(doc_.dims[a.dims + i]);
        U8(static_cast<std::uint8_t>(a.elementType.binaryType));
        TypeInfo(a.elementType);
    } else {
        I32(static_cast<std::int32_t>(a.elementCount));
        if (r.type == RecordType::ArraySinglePrimitive)
            U8(static_cast<std::uint8_t>(a.elementType.primitive));
    }
    // raw already has the stream's form. For other arrays valueCount is used, not elementCount, as
    // a null run is one value.
    if (a.elementType.binaryType == BinaryType::Primitive)
        Bytes(a.raw.data(), a.raw.size());
    else if (a.valueCount)
        stack_.push_back({a.firstValue, a.firstValue + a.valueCount});
}

void Emitter::WriteValue(const Value& v) {
    switch (v.kind) {
    case ValueKind::Primitive:
        Primitive(v);
        break;
    case ValueKind::BoxedPrimitive:
        Type(RecordType::MemberPrimitiveTyped);
        U8(static_cast<std::uint8_t>(v.primitive));
        Primitive(v);
        break;
    case ValueKind::Record:
        Begin(v.a);
        break;
    case ValueKind::Reference:
        Type(RecordType::MemberReference);
        I32(v.Id());
        break;
    case ValueKind::Null:
        // The value remembers its kind of null record, so neighbouring single nulls are not merged
        // into a run.
        Type(v.nullRecord);
        if (v.nullRecord == RecordType::ObjectNullMultiple256)
            U8(static_cast<std::uint8_t>(v.a));
        else if (v.nullRecord == RecordType::ObjectNullMultiple)
            I32(static_cast<std::int32_t>(v.a));
        break;
    }
}

void Emitter::Run() {
    Type(RecordType::SerializedStreamHeader);
    I32(doc_.header.rootId);
    I32(doc_.header.headerId);
    I32(doc_.header.majorVersion);
    I32(doc_.header.minorVersion);
    for (std::uint32_t i = 0; i < doc_.records.size(); ++i) {
        // A nested record is written where its parent holds it; beginning it here too would define
        // its id twice.
        if (doc_.records[i].nested)
            continue;
        Begin(i);
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            if (f.next == f.end) {
                stack_.pop_back();
                continue;
            }
            const Value& v = doc_.values[f.next++];
            WriteValue(v); // may push, invalidating f
        }
    }
    Type(RecordType::MessageEnd);
}

} // namespace

std::vector<std::uint8_t> WriteDocument(const Document& doc) {
    // A first guess at the size; Expand makes up for one that is too small.
    std::vector<std::uint8_t> out(4096 + doc.records.size() * 24 + doc.values.size() * 4);
    Emitter e(doc, out);
    e.Run();
    out.resize(e.Written());
    return out;
}

} // namespace rh::nrbf
