/*
 * Holds the checks of the decoder that need no template: resolving a value to a class or array
 * record, comparing a stored class with an expected layout, and guarding against objects or texts
 * being reused too often. The reading templates call these before they touch member values, so a
 * mismatch surfaces as a FormatError and not as a misread number. Match is the centre: it turns
 * name-based expectations into member indexes kept in perms_, and matches_ remembers the result
 * for each class.
 */
#include "persistence/nrbf/Decoder.h"

#include "persistence/nrbf/FormatError.h"

namespace rh::nrbf {

// The text budget grows with the file: a 1000-byte stream allows 8 * 1000 + 65536 = 73536 bytes of
// long text. matches_ and state_ get their full size here because they are indexed directly by
// class and record number and are not resized later.
Decoder::Decoder(const Document& doc, std::string_view library, std::size_t streamSize)
    : doc_(doc), names_(library), textBudget_(8 * streamSize + 65536), matches_(doc.classes.size()),
      state_(doc.records.size(), 0) {}

// Without a record, as when the root itself is read as a member, the error is placed at offset 0.
void Decoder::Fail(const Record* r, const std::string& reason) const {
    throw FormatError(r ? r->offset : 0, reason);
}

// Only a class record has a class name to put in front, so elements of an array are reported by
// the bare member text.
std::string Decoder::Where(const Record* owner, std::string_view member) const {
    if (!owner || !IsClassRecord(owner->type))
        return std::string(member);
    return std::string(doc_.classes[owner->info].name) + "." + std::string(member);
}

const Record& Decoder::RootClass(std::string_view expected) const {
    const Record& root = doc_.records[doc_.RootRecord()];
    if (!IsClassRecord(root.type))
        Fail(&root, "root object is a " + std::string(RecordTypeName(root.type)) + ", where class '" +
                        std::string(expected) + "' is expected");
    return root;
}

// Null is returned as kNoIndex and not refused, because its meaning depends on the caller: lists,
// dictionaries and shared objects accept it, enums and records held by value do not.
std::uint32_t Decoder::ClassTarget(const Value& v, const Record* owner, std::string_view member) const {
    if (v.IsNull())
        return kNoIndex;
    const std::uint32_t index = doc_.Target(v);
    if (index == kNoIndex || !IsClassRecord(doc_.records[index].type))
        Fail(owner, Where(owner, member) + " holds " +
                        (index == kNoIndex ? std::string("a boxed primitive")
                                           : "a " + std::string(RecordTypeName(doc_.records[index].type))) +
                        ", where a class object is expected");
    return index;
}

std::uint32_t Decoder::ArrayTarget(const Value& v, const Record* owner, std::string_view member) const {
    if (v.IsNull())
        return kNoIndex;
    const std::uint32_t index = doc_.Target(v);
    if (index == kNoIndex || !IsArrayRecord(doc_.records[index].type))
        Fail(owner, Where(owner, member) + " is not an array");
    return index;
}

std::string Decoder::Describe(const MemberType& m) const {
    switch (m.binaryType) {
    case BinaryType::Primitive:
        return std::string(PrimitiveName(m.primitive));
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "system class '" + std::string(m.className) + "'";
    case BinaryType::Class: {
        const Library* lib = doc_.FindLibrary(m.libraryId);
        return "class '" + std::string(m.className) + "' of '" + std::string(lib ? lib->name : "?") + "'";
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

std::string Decoder::Describe(const TypeShape& s) {
    switch (s.binaryType) {
    case BinaryType::Primitive:
        return std::string(PrimitiveName(s.primitive));
    case BinaryType::String:
        return "String";
    case BinaryType::StringArray:
        return "String[]";
    case BinaryType::SystemClass:
        return "system class '" + s.className + "'";
    case BinaryType::Class:
        return "class '" + s.className + "'";
    default:
        return "?";
    }
}

// The kind of type is compared first; kinds that carry no further detail, such as String or
// StringArray, are then equal.
bool Decoder::SameType(const MemberType& m, const TypeShape& s) const {
    if (m.binaryType != s.binaryType)
        return false;
    switch (m.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        return m.primitive == s.primitive;
    case BinaryType::SystemClass:
        return m.className == s.className;
    case BinaryType::Class: {
        const Library* lib = doc_.FindLibrary(m.libraryId);
        // The library must be known and must agree with ourLibrary in both directions: a shape not
        // marked as ours is refused when its class does come from the record library.
        return m.className == s.className && lib && (lib->name == names_.library()) == s.ourLibrary;
    }
    default:
        return true;
    }
}

std::uint32_t Decoder::Match(const Record& r, const void* key, const Layout& layout) {
    // One entry is kept per class, so asking for the same class under another key runs the full
    // check again and replaces the entry on success. A failed check throws before anything is
    // cached.
    MatchEntry& cached = matches_[r.info];
    if (cached.key == key)
        return cached.perm;
    const ClassInfo& c = doc_.classes[r.info];
    if (c.name != layout.className)
        Fail(&r, "class '" + std::string(c.name) + "' where '" + layout.className + "' is expected");
    if (c.system != layout.system)
        Fail(&r, "class '" + layout.className + "' is written as a " + (c.system ? "system" : "library") +
                     " class");
    if (!c.system) {
        const Library* lib = doc_.FindLibrary(c.libraryId);
        if (!lib || lib->name != names_.library())
            Fail(&r, "class '" + layout.className + "' comes from library '" +
                         std::string(lib ? lib->name : "?") + "', not '" + std::string(names_.library()) +
                         "'");
    }
    if (!c.hasTypes)
        Fail(&r, "class '" + layout.className + "' is written without member types");
    // The start is handed out as an index, not a pointer, since later matches append to perms_ and
    // may move it. If the layout expects key, value and the file stores value, key, the entries
    // appended here are 1 and 0.
    const auto perm = static_cast<std::uint32_t>(perms_.size());
    std::size_t found = 0;
    for (const auto& e : layout.members) {
        std::uint32_t j = kNoIndex;
        for (std::uint32_t k = 0; k < c.memberNames.size(); ++k)
            if (c.memberNames[k] == e.name) {
                j = k;
                break;
            }
        if (j == kNoIndex) {
            if (!e.optional)
                Fail(&r, "class '" + layout.className + "' has no member '" + std::string(e.name) + "'");
        } else {
            if (!SameType(c.memberTypes[j], e.shape))
                Fail(&r, "member " + layout.className + "." + std::string(e.name) + " is declared as " +
                             Describe(c.memberTypes[j]) + ", where " + Describe(e.shape) + " is expected");
            ++found;
        }
        perms_.push_back(j);
    }
    // Each expected member found counts once, so a difference means the file has a surplus name.
    // If that name is not in the layout it is reported as unexpected; if all names are known, one
    // must be repeated: x, x against a layout of x gives 1 found out of 2.
    if (found != c.memberNames.size()) {
        for (auto name : c.memberNames) {
            bool known = false;
            for (const auto& e : layout.members)
                known = known || e.name == name;
            if (!known)
                Fail(&r,
                     "class '" + layout.className + "' has an unexpected member '" + std::string(name) + "'");
        }
        Fail(&r, "class '" + layout.className + "' names a member twice");
    }
    cached = MatchEntry{key, perm};
    return perm;
}

// A null element stands for a string array, where the record type alone settles the match. A
// BinaryArray must also be single, of rank 1 and hold the given element type.
void Decoder::CheckArray(const Record& a, RecordType type, const TypeShape* element, const Record* owner,
                         std::string_view member) const {
    const ArrayInfo& info = doc_.arrays[a.info];
    bool ok = a.type == type;
    if (ok && type == RecordType::BinaryArray)
        ok = info.arrayType == BinaryArrayType::Single && info.rank == 1 && element &&
             SameType(info.elementType, *element);
    if (!ok)
        Fail(&a, Where(owner, member) + " is a " + std::string(RecordTypeName(a.type)) + " of " +
                     Describe(info.elementType) + ", where a single-dimension array of " +
                     (element ? Describe(*element) : std::string("String")) + " is expected");
}

// Sets only the top bit, so an object index kept in the lower bits of the same entry survives.
void Decoder::ClaimOnce(std::uint32_t record, const char* what) {
    if (state_[record] & kClaimed)
        Fail(&doc_.records[record], std::string(what) + " object " + std::to_string(doc_.records[record].id) +
                                        " is referenced twice; each belongs to one record");
    state_[record] |= kClaimed;
}

void Decoder::SpendText(std::size_t bytes, const Record& r) {
    if (bytes <= 15)
        return; // kept inside the string object itself
    // Every read makes its own copy of the text, so a small file could otherwise expand without
    // limit. With the 73536 bytes of a 1000-byte stream, a 500-byte string can be read 147 times;
    // the 148th read throws.
    if (bytes > textBudget_)
        Fail(&r, "strings referenced again and again add up to more text than the file can hold");
    textBudget_ -= bytes;
}

} // namespace rh::nrbf
