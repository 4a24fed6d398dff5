/*
 * Turns a parsed document into C++ records, lists and enum-keyed maps by walking the C++ types and
 * looking up the matching data for each. DecodeRoot starts the walk, Read picks a branch by member
 * type at compile time, and DecodeFields, ReadList and ReadMap call back into Read for what they
 * contain. Before a class's values are used, MatchAs checks it against a layout built from the C++
 * type and yields the position of its members. The layout builders and the readers therefore
 * depend on the same member order. One decoder carries the caches, the text budget and the
 * ownership marks for the whole document.
 */
#pragma once
#include "persistence/nrbf/Document.h"
#include "persistence/nrbf/FormatError.h"
#include "persistence/nrbf/MappingTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rh::nrbf {

// Reads mapped records out of a document read by ReadDocument. Classes and members are matched by name
// and checked against the types the records expect (class names, member names, member types, member
// counts, the record library); anything else throws FormatError at the offending record. Objects
// referenced twice come back as one shared object; a list or dictionary belongs to one owner. Nesting
// follows the record types, never the file, so the depth is bounded by the C++ types.
class Decoder {
public:
    // The document is held by reference and must outlive the decoder.
    Decoder(const Document& doc, std::string_view library, std::size_t streamSize);

    // The root as a record (a class object), a list of records or an enum-keyed dictionary.
    template <class M> M DecodeRoot() {
        M out{};
        if constexpr (MappedRecord<M>) {
            DecodeFields(RootClass(RecordClass<M>::name), out);
        } else {
            // Lists and maps have no RecordClass name to check up front, so the root is wrapped as
            // a value and goes through the same path as a member; the null owner makes errors read
            // simply as "root".
            const Value root = Value::InlineRecord(doc_.RootRecord());
            Read(root, out, nullptr, "root");
        }
        return out;
    }

private:
    struct Expected {
        std::string_view name;
        TypeShape shape;
        // An optional member may be absent from the file, in which case its entry in perms_ is
        // kNoIndex; if present, its type is still checked.
        bool optional = false;
    };
    // What a class in the file must look like. The order of members is this code's own, not the
    // file's, and readers address members by their position in it.
    struct Layout {
        std::string className;
        bool system = false;
        std::vector<Expected> members;
        TypeShape element; // lists and dictionaries: what their element array holds
    };
    // Remembers which C++ type a class was last checked for. A null key means not checked yet, so
    // perm has a meaning only once key is set.
    struct MatchEntry {
        const void* key = nullptr;
        std::uint32_t perm = 0;
    };

    [[noreturn]] void Fail(const Record* r, const std::string& reason) const;
    std::string Where(const Record* owner, std::string_view member) const;
    const Record& RootClass(std::string_view expected) const;
    // The class record a value stands for; kNoIndex for a null.
    std::uint32_t ClassTarget(const Value& v, const Record* owner, std::string_view member) const;
    // Like ClassTarget for arrays: kNoIndex for a null, a FormatError for anything that is not an
    // array record.
    std::uint32_t ArrayTarget(const Value& v, const Record* owner, std::string_view member) const;
    // Checks the record's class against the layout (once per class metadata); returns where in perms_ the
    // member index of each expected member starts (kNoIndex for an absent optional member).
    std::uint32_t Match(const Record& r, const void* key, const Layout& layout);
    std::string Describe(const MemberType& m) const;
    static std::string Describe(const TypeShape& s);
    bool SameType(const MemberType& m, const TypeShape& s) const;
    void CheckArray(const Record& a, RecordType type, const TypeShape* element, const Record* owner,
                    std::string_view member) const;
    void ClaimOnce(std::uint32_t record, const char* what);
    void SpendText(std::size_t bytes, const Record& r);
    // Maps the i-th member of the layout to its place in the file. With r.first 40, perm 12 and
    // perms_[13] equal to 0, member 1 is values[40]. An optional member must be tested for
    // kNoIndex before it is asked for here, or the sum points at an unrelated place.
    const Value& MemberValue(const Record& r, std::uint32_t perm, std::size_t i) const {
        return doc_.values[r.first + perms_[perm + i]];
    }

    // Match against the layout of Key, built on the first miss only.
    template <class Key> std::uint32_t MatchAs(const Record& r, Layout (Decoder::*build)() const) {
        const MatchEntry& cached = matches_[r.info];
        if (cached.key == TypeKey<Key>())
            return cached.perm;
        return Match(r, TypeKey<Key>(), CachedLayout<Key>(build));
    }
    // The returned reference stays valid while other layouts are added, because an unordered_map
    // does not move its elements when it grows. ReadList and ReadMap rely on this when they pass
    // the address of an element shape on.
    template <class Key> const Layout& CachedLayout(Layout (Decoder::*build)() const) {
        auto it = layouts_.find(TypeKey<Key>());
        if (it == layouts_.end())
            it = layouts_.emplace(TypeKey<Key>(), (this->*build)()).first;
        return it->second;
    }
    template <MappedRecord T> Layout RecordLayout() const;
    template <MappedEnum E> Layout EnumLayout() const;
    template <class Elem> Layout ListLayout() const;
    template <class Map> Layout DictionaryLayout() const;
    template <class Map> Layout ComparerLayout() const;
    template <class Map> Layout PairLayout() const;

    template <MappedRecord T> void DecodeFields(const Record& r, T& out);
    template <class M> void Read(const Value& v, M& out, const Record* owner, std::string_view member);
    template <class Elem>
    void ReadList(const Value& v, std::vector<Elem>& out, const Record* owner, std::string_view member);
    template <class Map> void ReadMap(const Value& v, Map& out, const Record* owner, std::string_view member);

    const Document& doc_;
    TypeNames names_;
    // Bytes of long text that may still be copied out; SpendText lowers it and throws when a
    // string no longer fits.
    std::size_t textBudget_;
    // Expected layouts by C++ type key, each built once and then reused.
    std::unordered_map<const void*, Layout> layouts_;
    std::vector<MatchEntry> matches_; // per class metadata
    // Member indexes of all successful matches, one run after another; each run is as long as its
    // layout and starts at the perm that Match returned.
    std::vector<std::uint32_t> perms_;
    // The key records which C++ type the object was created as, since the void pointer no longer
    // tells; it must be compared before the pointer is cast back.
    struct SharedObject {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<SharedObject> shared_; // objects read, in reading order
    // Per record: kClaimed once a list, dictionary or element array has its owner; below it, 1 + the
    // index in shared_ of the object read from it.
    static constexpr std::uint32_t kClaimed = 0x80000000u;
    static constexpr std::uint32_t kSharedMask = 0x7FFFFFFFu;
    std::vector<std::uint32_t> state_;
};

// Lets the record list its own members through Fields, the same call DecodeFields uses, so
// positions in the layout and in the reading pass agree. No member is optional: a field named in
// Fields but absent from the file makes the match fail.
template <MappedRecord T> Decoder::Layout Decoder::RecordLayout() const {
    Layout l;
    l.className = std::string(RecordClass<T>::name);
    // The third parameter takes the flags some Fields entries may pass and ignores them.
    auto visit = [&](std::string_view name, auto mp, unsigned = 0) {
        using M = std::remove_cvref_t<decltype(std::declval<const T&>().*mp)>;
        l.members.push_back({name, ShapeOf<M>(names_), false});
    };
    T::Fields(visit);
    return l;
}

template <MappedEnum E> Decoder::Layout Decoder::EnumLayout() const {
    Layout l;
    l.className = std::string(EnumClassName<E>());
    // An enum arrives as a class object with a single Int32 member, which Read fetches as member
    // 0.
    l.members.push_back({"value__", ShapeOf<std::int32_t>(names_), false});
    return l;
}

// ReadList relies on this order: _items is member 0 and _size is member 1. _version is checked for
// presence and type but its value is not read.
template <class Elem> Decoder::Layout Decoder::ListLayout() const {
    Layout l;
    l.system = true;
    if constexpr (std::is_same_v<Elem, std::string>) {
        l.className = names_.List<std::string>();
        l.element = {BinaryType::String, PrimitiveType::None, {}, false};
        l.members.push_back({"_items", {BinaryType::StringArray, PrimitiveType::None, {}, false}, false});
    } else {
        using T = typename Elem::element_type;
        l.className = names_.List<T>();
        l.element = {BinaryType::Class, PrimitiveType::None, std::string(RecordClass<T>::name), true};
        // The array type is named after the record with [] added and must come from the record
        // library, although the list class itself is a system class.
        l.members.push_back(
            {"_items",
             {BinaryType::Class, PrimitiveType::None, std::string(RecordClass<T>::name) + "[]", true},
             false});
    }
    l.members.push_back({"_size", ShapeOf<std::int32_t>(names_), false});
    l.members.push_back({"_version", ShapeOf<std::int32_t>(names_), false});
    return l;
}

// ReadMap addresses Comparer as member 1 and KeyValuePairs as member 3, so a new entry must not
// shift them. Version and HashSize are only checked for presence and type; the number of entries
// comes from the pair array.
template <class Map> Decoder::Layout Decoder::DictionaryLayout() const {
    using K = typename IsEnumMap<Map>::Key;
    using V = typename IsEnumMap<Map>::Mapped;
    Layout l;
    l.system = true;
    l.className = names_.Dictionary<K, V>();
    l.element = {BinaryType::SystemClass, PrimitiveType::None, names_.Pair<K, V>(), false};
    l.members.push_back({"Version", ShapeOf<std::int32_t>(names_), false});
    l.members.push_back(
        {"Comparer", {BinaryType::SystemClass, PrimitiveType::None, names_.Comparer<K>(), false}, false});
    l.members.push_back({"HashSize", ShapeOf<std::int32_t>(names_), false});
    l.members.push_back({"KeyValuePairs",
                         {BinaryType::SystemClass, PrimitiveType::None, names_.Pair<K, V>() + "[]", false},
                         true});
    return l;
}

template <class Map> Decoder::Layout Decoder::ComparerLayout() const {
    Layout l;
    l.system = true;
    // With no members listed, a comparer that carries any member is refused as having an
    // unexpected one.
    l.className = names_.Comparer<typename IsEnumMap<Map>::Key>();
    return l;
}

template <class Map> Decoder::Layout Decoder::PairLayout() const {
    using K = typename IsEnumMap<Map>::Key;
    using V = typename IsEnumMap<Map>::Mapped;
    Layout l;
    l.system = true;
    l.className = names_.Pair<K, V>();
    // ReadMap reads key as member 0 and value as member 1.
    l.members.push_back({"key", ShapeOf<K>(names_), false});
    l.members.push_back({"value", ShapeOf<V>(names_), false});
    return l;
}

template <MappedRecord T> void Decoder::DecodeFields(const Record& r, T& out) {
    const std::uint32_t perm = MatchAs<T>(r, &Decoder::RecordLayout<T>);
    std::size_t i = 0;
    // The counter advances once per visited field, in step with the order RecordLayout recorded.
    // Fields must therefore visit the same members in the same order on each call, or values would
    // land in the wrong fields.
    auto visit = [&](std::string_view name, auto mp, unsigned = 0) {
        Read(MemberValue(r, perm, i++), out.*mp, &r, name);
    };
    T::Fields(visit);
}

// The type of a member has been checked by Match before its value gets here, so the number
// branches convert without a further test. Branches for references resolve the target record and
// decide for themselves what a null means.
template <class M> void Decoder::Read(const Value& v, M& out, const Record* owner, std::string_view member) {
    if constexpr (MappedDateTime<M>) {
        const auto d = DateTimeMapping<M>::FromBinary(v.Bits());
        if (!d)
            Fail(owner, Where(owner, member) + " holds date-time bits " + std::to_string(v.Bits()) +
                            ", which are no valid date");
        out = *d;
    } else if constexpr (std::is_same_v<M, std::int32_t>) {
        out = v.AsInt32();
    } else if constexpr (std::is_same_v<M, float>) {
        // No range check is made here; a NaN or a negative number passes through unchanged.
        out = v.AsSingle();
    } else if constexpr (std::is_same_v<M, bool>) {
        out = v.a != 0;
    } else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>) {
        if (v.IsNull()) {
            out = M{}; // a null text reads as empty where the record cannot hold a null
            return;
        }
        const std::uint32_t index = doc_.Target(v);
        if (index == kNoIndex || doc_.records[index].type != RecordType::BinaryObjectString)
            Fail(owner, Where(owner, member) + " is not a string");
        const Record& s = doc_.records[index];
        // Charged before the copy is made, so text over the budget is refused without being
        // allocated.
        SpendText(s.info, s);
        out = std::string(s.Text());
    } else if constexpr (MappedEnum<M>) {
        const std::uint32_t index = ClassTarget(v, owner, member);
        if (index == kNoIndex)
            Fail(owner, Where(owner, member) + " is null, where a " + std::string(EnumClassName<M>()) +
                            " value is required");
        const Record& e = doc_.records[index];
        const std::uint32_t perm = MatchAs<M>(e, &Decoder::EnumLayout<M>);
        // The number is cast without asking whether the enum names it; only dictionary keys get
        // that check, in ReadMap.
        out = static_cast<M>(MemberValue(e, perm, 0).AsInt32());
    } else if constexpr (MappedRecord<M>) {
        const std::uint32_t index = ClassTarget(v, owner, member);
        if (index == kNoIndex)
            Fail(owner, Where(owner, member) + " is null, where a " + std::string(RecordClass<M>::name) +
                            " value is required");
        // A record held by value is filled in place and not entered in shared_, so two references
        // to one object give two separate copies.
        DecodeFields(doc_.records[index], out);
    } else if constexpr (IsSharedRecord<M>::value) {
        using T = typename IsSharedRecord<M>::Record;
        const std::uint32_t index = ClassTarget(v, owner, member);
        if (index == kNoIndex) {
            out = nullptr;
            return;
        }
        // Zero means this object has not been read yet, which is why the stored number is one more
        // than the index: the first object is stored as 1 and found at shared_[0].
        if (const std::uint32_t known = state_[index] & kSharedMask) {
            const SharedObject& s = shared_[known - 1];
            if (s.key != TypeKey<T>())
                Fail(&doc_.records[index], "object " + std::to_string(doc_.records[index].id) +
                                               " is referenced as two different classes");
            out = std::static_pointer_cast<T>(s.object);
            return;
        }
        auto object = std::make_shared<T>();
        // The object is registered before its fields are read. A reference back to it from inside
        // those fields then finds the object, still partly filled, where reading first and
        // registering later would recurse without end.
        shared_.push_back(SharedObject{TypeKey<T>(), object});
        state_[index] |= static_cast<std::uint32_t>(shared_.size());
        DecodeFields(doc_.records[index], *object);
        out = std::move(object);
    } else if constexpr (IsRecordList<M>::value || std::is_same_v<M, std::vector<std::string>>) {
        ReadList(v, out, owner, member);
    } else if constexpr (IsEnumMap<M>::value) {
        ReadMap(v, out, owner, member);
    } else {
        static_assert(sizeof(M) == 0, "member type without a save mapping");
    }
}

template <class Elem>
void Decoder::ReadList(const Value& v, std::vector<Elem>& out, const Record* owner, std::string_view member) {
    out.clear();
    const std::uint32_t index = ClassTarget(v, owner, member);
    if (index == kNoIndex)
        return; // a null list reads as an empty one
    const Record& list = doc_.records[index];
    const std::uint32_t perm = MatchAs<std::vector<Elem>>(list, &Decoder::ListLayout<Elem>);
    // Sharing a list between two owners would silently become two separate vectors, so a second
    // reference is an error instead.
    ClaimOnce(index, "list");
    const std::int32_t size = MemberValue(list, perm, 1).AsInt32();
    const std::uint32_t arrayIndex = ArrayTarget(MemberValue(list, perm, 0), &list, "_items");
    if (arrayIndex == kNoIndex) {
        // A null element array is accepted only for a list that says it is empty.
        if (size != 0)
            Fail(&list, "list of " + std::to_string(size) + " elements has no element array");
        return;
    }
    const Record& array = doc_.records[arrayIndex];
    if constexpr (std::is_same_v<Elem, std::string>) {
        CheckArray(array, RecordType::ArraySingleString, nullptr, &list, "_items");
    } else {
        CheckArray(array, RecordType::BinaryArray,
                   &CachedLayout<std::vector<Elem>>(&Decoder::ListLayout<Elem>).element, &list, "_items");
    }
    const ArrayInfo& a = doc_.arrays[array.info];
    // An array of length zero is left unclaimed, so several empty lists may point to the same one.
    if (a.elementCount > 0)
        ClaimOnce(arrayIndex, "element array");
    // The array may be longer than the list, as spare capacity: _size 3 fits an array of 4, _size
    // 5 does not.
    if (size < 0 || static_cast<std::uint32_t>(size) > a.elementCount)
        Fail(&list, "list _size " + std::to_string(size) + " does not fit its element array of " +
                        std::to_string(a.elementCount));
    // The length in the file may cover long runs of nulls, so the reservation is also capped by
    // the number of values actually stored. A huge _size backed by a few values reserves room for
    // those few only.
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(size), a.valueCount));
    std::uint32_t position = 0;
    for (std::uint32_t i = 0; i < a.valueCount; ++i) {
        const Value& e = doc_.values[a.firstValue + i];
        if (e.IsNull()) {
            // Nulls are allowed only in the spare part after the last element.
            if (position < static_cast<std::uint32_t>(size))
                Fail(&array, "list element " + std::to_string(position) + " is null");
            // One null value can stand for a run of e.a nulls. With _size 2 and an array of 4
            // stored as two objects and a run of 2, position goes 0, 1, 2 and then 4.
            position += e.a;
            continue;
        }
        if (position >= static_cast<std::uint32_t>(size))
            Fail(&array, "element " + std::to_string(position) + " past the list's _size " +
                             std::to_string(size) + " is not null");
        Read(e, out.emplace_back(), &array, "element");
        ++position;
    }
}

template <class Map>
void Decoder::ReadMap(const Value& v, Map& out, const Record* owner, std::string_view member) {
    using K = typename IsEnumMap<Map>::Key;
    out.clear();
    const std::uint32_t index = ClassTarget(v, owner, member);
    if (index == kNoIndex)
        return; // a null dictionary reads as an empty one
    const Record& dict = doc_.records[index];
    const std::uint32_t perm = MatchAs<Map>(dict, &Decoder::DictionaryLayout<Map>);
    ClaimOnce(index, "dictionary");
    // The comparer must exist and be of the expected class, but it is neither claimed nor kept, so
    // several dictionaries may share one.
    const std::uint32_t comparer = ClassTarget(MemberValue(dict, perm, 1), &dict, "Comparer");
    if (comparer == kNoIndex)
        Fail(&dict, "dictionary has no comparer");
    // A dictionary, its comparer and its pairs have three different layouts for one Map type. The
    // tag gives the comparer a key of its own in layouts_ and matches_; the std::pair is never
    // constructed.
    struct ComparerTag {};
    MatchAs<std::pair<Map, ComparerTag>>(doc_.records[comparer], &Decoder::ComparerLayout<Map>);
    // This test must come before MemberValue is asked for member 3, which has no valid index when
    // the member is absent.
    if (perms_[perm + 3] == kNoIndex)
        return;
    const std::uint32_t arrayIndex = ArrayTarget(MemberValue(dict, perm, 3), &dict, "KeyValuePairs");
    if (arrayIndex == kNoIndex)
        return;
    const Record& array = doc_.records[arrayIndex];
    CheckArray(array, RecordType::BinaryArray, &CachedLayout<Map>(&Decoder::DictionaryLayout<Map>).element,
               &dict, "KeyValuePairs");
    ClaimOnce(arrayIndex, "pair array");
    const ArrayInfo& a = doc_.arrays[array.info];
    struct PairTag {};
    for (std::uint32_t i = 0; i < a.valueCount; ++i) {
        const Value& e = doc_.values[a.firstValue + i];
        // Unlike a list, the pair array has no spare part, so a null in any position is an error.
        const std::uint32_t pairIndex = ClassTarget(e, &array, "pair");
        if (pairIndex == kNoIndex)
            Fail(&array, "dictionary pair " + std::to_string(i) + " is null");
        const Record& pair = doc_.records[pairIndex];
        const std::uint32_t pairPerm = MatchAs<std::pair<Map, PairTag>>(pair, &Decoder::PairLayout<Map>);
        K key{};
        Read(MemberValue(pair, pairPerm, 0), key, &pair, "key");
        // Only named keys: they bound the dictionary's size, so duplicate checks stay cheap.
        if (!EnumMapping<K>::IsDefined(key))
            Fail(&pair, "dictionary key " + std::to_string(static_cast<std::int32_t>(key)) + " is no " +
                            std::string(EnumClassName<K>()) + " value");
        typename IsEnumMap<Map>::Mapped value{};
        Read(MemberValue(pair, pairPerm, 1), value, &pair, "value");
        // A repeated key is refused; keeping either value would hide that the file contradicts
        // itself.
        if (!out.insert(key, value).second)
            Fail(&pair, "dictionary key " + EnumMapping<K>::Name(key) + " appears twice");
    }
}

} // namespace rh::nrbf
