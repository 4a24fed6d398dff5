/*
 * Turns a byte stream into a Document in one forward pass. Run loops over the records, and
 * ReadReferenceable appends each string, class or array record and opens a Frame for a class or a
 * non-primitive array. While a frame is open, the loop reads its untagged primitives directly and
 * leaves the rest to ReadMemberRecord, which may open a deeper frame. Values gather in the shared
 * scratch_ stack until FinishFrame moves a complete set into doc_.values. Forward references wait
 * in pending_ and are settled after the last record.
 */
#include "persistence/nrbf/Reader.h"

#include "persistence/nrbf/FormatError.h"

#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace rh::nrbf {

namespace {

constexpr std::uint32_t kMaxRank = 32;
// Stream positions are stored in 32 bits. With at most 2^31 - 1 bytes of input, the casts of
// offsets to uint32 below keep their value.
constexpr std::size_t kMaxStreamSize = 0x7FFFFFFF;

std::string Quote(std::string_view s) {
    std::string q = "'";
    q.append(s.substr(0, 200));
    if (s.size() > 200)
        q += "...";
    return q + "'";
}

// Serves one stream once, since Run moves doc_ out at the end. pos_ never passes size_, because
// each reader checks the bytes left before it advances; Left() relies on this, as its unsigned
// subtraction would wrap otherwise.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

    Document Run();

private:
    struct Frame {
        std::uint32_t record;
        std::uint32_t scratchBase;
        // Counts elements or members still to come, not Values: a run of 7 nulls takes 7 off here
        // but adds one Value.
        std::uint32_t remaining;
        std::uint32_t member; // classes: next member
        std::uint32_t info;   // class or array index
        bool isArray;
        bool stringsOnly; // ArraySingleString
    };
    // A reference to an id that was not defined when it was read. The offset is kept so that a
    // failure found at the end still points at the reference.
    struct PendingReference {
        std::int32_t id;
        std::uint32_t offset;
    };

    [[noreturn]] void Fail(std::size_t at, const std::string& reason) const { throw FormatError(at, reason); }
    std::size_t Left() const { return size_ - pos_; }
    [[gnu::always_inline]] void Need(std::size_t n, const char* what) const {
        if (Left() < n)
            Fail(pos_, std::string("stream ends inside ") + what + " (" + std::to_string(n) +
                           " bytes needed, " + std::to_string(Left()) + " left)");
    }
    [[gnu::always_inline]] std::uint8_t U8(const char* what) {
        Need(1, what);
        return data_[pos_++];
    }
    [[gnu::always_inline]] std::int32_t I32(const char* what) {
        Need(4, what);
        std::uint32_t v = std::uint32_t{data_[pos_]} | std::uint32_t{data_[pos_ + 1]} << 8 |
                          std::uint32_t{data_[pos_ + 2]} << 16 | std::uint32_t{data_[pos_ + 3]} << 24;
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    // Reads a count and, if minBytesEach is above 0, refuses one that the rest of the stream
    // cannot hold: 1000 members of at least 2 bytes need 2000 bytes, so they fail with 1500 left.
    // Null runs pass 0, because their length has no relation to the bytes that follow.
    std::uint32_t Count(const char* what, std::size_t minBytesEach) {
        const std::size_t at = pos_;
        const std::int32_t n = I32(what);
        if (n < 0)
            Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        if (minBytesEach > 0 && static_cast<std::uint64_t>(n) * minBytesEach > Left())
            Fail(at, std::string(what) + " " + std::to_string(n) + " is more than the " +
                         std::to_string(Left()) + " bytes left can hold");
        return static_cast<std::uint32_t>(n);
    }
    std::string_view String(const char* what);
    PrimitiveType Primitive(const char* what, bool allowString = false);
    Value ReadPrimitiveValue(PrimitiveType t, bool boxed);
    std::span<const std::uint8_t> ReadPrimitiveRun(PrimitiveType t, std::uint32_t count);
    void ReadUtf8Char(std::uint64_t& bits);
    MemberType ReadAdditionalInfo(BinaryType bt, std::size_t at);
    BinaryType ReadBinaryType();
    void CheckLibrary(std::int32_t id, std::size_t at, std::string_view user);

    void ReadLibrary(std::size_t at);
    // Reads the record starting with `type`, appends it and pushes its frame; returns its index.
    std::uint32_t ReadReferenceable(RecordType type, std::size_t at, bool nested);
    void ReadClass(Record& r, RecordType type, std::size_t at);
    void ReadArray(Record& r, RecordType type, std::size_t at);
    void ReadMemberRecord(std::size_t frameIndex);
    void RegisterObject(std::int32_t id, std::uint32_t record, std::size_t at);
    void PushFrame(std::uint32_t record, std::uint32_t count, std::uint32_t info, bool isArray,
                   bool stringsOnly);
    void FinishFrame();

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    Document doc_;
    std::vector<Frame> stack_;
    // Values of the open frames, outer ones below inner ones. A nested record interrupts its
    // parent's values, so they wait here until they can be stored side by side.
    std::vector<Value> scratch_;
    std::vector<PendingReference> pending_;
    // How many libraries at the end of doc_.libraries are not yet tied to the record that follows
    // them.
    std::uint32_t pendingLibraries_ = 0;
};

std::string_view Parser::String(const char* what) {
    const std::size_t at = pos_;
    // Most texts are shorter than 128 bytes: a one-byte length.
    if (Left() >= 1 && data_[pos_] < 0x80) {
        const std::uint32_t n = data_[pos_];
        // Left() still includes the length byte, so n < Left() means that this byte and the n
        // bytes of text both fit. Otherwise the general path below reads the length again and
        // reports the failure.
        if (n < Left()) {
            std::string_view s(reinterpret_cast<const char*>(data_ + pos_ + 1), n);
            pos_ += 1 + n;
            return s;
        }
    }
    // The low seven bits come first, and a set high bit means that another byte follows: AC 02
    // gives 0x2C + (2 << 7) = 300.
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t b = U8(what);
        // The fifth byte adds bits 28 to 30, so 7 is its largest value: 7 << 28 plus four full
        // groups is exactly 2^31 - 1.
        if (i == 4 && b > 0x07)
            Fail(at, std::string("length of ") + what + " is not a valid 7-bit encoded 31-bit number");
        length |= std::uint32_t{b & 0x7Fu} << (7 * i);
        if ((b & 0x80) == 0) {
            // A final zero group adds nothing: the formatter never writes a length that way.
            if (i > 0 && b == 0)
                Fail(at, std::string("length of ") + what + " is not minimally 7-bit encoded");
            break;
        }
        if (i == 4)
            Fail(at, std::string("length of ") + what + " is not a valid 7-bit encoded 31-bit number");
    }
    if (length > Left())
        Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes is longer than the " +
                     std::to_string(Left()) + " bytes left");
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return s;
}

PrimitiveType Parser::Primitive(const char* what, bool allowString) {
    const std::size_t at = pos_;
    const auto t = static_cast<PrimitiveType>(U8(what));
    if (!IsValuePrimitive(t) && !(allowString && t == PrimitiveType::String))
        Fail(at,
             std::string("unknown primitive type ") + std::to_string(static_cast<int>(t)) + " in " + what);
    return t;
}

// Keeps the character as its UTF-8 bytes, the first one lowest, with their number from bit 32 up.
// For é, C3 A9, bits becomes 0x20000A9C3. Nothing is decoded to a code point, so the writer can
// copy the bytes back.
void Parser::ReadUtf8Char(std::uint64_t& bits) {
    const std::size_t at = pos_;
    const std::uint8_t lead = U8("a Char");
    const int n = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 0;
    if (n == 0)
        Fail(at, "Char is not a UTF-8 character");
    Need(static_cast<std::size_t>(n - 1), "a Char");
    bits = lead;
    for (int i = 1; i < n; ++i) {
        const std::uint8_t c = data_[pos_++];
        if ((c & 0xC0) != 0x80)
            Fail(at, "Char is not a UTF-8 character");
        bits |= std::uint64_t{c} << (8 * i);
    }
    bits |= std::uint64_t(n) << 32;
}

// Reads the bare value, after any record or type byte. The flag boxed goes into the Value, and the
// writer puts those two bytes back by it. Small values are zero-extended, not sign-extended: an
// Int16 of -1 is held as 0xFFFF.
Value Parser::ReadPrimitiveValue(PrimitiveType t, bool boxed) {
    const std::size_t at = pos_;
    std::uint64_t bits = 0;
    // The stream is little-endian, as we are.
    switch (PrimitiveSize(t)) {
    case 1:
        Need(1, "a primitive value");
        bits = data_[pos_++];
        if (t == PrimitiveType::Boolean && bits > 1) [[unlikely]]
            Fail(at, "Boolean byte " + std::to_string(bits) + " is neither 0 nor 1");
        break;
    case 2: {
        Need(2, "a primitive value");
        std::uint16_t v;
        std::memcpy(&v, data_ + pos_, 2);
        bits = v;
        pos_ += 2;
        break;
    }
    case 4: {
        Need(4, "a primitive value");
        std::uint32_t v;
        std::memcpy(&v, data_ + pos_, 4);
        bits = v;
        pos_ += 4;
        break;
    }
    case 8:
        Need(8, "a primitive value");
        std::memcpy(&bits, data_ + pos_, 8);
        pos_ += 8;
        break;
    default:
        if (t == PrimitiveType::Char) {
            ReadUtf8Char(bits);
        } else {
            // A Decimal is text of any length, so the Value holds its index in doc_.decimals,
            // taken before push_back while it still equals the size.
            bits = doc_.decimals.size();
            doc_.decimals.push_back(String("a Decimal"));
        }
        break;
    }
    return Value::Primitive(t, bits, boxed);
}

// Checks a whole primitive array and returns its bytes as a view into the stream, with no Value
// per element. Fixed-size types need one length check; Char and Decimal elements are read one by
// one to find where the array ends.
std::span<const std::uint8_t> Parser::ReadPrimitiveRun(PrimitiveType t, std::uint32_t count) {
    const std::size_t start = pos_;
    const int size = PrimitiveSize(t);
    if (size > 0) {
        const std::uint64_t bytes = std::uint64_t{count} * static_cast<std::uint64_t>(size);
        if (bytes > Left())
            Fail(pos_, "array of " + std::to_string(count) + " " + std::string(PrimitiveName(t)) + " needs " +
                           std::to_string(bytes) + " bytes, " + std::to_string(Left()) + " left");
        if (t == PrimitiveType::Boolean)
            for (std::uint32_t i = 0; i < count; ++i)
                if (data_[pos_ + i] > 1)
                    Fail(pos_ + i, "Boolean byte " + std::to_string(data_[pos_ + i]) + " is neither 0 nor 1");
        pos_ += static_cast<std::size_t>(bytes);
    } else {
        // Even an empty Decimal text has its length byte, so each element takes at least one byte
        // and a larger count cannot be right.
        if (count > Left())
            Fail(pos_, "array of " + std::to_string(count) + " " + std::string(PrimitiveName(t)) +
                           " is longer than the " + std::to_string(Left()) + " bytes left");
        std::uint64_t bits;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (t == PrimitiveType::Char)
                ReadUtf8Char(bits);
            else
                String("a Decimal");
        }
    }
    return {data_ + start, pos_ - start};
}

BinaryType Parser::ReadBinaryType() {
    const std::size_t at = pos_;
    const std::uint8_t b = U8("a member type");
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        Fail(at, "unknown member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
}

// Unlike object references, libraries are looked up at once, so a library record has to come
// before the first class or member type that names it.
void Parser::CheckLibrary(std::int32_t id, std::size_t at, std::string_view user) {
    if (!doc_.FindLibrary(id))
        Fail(at,
             std::string(user) + " names library " + std::to_string(id) + ", which is not defined before it");
}

MemberType Parser::ReadAdditionalInfo(BinaryType bt, std::size_t at) {
    MemberType m;
    m.binaryType = bt;
    switch (bt) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        m.primitive = Primitive("a member's primitive type");
        break;
    case BinaryType::SystemClass:
        m.className = String("a member's class name");
        break;
    case BinaryType::Class: {
        m.className = String("a member's class name");
        const std::size_t libAt = pos_;
        m.libraryId = I32("a member's library id");
        CheckLibrary(m.libraryId, libAt, "member type " + Quote(m.className));
        break;
    }
    default:
        break;
    }
    (void)at;
    return m;
}

void Parser::ReadLibrary(std::size_t at) {
    Library lib;
    lib.offset = static_cast<std::uint32_t>(at);
    lib.id = I32("a library id");
    lib.name = String("a library name");
    if (doc_.FindLibrary(lib.id))
        Fail(at, "library id " + std::to_string(lib.id) + " is defined twice");
    // The record behind this library is not read yet. ReadReferenceable fills in its index, and
    // the writer places the library by it.
    lib.beforeRecord = kNoIndex;
    doc_.libraries.push_back(lib);
    ++pendingLibraries_;
}

// Called once the record's own header is read but before its members are. An object that refers to
// itself is therefore already defined, while a ClassWithId cannot name its own id as its metadata.
void Parser::RegisterObject(std::int32_t id, std::uint32_t record, std::size_t at) {
    if (id == 0)
        Fail(at, "object id 0 is not a valid id");
    if (!doc_.objects.Insert(id, record))
        Fail(at, "object id " + std::to_string(id) + " is defined twice (first at offset " +
                     std::to_string(doc_.records[doc_.objects.Find(id)].offset) + ")");
}

// The current size of scratch_ becomes the base of the frame. The Value that stands for this
// record in its parent must already be pushed, or it would count as one of the record's own.
void Parser::PushFrame(std::uint32_t record, std::uint32_t count, std::uint32_t info, bool isArray,
                       bool stringsOnly) {
    stack_.push_back(
        Frame{record, static_cast<std::uint32_t>(scratch_.size()), count, 0, info, isArray, stringsOnly});
}

// Moves the top frame's values into one unbroken run. Inner records finish first: if P1 of a
// parent P0 P1 is a record with values C0 C1, scratch_ holds P0 P1 C0 C1. Starting from an empty
// doc_.values, the child gets 0 and 1 and the parent 2 and 3.
void Parser::FinishFrame() {
    const Frame f = stack_.back();
    stack_.pop_back();
    const auto first = static_cast<std::uint32_t>(doc_.values.size());
    for (std::size_t i = f.scratchBase; i < scratch_.size(); ++i)
        doc_.values.push_back(scratch_[i]);
    const auto count = static_cast<std::uint32_t>(scratch_.size() - f.scratchBase);
    scratch_.resize(f.scratchBase);
    // An array needs its own count, because null runs make it smaller than elementCount: 10
    // elements with 7 of them in one run give 4 values. A class has one value per member.
    if (f.isArray) {
        doc_.arrays[f.info].firstValue = first;
        doc_.arrays[f.info].valueCount = count;
    } else {
        doc_.records[f.record].first = first;
    }
}

void Parser::ReadClass(Record& r, RecordType type, std::size_t at) {
    if (type == RecordType::ClassWithId) {
        r.id = I32("an object id");
        const std::size_t metaAt = pos_;
        const std::int32_t metadataId = I32("a class metadata id");
        // The metadata is the class of the object that defined it.
        const std::uint32_t defining = doc_.FindObject(metadataId);
        // The id must belong to an object that spelled the class out itself. If object 1 does and
        // object 2 is a ClassWithId naming it, object 3 may name 1 but not 2. The writer emits the
        // defining id for them all.
        if (defining == kNoIndex || !IsClassRecord(doc_.records[defining].type) ||
            doc_.records[defining].type == RecordType::ClassWithId)
            Fail(metaAt, "ClassWithId refers to class metadata " + std::to_string(metadataId) +
                             ", which no earlier class record defines");
        r.info = doc_.records[defining].info;
        return;
    }
    ClassInfo c;
    r.id = I32("an object id");
    c.metadataId = r.id;
    c.name = String("a class name");
    c.system =
        type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
    c.hasTypes =
        type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    // A member takes at least one byte for its name and, with types, one more for its type. The
    // check comes before reserve, so the count cannot ask for more members than the stream could
    // hold.
    const std::uint32_t count = Count("member count", c.hasTypes ? 2 : 1);
    c.memberNames.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        c.memberNames.push_back(String("a member name"));
    if (c.hasTypes) {
        Need(count, "member types");
        c.memberTypes.resize(count);
        // The type bytes of all members come first and their extra data after them, in the same
        // order. An Int32 and a SystemClass member give two type bytes, then a primitive type,
        // then a class name.
        for (std::uint32_t i = 0; i < count; ++i)
            c.memberTypes[i].binaryType = ReadBinaryType();
        for (std::uint32_t i = 0; i < count; ++i)
            c.memberTypes[i] = ReadAdditionalInfo(c.memberTypes[i].binaryType, at);
    }
    // A system class has no library id in the stream; reading one would take the first bytes of
    // its member values.
    if (!c.system) {
        const std::size_t libAt = pos_;
        c.libraryId = I32("a library id");
        CheckLibrary(c.libraryId, libAt, "class " + Quote(c.name));
    }
    r.info = static_cast<std::uint32_t>(doc_.classes.size());
    doc_.classes.push_back(std::move(c));
    (void)at;
}

void Parser::ReadArray(Record& r, RecordType type, std::size_t at) {
    ArrayInfo a;
    a.record = type;
    r.id = I32("an object id");
    if (type == RecordType::BinaryArray) {
        const std::size_t typeAt = pos_;
        const std::uint8_t kind = U8("an array type");
        if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
            Fail(typeAt, "unknown array type " + std::to_string(kind));
        a.arrayType = static_cast<BinaryArrayType>(kind);
        const std::size_t rankAt = pos_;
        const std::int32_t rank = I32("an array rank");
        const bool single =
            a.arrayType == BinaryArrayType::Single || a.arrayType == BinaryArrayType::SingleOffset ||
            a.arrayType == BinaryArrayType::Jagged || a.arrayType == BinaryArrayType::JaggedOffset;
        if (rank < 1 || static_cast<std::uint32_t>(rank) > kMaxRank || (single && rank != 1))
            Fail(rankAt, "array rank " + std::to_string(rank) + " is not valid for this array type");
        a.rank = static_cast<std::uint32_t>(rank);
        a.dims = static_cast<std::uint32_t>(doc_.dims.size());
        std::uint64_t total = 1;
        for (std::uint32_t i = 0; i < a.rank; ++i) {
            const std::size_t lenAt = pos_;
            const std::int32_t len = I32("an array length");
            if (len < 0)
                Fail(lenAt, "array length " + std::to_string(len) + " is negative");
            // The limit is tested after each factor, so total is below 2^31 before the next one
            // and the 64-bit product cannot wrap. 65536 by 32768 is 2^31 and fails at the second
            // length.
            total *= static_cast<std::uint64_t>(len);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                Fail(lenAt, "array of more than 2^31 - 1 elements");
            doc_.dims.push_back(len);
        }
        // Lower bounds go behind the lengths in doc_.dims: a 2 by 3 array with bounds 1 and 0 is
        // stored as 2 3 1 0. The writer relies on this order.
        if (a.arrayType == BinaryArrayType::SingleOffset || a.arrayType == BinaryArrayType::JaggedOffset ||
            a.arrayType == BinaryArrayType::RectangularOffset)
            for (std::uint32_t i = 0; i < a.rank; ++i)
                doc_.dims.push_back(I32("an array lower bound"));
        a.elementCount = static_cast<std::uint32_t>(total);
        const BinaryType bt = ReadBinaryType();
        a.elementType = ReadAdditionalInfo(bt, at);
    } else {
        const std::size_t lenAt = pos_;
        const std::int32_t len = I32("an array length");
        if (len < 0)
            Fail(lenAt, "array length " + std::to_string(len) + " is negative");
        // Not compared with the bytes left, since one null run can cover a great many elements in
        // five bytes. The count alone allocates nothing, and ReadPrimitiveRun makes its own check
        // for primitive elements.
        a.elementCount = static_cast<std::uint32_t>(len);
        if (type == RecordType::ArraySinglePrimitive) {
            a.elementType.binaryType = BinaryType::Primitive;
            a.elementType.primitive = Primitive("an array's primitive type");
        } else {
            a.elementType.binaryType =
                type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }
    if (a.elementType.binaryType == BinaryType::Primitive)
        a.raw = ReadPrimitiveRun(a.elementType.primitive, a.elementCount);
    r.info = static_cast<std::uint32_t>(doc_.arrays.size());
    doc_.arrays.push_back(a);
}

// The index is fixed before the body is read and stays right, because ReadClass and ReadArray
// append no records. In each branch the record is appended first and its id registered next; a
// frame, if needed, comes last.
std::uint32_t Parser::ReadReferenceable(RecordType type, std::size_t at, bool nested) {
    const auto index = static_cast<std::uint32_t>(doc_.records.size());
    for (std::uint32_t i = 0; i < pendingLibraries_; ++i)
        doc_.libraries[doc_.libraries.size() - 1 - i].beforeRecord = index;
    pendingLibraries_ = 0;
    Record r;
    r.type = type;
    r.nested = nested;
    r.offset = static_cast<std::uint32_t>(at);
    if (type == RecordType::BinaryObjectString) {
        r.id = I32("an object id");
        const std::string_view s = String("a string");
        r.info = static_cast<std::uint32_t>(s.size());
        r.text = s.data();
        doc_.records.push_back(r);
        RegisterObject(r.id, index, at);
        return index;
    }
    if (IsClassRecord(type)) {
        ReadClass(r, type, at);
        doc_.records.push_back(r);
        RegisterObject(r.id, index, at);
        PushFrame(index, static_cast<std::uint32_t>(doc_.classes[r.info].memberNames.size()), r.info, false,
                  false);
        return index;
    }
    ReadArray(r, type, at);
    doc_.records.push_back(r);
    RegisterObject(r.id, index, at);
    const ArrayInfo& a = doc_.arrays[r.info];
    if (a.elementType.binaryType != BinaryType::Primitive)
        PushFrame(index, a.elementCount, r.info, true, type == RecordType::ArraySingleString);
    return index;
}

void Parser::ReadMemberRecord(std::size_t frameIndex) {
    std::size_t at = pos_;
    auto type = static_cast<RecordType>(U8("a record type"));
    bool sawLibrary = false;
    while (type == RecordType::BinaryLibrary) {
        ReadLibrary(at);
        sawLibrary = true;
        at = pos_;
        type = static_cast<RecordType>(U8("a record type"));
    }
    // Good until ReadReferenceable at the end, which may push a frame and move the stack; f must
    // not be used after that call.
    Frame& f = stack_[frameIndex];
    const bool referenceable =
        IsClassRecord(type) || IsArrayRecord(type) || type == RecordType::BinaryObjectString;
    // A library is tied to the index of the record behind it. A null, a reference or a boxed
    // primitive has no entry in doc_.records to tie it to.
    if (sawLibrary && !referenceable)
        Fail(at, "a library record must be followed by a class, array or string record, not " +
                     std::string(RecordTypeName(type)));
    if (f.stringsOnly && !(type == RecordType::BinaryObjectString || type == RecordType::MemberReference ||
                           type == RecordType::ObjectNull || type == RecordType::ObjectNullMultiple256 ||
                           type == RecordType::ObjectNullMultiple))
        Fail(at, "a string array holds a " + std::string(RecordTypeName(type)) + " record");
    switch (type) {
    case RecordType::MemberReference: {
        const std::int32_t id = I32("a referenced id");
        // Not an error yet, as the object may come later; Run looks again when the stream is read.
        if (doc_.FindObject(id) == kNoIndex)
            pending_.push_back({id, static_cast<std::uint32_t>(at)});
        scratch_.push_back(Value::Reference(id));
        --f.remaining;
        ++f.member;
        return;
    }
    case RecordType::ObjectNull:
        scratch_.push_back(Value::Nulls(1, type));
        --f.remaining;
        ++f.member;
        return;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple: {
        const std::uint32_t n =
            type == RecordType::ObjectNullMultiple256 ? U8("a null count") : Count("null count", 0);
        // The writer takes exactly one Value per class member, counted by memberNames, and a run
        // would leave fewer.
        if (!f.isArray)
            Fail(at, "a run of nulls stands among class members");
        // Without the upper limit the unsigned remaining would wrap: 3 left minus a run of 5 is
        // 4294967294, and the frame would go on taking records.
        if (n == 0 || n > f.remaining)
            Fail(at, "a run of " + std::to_string(n) + " nulls does not fit the " +
                         std::to_string(f.remaining) + " elements left");
        scratch_.push_back(Value::Nulls(n, type));
        f.remaining -= n;
        return;
    }
    case RecordType::MemberPrimitiveTyped: {
        const PrimitiveType t = Primitive("a boxed primitive");
        scratch_.push_back(ReadPrimitiveValue(t, true));
        --f.remaining;
        ++f.member;
        return;
    }
    default:
        break;
    }
    if (!referenceable)
        Fail(at, "expected a member value, found " +
                     (static_cast<unsigned>(type) <= 17 && static_cast<unsigned>(type) != 0
                          ? std::string(RecordTypeName(type)) + " record"
                          : "unknown record type " + std::to_string(static_cast<unsigned>(type))));
    --f.remaining;
    ++f.member;
    // ReadReferenceable takes the next free index, which is the current size, so the Value can
    // name the record before it is read.
    scratch_.push_back(Value::InlineRecord(static_cast<std::uint32_t>(doc_.records.size())));
    ReadReferenceable(type, at, true);
}

Document Parser::Run() {
    if (size_ > kMaxStreamSize)
        Fail(0, "stream of " + std::to_string(size_) + " bytes is larger than 2 GiB");
    if (size_ == 0)
        Fail(0, "empty stream");
    // Every object takes at least two bytes, so no honest id is larger than half the stream.
    // Our camps hold about one object per 28 bytes, half of them values with negated ids.
    doc_.objects.SetDenseLimit(size_ / 2 + 1024, size_ / 40);
    if (U8("the header") != 0)
        Fail(0, "stream does not start with a SerializationHeader record");
    doc_.header.rootId = I32("the header");
    doc_.header.headerId = I32("the header");
    const std::size_t versionAt = pos_;
    doc_.header.majorVersion = I32("the header");
    doc_.header.minorVersion = I32("the header");
    if (doc_.header.majorVersion != 1 || doc_.header.minorVersion != 0)
        Fail(versionAt, "header version " + std::to_string(doc_.header.majorVersion) + "." +
                            std::to_string(doc_.header.minorVersion) + " is not 1.0");
    // Each turn closes a finished frame, reads values for the innermost open one or, with none
    // open, reads a top-level record. Open frames come first because a record's values follow
    // directly behind its header.
    for (;;) {
        if (!stack_.empty()) {
            Frame& f = stack_.back();
            if (f.remaining == 0) {
                FinishFrame();
                continue;
            }
            if (!f.isArray) {
                const ClassInfo& c = doc_.classes[f.info];
                // Members declared primitive have no record byte in front; ReadMemberRecord would
                // take the first byte of the value for one. A class without types has records for
                // all its members.
                if (c.hasTypes && c.memberTypes[f.member].binaryType == BinaryType::Primitive) {
                    // Consecutive primitive members in one go.
                    do {
                        scratch_.push_back(ReadPrimitiveValue(c.memberTypes[f.member].primitive, false));
                        --f.remaining;
                        ++f.member;
                    } while (f.remaining > 0 && c.memberTypes[f.member].binaryType == BinaryType::Primitive);
                    continue;
                }
            }
            ReadMemberRecord(stack_.size() - 1);
            continue;
        }
        const std::size_t at = pos_;
        const std::uint8_t byte = U8("a record type (no MessageEnd)");
        const auto type = static_cast<RecordType>(byte);
        if (type == RecordType::MessageEnd) {
            if (pendingLibraries_ > 0)
                Fail(at,
                     "a library record must be followed by a class, array or string record, not MessageEnd");
            if (pos_ != size_)
                Fail(pos_, std::to_string(size_ - pos_) + " bytes after MessageEnd");
            break;
        }
        if (type == RecordType::BinaryLibrary) {
            ReadLibrary(at);
            continue;
        }
        if (IsClassRecord(type) || IsArrayRecord(type) || type == RecordType::BinaryObjectString) {
            ReadReferenceable(type, at, false);
            continue;
        }
        if (byte <= 17 && byte != 0)
            Fail(at, std::string(RecordTypeName(type)) + " record cannot stand at the top level");
        Fail(at, "unknown record type " + std::to_string(byte));
    }
    for (const auto& p : pending_)
        if (doc_.FindObject(p.id) == kNoIndex)
            Fail(p.offset,
                 "reference to object " + std::to_string(p.id) + ", which the stream never defines");
    // Offset 1 is where the root id stands, right behind the header's type byte.
    if (doc_.RootRecord() == kNoIndex)
        Fail(1, "root object " + std::to_string(doc_.header.rootId) + " is not defined");
    // A data member is not moved implicitly on return, so without std::move the document would be
    // copied.
    return std::move(doc_);
}

} // namespace

Document ReadDocument(std::span<const std::uint8_t> bytes) {
    Parser p(bytes);
    return p.Run();
}

} // namespace rh::nrbf
