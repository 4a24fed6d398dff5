/*
 * Walks a graph of mapped objects and lays it out as a Document of records and values. Encode
 * queues the root and drains the queue; a queued write appends its record and passes members to
 * EncodeValue, which either embeds them on the spot or hands out an id, queues the object and
 * returns a reference. Class layouts live in slots, filled on first use and then reused. The
 * methods draw ids from one shared counter, so moving a NextId, LookUp, NewObject or LibraryId
 * call changes the numbers in the output.
 */
#pragma once
#include "persistence/nrbf/Document.h"
#include "persistence/nrbf/FlatIndex.h"
#include "persistence/nrbf/MappingTypes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rh::nrbf {

// Builds the document .NET's BinaryFormatter would write for a graph of mapped records: one id counter
// for libraries and objects (root 1), value classes inline under negated ids, other objects queued and
// written in the order they are first referenced (a later reference to a known object still takes a
// number from the counter unless it repeats the object looked up just before, as the formatter does), class
// metadata written once and reused by ClassWithId, equal strings written once and referenced after, Lists
// with their capacity and null tail, Dictionaries with their comparer, bucket count and pairs. The document's
// texts point into `root` and the encoder.
class Encoder {
public:
    explicit Encoder(std::string_view library) : names_(library) {}

    // The root is a record (a class object), a list of records or an enum-keyed dictionary.
    template <class M> Document Encode(const M& root) {
        doc_.header = Header{};
        const std::int32_t id = NewObject();
        doc_.header.rootId = id;
        if constexpr (MappedRecord<M>)
            Enqueue(&Encoder::WriteObject<M>, &root, id);
        else if constexpr (IsRecordList<M>::value || std::is_same_v<M, std::vector<std::string>>)
            Enqueue(&Encoder::WriteList<typename M::value_type>, &root, id);
        else if constexpr (IsEnumMap<M>::value)
            Enqueue(&Encoder::WriteDictionary<M>, &root, id);
        else
            static_assert(sizeof(M) == 0, "root type without a save mapping");
        // Writes add to the queue while it drains. Entries are not erased, head_ just moves past
        // them, so objects come out in the order they were queued.
        while (head_ < queue_.size()) {
            // A copy, because the write may grow queue_ and relocate its entries.
            const Pending p = queue_[head_++];
            (this->*p.write)(p.object, p.id);
        }
        // Moving the document hands over its deque of owned strings without relocating them, so
        // views into them survive. The counter, slots and caches are not reset, so one Encoder
        // serves one Encode call.
        return std::move(doc_);
    }

private:
    using WriteFn = void (Encoder::*)(const void*, std::int32_t);
    // An object whose id has been handed out but whose record is still to be written. The pointer
    // is untyped, so write must be the instantiation that casts it back to the type it was queued
    // with.
    struct Pending {
        WriteFn write;
        const void* object;
        std::int32_t id;
    };
    // Ties a type key to a class layout. One C++ type can own several layouts through tagged keys.
    // The class is held by index, which stays right as the document's class list grows, and
    // written turns true with the first record of the class.
    struct ClassSlot {
        const void* key;
        std::uint32_t classIndex;
        bool written;
    };

    std::int32_t NextId() { return next_++; }
    // The formatter's id lookup for a reference object (slot: its id, 0 while unknown): a known object
    // keeps its id, yet the counter moves on unless the same object was looked up last.
    std::int32_t LookUp(std::int32_t& slot) {
        // Example with next_ 9 and previous_ 4: looking up known id 3 returns 3 but moves next_ to
        // 10 and previous_ to 3. Looking up 3 again returns here and leaves next_ at 10.
        if (slot != 0 && slot == previous_)
            return slot;
        const std::int32_t counter = NextId();
        if (slot == 0)
            slot = counter;
        previous_ = slot;
        return slot;
    }
    // For objects that have no slot to be found by later. It also counts as the latest lookup, so
    // going back to an earlier object afterwards uses up a number again.
    std::int32_t NewObject() { return previous_ = NextId(); }
    // Stores just the address, so the object must stay in place and unchanged until the queue
    // reaches it.
    void Enqueue(WriteFn fn, const void* object, std::int32_t id) { queue_.push_back({fn, object, id}); }

    std::string_view Keep(std::string s) { return doc_.Intern(s); }
    // A generic type's name, built once per encoding.
    template <class Key, class Build> std::string_view CachedName(Build build) {
        // Keys are compared by address, and build runs only when no entry matches.
        for (const auto& [key, name] : nameCache_)
            if (key == TypeKey<Key>())
                return name;
        return nameCache_.emplace_back(TypeKey<Key>(), Keep(build())).second;
    }
    std::int32_t LibraryId();
    // The first call may create the library and so take an id, which makes its position among
    // other id calls matter.
    MemberType OurClass(std::string_view name) {
        return MemberType{BinaryType::Class, PrimitiveType::None, LibraryId(), name};
    }
    static MemberType SystemClass(std::string_view name) {
        return MemberType{BinaryType::SystemClass, PrimitiveType::None, 0, name};
    }
    static MemberType Primitive(PrimitiveType t) { return MemberType{BinaryType::Primitive, t, 0, {}}; }

    // The pointer is good until the next AddSlot, since slots_ is a vector and may relocate its
    // elements.
    ClassSlot* FindSlot(const void* key) {
        for (auto& s : slots_)
            if (s.key == key)
                return &s;
        return nullptr;
    }
    ClassSlot& AddSlot(const void* key, ClassInfo info);
    // Appends a class record of the slot's class; returns the index of its first value.
    std::uint32_t BeginClass(ClassSlot& slot, std::int32_t id, bool nested);
    // Returns the index of the new record, through which callers reach the stored ArrayInfo to
    // fill in its value range.
    std::uint32_t BeginArray(ArrayInfo info, RecordType type, std::int32_t id);
    Value StringValue(std::string_view s);

    template <class M> MemberType TypeOf();
    template <class M> Value EncodeValue(const M& v);
    template <MappedRecord T> ClassSlot& RecordSlot();
    template <MappedRecord T> std::uint32_t WriteRecord(const T& obj, std::int32_t id, bool nested);
    template <MappedEnum E> Value WriteEnum(E v);

    template <MappedRecord T> void WriteObject(const void* p, std::int32_t id) {
        WriteRecord(*static_cast<const T*>(p), id, false);
    }
    template <class Elem> void WriteList(const void* p, std::int32_t id);
    template <class Elem> void WriteListItems(const void* p, std::int32_t id);
    template <class Map> void WriteDictionary(const void* p, std::int32_t id);
    template <class Map> void WriteComparer(const void* p, std::int32_t id);
    template <class Map> void WritePairs(const void* p, std::int32_t id);

    Document doc_;
    TypeNames names_;
    std::int32_t next_ = 1;
    std::int32_t libraryId_ = 0;
    std::int32_t previous_ = 0; // id of the reference object looked up last
    std::vector<Pending> queue_;
    std::size_t head_ = 0;
    std::vector<ClassSlot> slots_;
    std::vector<std::pair<const void*, std::string_view>> nameCache_;
    // Address of a shared record -> its id, 0 until first looked up. Identity is the address, so
    // two equal records at different addresses are written separately.
    FlatIndex<const void*, PointerHash> objectIds_;
    TextIndex stringIds_;
    // .NET's shared singletons: each element type's empty array, each key type's comparer.
    FlatIndex<const void*, PointerHash> singletonIds_;
};

template <class M> MemberType Encoder::TypeOf() {
    TypeShape shape = ShapeOf<M>(names_);
    // Only a type from our library carries a library id, and asking for it creates the library if
    // none exists yet.
    MemberType m{shape.binaryType, shape.primitive, shape.ourLibrary ? LibraryId() : 0, {}};
    if (!shape.className.empty())
        m.className = Keep(std::move(shape.className));
    return m;
}

template <MappedRecord T> Encoder::ClassSlot& Encoder::RecordSlot() {
    if (ClassSlot* s = FindSlot(TypeKey<T>()))
        return *s;
    ClassInfo c;
    c.name = RecordClass<T>::name;
    c.libraryId = LibraryId();
    auto visit = [&](std::string_view name, auto mp, unsigned = 0) {
        using M = std::remove_cvref_t<decltype(std::declval<const T&>().*mp)>;
        c.memberNames.push_back(name);
        c.memberTypes.push_back(TypeOf<M>());
    };
    // WriteRecord goes through the same Fields list, so names, types and values match by position.
    // A change in the order of fields changes all three together.
    T::Fields(visit);
    return AddSlot(TypeKey<T>(), std::move(c));
}

template <MappedRecord T> std::uint32_t Encoder::WriteRecord(const T& obj, std::int32_t id, bool nested) {
    // The slot is used up by BeginClass before members are encoded. Encoding can add slots and
    // leave this reference dangling, so don't use it further down.
    ClassSlot& slot = RecordSlot<T>();
    // Say first is 10 for a class of three members: values 10 to 12 are reserved, and a nested
    // record encoded for position 11 puts its own values past 12.
    const std::uint32_t first = BeginClass(slot, id, nested);
    std::uint32_t i = first;
    // Since C++17 the right side of an assignment is evaluated first, so the element is located
    // after EncodeValue has finished growing values.
    auto visit = [&](std::string_view, auto mp, unsigned = 0) { doc_.values[i++] = EncodeValue(obj.*mp); };
    T::Fields(visit);
    return first;
}

// An enum becomes a nested class record with the single member value__, stored as Int32 whatever
// the enum's underlying type. Each use gets a fresh negated id; repeats share just the class
// metadata.
template <MappedEnum E> Value Encoder::WriteEnum(E v) {
    const std::int32_t id = -NextId(); // before the library, which .NET numbers when it writes the record
    ClassSlot* slot = FindSlot(TypeKey<E>());
    if (!slot) {
        ClassInfo c;
        c.name = EnumClassName<E>();
        c.libraryId = LibraryId();
        c.memberNames = {"value__"};
        c.memberTypes = {Primitive(PrimitiveType::Int32)};
        slot = &AddSlot(TypeKey<E>(), std::move(c));
    }
    // Read before BeginClass pushes the record, so it is that record's index.
    const auto record = static_cast<std::uint32_t>(doc_.records.size());
    const std::uint32_t first = BeginClass(*slot, id, true);
    doc_.values[first] = Value::Int32(static_cast<std::int32_t>(v));
    return Value::InlineRecord(record);
}

// Picks the encoding from the static type. Primitives, strings, enums and value records are
// complete on return, while shared records, lists and dictionaries come back as references whose
// contents are written when the queue reaches them.
template <class M> Value Encoder::EncodeValue(const M& v) {
    if constexpr (MappedDateTime<M>) {
        return Value::Primitive(PrimitiveType::DateTime, DateTimeMapping<M>::ToBinary(v));
    } else if constexpr (std::is_same_v<M, std::int32_t>) {
        return Value::Int32(v);
    } else if constexpr (std::is_same_v<M, float>) {
        return Value::Single(v);
    } else if constexpr (std::is_same_v<M, bool>) {
        return Value::Boolean(v);
    } else if constexpr (std::is_same_v<M, std::string>) {
        return StringValue(v);
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        return v ? StringValue(*v) : Value::Nulls(1);
    } else if constexpr (MappedEnum<M>) {
        return WriteEnum(v);
    } else if constexpr (MappedRecord<M>) {
        // Taken up front because members may push further nested records, after which the last
        // record is no longer this one.
        const auto record = static_cast<std::uint32_t>(doc_.records.size());
        WriteRecord(v, -NextId(), true);
        return Value::InlineRecord(record);
    } else if constexpr (IsSharedRecord<M>::value) {
        using T = typename IsSharedRecord<M>::Record;
        if (!v)
            return Value::Nulls(1);
        std::int32_t& slot = objectIds_[v.get()];
        const bool added = slot == 0;
        const std::int32_t id = LookUp(slot);
        // Queued on first sight only. Later pointers to the same record reuse its id, which is
        // also what lets a cyclic graph come to an end.
        if (added)
            Enqueue(&Encoder::WriteObject<T>, v.get(), id);
        return Value::Reference(id);
    } else if constexpr (IsRecordList<M>::value) {
        // A list is held by value in its owner, so it can't be shared and needs no lookup by
        // address.
        const std::int32_t id = NewObject();
        Enqueue(&Encoder::WriteList<typename M::value_type>, &v, id);
        return Value::Reference(id);
    } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
        const std::int32_t id = NewObject();
        Enqueue(&Encoder::WriteList<std::string>, &v, id);
        return Value::Reference(id);
    } else if constexpr (IsEnumMap<M>::value) {
        const std::int32_t id = NewObject();
        Enqueue(&Encoder::WriteDictionary<M>, &v, id);
        return Value::Reference(id);
    } else {
        static_assert(sizeof(M) == 0, "member type without a save mapping");
    }
}

template <class Elem> void Encoder::WriteList(const void* p, std::int32_t id) {
    const auto& items = *static_cast<const std::vector<Elem>*>(p);
    ClassSlot* slot = FindSlot(TypeKey<std::vector<Elem>>());
    constexpr bool strings = std::is_same_v<Elem, std::string>;
    if (!slot) {
        ClassInfo c;
        c.system = true;
        if constexpr (strings) {
            c.name = Keep(names_.List<std::string>());
            c.memberTypes = {MemberType{BinaryType::StringArray, PrimitiveType::None, 0, {}},
                             Primitive(PrimitiveType::Int32), Primitive(PrimitiveType::Int32)};
        } else {
            using T = typename Elem::element_type;
            c.name = Keep(names_.List<T>());
            // Resolved before BeginClass, so a library created here is placed ahead of this list's
            // record. For a non-empty root list of records the list is 1, the library 2 and the
            // item array 3.
            c.memberTypes = {OurClass(Keep(std::string(RecordClass<T>::name) + "[]")),
                             Primitive(PrimitiveType::Int32), Primitive(PrimitiveType::Int32)};
        }
        c.memberNames = {"_items", "_size", "_version"};
        slot = &AddSlot(TypeKey<std::vector<Elem>>(), std::move(c));
    }
    const std::uint32_t first = BeginClass(*slot, id, false);
    const auto size = static_cast<std::int32_t>(items.size());
    std::int32_t itemsId;
    if (size == 0) {
        // Every new List shares its type's one empty array.
        std::int32_t& slot = singletonIds_[TypeKey<std::vector<Elem>>()];
        // With next_ at 8, the first empty list gives the array id 8. A second one of the same
        // type written right after it also gets 8, and next_ stays at 9.
        const bool added = slot == 0;
        itemsId = LookUp(slot);
        if (added)
            Enqueue(&Encoder::WriteListItems<Elem>, p, itemsId);
    } else {
        itemsId = NewObject();
        Enqueue(&Encoder::WriteListItems<Elem>, p, itemsId);
    }
    doc_.values[first] = Value::Reference(itemsId);
    doc_.values[first + 1] = Value::Int32(size);
    doc_.values[first + 2] = Value::Int32(size); // one version step per addition
}

template <class Elem> void Encoder::WriteListItems(const void* p, std::int32_t id) {
    const auto& items = *static_cast<const std::vector<Elem>*>(p);
    const std::int32_t capacity = ListCapacity(static_cast<std::int32_t>(items.size()));
    ArrayInfo a;
    a.elementCount = static_cast<std::uint32_t>(capacity);
    std::uint32_t record;
    if constexpr (std::is_same_v<Elem, std::string>) {
        a.record = RecordType::ArraySingleString;
        a.elementType.binaryType = BinaryType::String;
        record = BeginArray(a, RecordType::ArraySingleString, id);
    } else {
        a.record = RecordType::BinaryArray;
        // The index is read before the push, so it points at the one length this array adds; rank
        // keeps its default of 1.
        a.dims = static_cast<std::uint32_t>(doc_.dims.size());
        doc_.dims.push_back(capacity);
        a.elementType = OurClass(RecordClass<typename Elem::element_type>::name);
        record = BeginArray(a, RecordType::BinaryArray, id);
    }
    // Elements add records (strings) but never values, so they go straight into place; runs of nulls
    // are merged the way .NET writes them.
    const auto first = static_cast<std::uint32_t>(doc_.values.size());
    std::uint32_t nulls = 0;
    for (const auto& e : items) {
        const Value v = EncodeValue(e);
        if (v.IsNull()) {
            ++nulls;
            continue;
        }
        if (nulls) {
            doc_.values.push_back(Value::NullRun(nulls));
            nulls = 0;
        }
        doc_.values.push_back(v);
    }
    // The unused capacity joins any nulls at the end of the items. With 5 items, the last one
    // null, and a capacity of 8, nulls goes from 1 to 4 and a single run is written. The capacity
    // must not be below the item count, or this unsigned subtraction wraps.
    nulls += static_cast<std::uint32_t>(capacity) - static_cast<std::uint32_t>(items.size());
    if (nulls)
        doc_.values.push_back(Value::NullRun(nulls));
    // BeginArray stored a copy of a, so the range has to be set on that copy. A run counts as one
    // value: the example above has 8 elements but a valueCount of 5.
    ArrayInfo& info = doc_.arrays[doc_.records[record].info];
    info.firstValue = first;
    info.valueCount = static_cast<std::uint32_t>(doc_.values.size()) - first;
}

template <class Map> void Encoder::WriteDictionary(const void* p, std::int32_t id) {
    using K = typename IsEnumMap<Map>::Key;
    using V = typename IsEnumMap<Map>::Mapped;
    const auto& map = *static_cast<const Map*>(p);
    const bool empty = map.empty();
    struct EmptyTag {};
    // An empty dictionary lacks the KeyValuePairs member and so needs a class layout of its own.
    // The local tag type gives it a separate key.
    const void* key = empty ? TypeKey<std::pair<Map, EmptyTag>>() : TypeKey<Map>();
    ClassSlot* slot = FindSlot(key);
    if (!slot) {
        ClassInfo c;
        c.system = true;
        c.name = Keep(names_.Dictionary<K, V>());
        c.memberNames = {"Version", "Comparer", "HashSize"};
        c.memberTypes = {Primitive(PrimitiveType::Int32), SystemClass(Keep(names_.Comparer<K>())),
                         Primitive(PrimitiveType::Int32)};
        if (!empty) {
            c.memberNames.push_back("KeyValuePairs");
            c.memberTypes.push_back(SystemClass(Keep(names_.Pair<K, V>() + "[]")));
        }
        slot = &AddSlot(key, std::move(c));
    }
    const std::uint32_t first = BeginClass(*slot, id, false);
    const auto count = static_cast<std::int32_t>(map.size());
    doc_.values[first] = Value::Int32(count); // one version step per addition
    // Keyed by the key type alone, with Encoder serving as a tag, so dictionaries with different
    // value types share one comparer.
    std::int32_t& comparerSlot = singletonIds_[TypeKey<std::pair<K, Encoder>>()];
    const bool added = comparerSlot == 0;
    const std::int32_t comparer = LookUp(comparerSlot);
    if (added)
        Enqueue(&Encoder::WriteComparer<Map>, p, comparer);
    doc_.values[first + 1] = Value::Reference(comparer);
    doc_.values[first + 2] = Value::Int32(DictionaryHashSize(count));
    if (!empty) {
        // Numbered after the comparer, and queued after it too if the comparer is new.
        const std::int32_t pairs = NewObject();
        Enqueue(&Encoder::WritePairs<Map>, p, pairs);
        doc_.values[first + 3] = Value::Reference(pairs);
    }
}

// The comparer has no members, so BeginClass reserves no values and the map pointer goes unused;
// the key type alone decides what is written.
template <class Map> void Encoder::WriteComparer(const void*, std::int32_t id) {
    using K = typename IsEnumMap<Map>::Key;
    struct ComparerTag {};
    const void* key = TypeKey<std::pair<K, ComparerTag>>();
    ClassSlot* slot = FindSlot(key);
    if (!slot) {
        ClassInfo c;
        c.system = true;
        c.name = Keep(names_.Comparer<K>());
        slot = &AddSlot(key, std::move(c));
    }
    BeginClass(*slot, id, false);
}

template <class Map> void Encoder::WritePairs(const void* p, std::int32_t id) {
    using K = typename IsEnumMap<Map>::Key;
    using V = typename IsEnumMap<Map>::Mapped;
    const auto& map = *static_cast<const Map*>(p);
    struct PairTag {};
    const void* key = TypeKey<std::pair<Map, PairTag>>();
    ArrayInfo a;
    a.record = RecordType::BinaryArray;
    a.elementCount = static_cast<std::uint32_t>(map.size());
    a.dims = static_cast<std::uint32_t>(doc_.dims.size());
    doc_.dims.push_back(static_cast<std::int32_t>(map.size()));
    // The same text serves as the array's element type and as the class name of the pairs below.
    // It is owned by the document, so it outlives this local ArrayInfo.
    a.elementType = SystemClass(CachedName<std::pair<Map, PairTag>>([&] { return names_.Pair<K, V>(); }));
    const std::uint32_t record = BeginArray(a, RecordType::BinaryArray, id);
    // Unlike list items, pairs append values of their own while being encoded, so the array's
    // range is reserved first to keep it contiguous.
    const auto firstValue = static_cast<std::uint32_t>(doc_.values.Grow(map.size()));
    {
        ArrayInfo& info = doc_.arrays[doc_.records[record].info];
        info.firstValue = firstValue;
        // Pairs are never null, so there are no runs and this equals elementCount.
        info.valueCount = static_cast<std::uint32_t>(map.size());
    }
    std::uint32_t i = firstValue;
    for (const auto& [k, v] : map) {
        // In a non-empty root dictionary the ids run: dictionary 1, comparer 2, pair array 3,
        // first pair -4, library 5, first key -6.
        const std::int32_t pairId = -NextId(); // before the library, as .NET numbers them
        // Looked up again for each pair, because encoding the previous key or value may have added
        // slots and relocated them.
        ClassSlot* slot = FindSlot(key);
        if (!slot) {
            ClassInfo c;
            c.system = true;
            c.name = a.elementType.className;
            c.memberNames = {"key", "value"};
            c.memberTypes = {OurClass(EnumClassName<K>()), TypeOf<V>()};
            slot = &AddSlot(key, std::move(c));
        }
        const auto pair = static_cast<std::uint32_t>(doc_.records.size());
        const std::uint32_t first = BeginClass(*slot, pairId, true);
        // The key is encoded before the value, and both may take ids, so swapping these two lines
        // would renumber the output.
        doc_.values[first] = WriteEnum(k);
        doc_.values[first + 1] = EncodeValue(v);
        doc_.values[i++] = Value::InlineRecord(pair);
    }
}

} // namespace rh::nrbf
