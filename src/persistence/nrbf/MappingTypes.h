#pragma once
#include "persistence/nrbf/NrbfTypes.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// How the typed mapping sees C++ types: which .NET shape each member type takes in the stream.
//   int32_t, float, bool                     primitives
//   a type with a DateTimeMapping            the DateTime primitive
//   std::string, std::optional<std::string>  strings (the optional one may be null)
//   enumerations with an EnumMapping         a boxed enum: a value class with one Int32 `value__`
//   a record held by value                   a value class written inline (a C# struct)
//   std::shared_ptr<Record>                  a class object, written once and referenced after
//   std::vector<std::shared_ptr<Record>>     System.Collections.Generic.List`1 of the record
//   std::vector<std::string>                 System.Collections.Generic.List`1 of System.String
//   an insertion-ordered map Enum->primitive System.Collections.Generic.Dictionary`2
// A record lists its members with a static `Fields(visitor)` that calls `visitor(name, &T::member)` (an
// optional third argument is ignored); its class name comes from RecordClass<T>. An enumeration's class
// name comes from RecordClass<E> when given, else from EnumMapping<E>::typeName.
//
// A program tells the mapping about its own enumerations and date type by specialising:
//   template <> struct EnumMapping<E> {
//       static constexpr std::string_view typeName = "Namespace.E";
//       static bool IsDefined(E);          // a named value
//       static std::string Name(E);        // for error messages
//   };
//   template <> struct DateTimeMapping<D> {
//       static std::uint64_t ToBinary(const D&);                 // .NET's DateTime.ToBinary bits
//       static std::optional<D> FromBinary(std::uint64_t bits);  // none for bits that are no date
//   };

namespace rh::nrbf {

template <class T> struct RecordClass; // static constexpr std::string_view name = "...";
template <class E> struct EnumMapping;
template <class T> struct DateTimeMapping;

// What a record's Fields() is called with when only its shape is asked.
struct FieldProbe {
    template <class C, class M> void operator()(std::string_view, M C::*, unsigned = 0) {}
};

template <class T>
concept HasRecordFields = requires(FieldProbe& v) {
    T::Fields(v);
};

template <class T>
concept HasRecordClass = requires {
    { RecordClass<T>::name } -> std::convertible_to<std::string_view>;
};

template <class T>
concept MappedEnum = std::is_enum_v<T> && std::is_same_v<std::underlying_type_t<T>, std::int32_t> &&
    requires(T v) {
    { EnumMapping<T>::typeName } -> std::convertible_to<std::string_view>;
    { EnumMapping<T>::IsDefined(v) } -> std::convertible_to<bool>;
    { EnumMapping<T>::Name(v) } -> std::convertible_to<std::string>;
};

template <class T>
concept MappedDateTime = requires(const T& d, std::uint64_t bits) {
    { DateTimeMapping<T>::ToBinary(d) } -> std::convertible_to<std::uint64_t>;
    { DateTimeMapping<T>::FromBinary(bits) } -> std::same_as<std::optional<T>>;
};

// A map whose iteration order is the order of first insertion, with `insert(key, value)` answering like
// std::map's whether the key was new. The dictionary is written in that order.
template <class M>
concept InsertionOrderedDictionary = requires(M& m, const M& cm, typename M::key_type k,
                                              typename M::mapped_type v) {
    { m.insert(k, v).second } -> std::convertible_to<bool>;
    cm.begin();
    cm.end();
    { cm.size() } -> std::convertible_to<std::size_t>;
};

template <class T>
concept MappedRecord = HasRecordFields<T> && HasRecordClass<T>;

template <class T>
concept MappedPrimitive = std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || MappedDateTime<T>;

template <class T> struct IsSharedRecord : std::false_type {};
template <MappedRecord T> struct IsSharedRecord<std::shared_ptr<T>> : std::true_type { using Record = T; };
template <class T> struct IsRecordList : std::false_type {};
template <MappedRecord T> struct IsRecordList<std::vector<std::shared_ptr<T>>> : std::true_type {
    using Record = T;
};
template <class T> struct IsEnumMap : std::false_type {};
template <InsertionOrderedDictionary M>
requires MappedEnum<typename M::key_type> && MappedPrimitive<typename M::mapped_type>
struct IsEnumMap<M> : std::true_type {
    using Key = typename M::key_type;
    using Mapped = typename M::mapped_type;
};

template <MappedEnum E> constexpr std::string_view EnumClassName() {
    if constexpr (HasRecordClass<E>)
        return RecordClass<E>::name;
    else
        return EnumMapping<E>::typeName;
}

template <MappedPrimitive T> constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, float>)
        return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, bool>)
        return PrimitiveType::Boolean;
    else
        return PrimitiveType::DateTime;
}

// One address per type and purpose, to key caches of names and class metadata.
template <class T> const void* TypeKey() {
    static const char key = 0;
    return &key;
}

// The assembly-qualified type names the generic collections carry, for one record library.
class TypeNames {
public:
    static constexpr std::string_view kCoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    explicit TypeNames(std::string_view library) : library_(library) {}
    std::string_view library() const { return library_; }

    std::string Qualified(std::string_view ourClass) const {
        return std::string(ourClass) + ", " + std::string(library_);
    }
    static std::string System(std::string_view name) {
        return std::string(name) + ", " + std::string(kCoreLibrary);
    }
    template <class T> std::string Argument() const {
        if constexpr (std::is_same_v<T, std::string>)
            return System("System.String");
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return System("System.Int32");
        else if constexpr (std::is_same_v<T, float>)
            return System("System.Single");
        else if constexpr (std::is_same_v<T, bool>)
            return System("System.Boolean");
        else if constexpr (MappedDateTime<T>)
            return System("System.DateTime");
        else if constexpr (MappedEnum<T>)
            return Qualified(EnumClassName<T>());
        else
            return Qualified(RecordClass<T>::name);
    }
    template <class T> std::string List() const {
        return "System.Collections.Generic.List`1[[" + Argument<T>() + "]]";
    }
    template <class K, class V> std::string Dictionary() const {
        return "System.Collections.Generic.Dictionary`2[[" + Argument<K>() + "],[" + Argument<V>() + "]]";
    }
    template <class K> std::string Comparer() const {
        return "System.Collections.Generic.EnumEqualityComparer`1[[" + Argument<K>() + "]]";
    }
    template <class K, class V> std::string Pair() const {
        return "System.Collections.Generic.KeyValuePair`2[[" + Argument<K>() + "],[" + Argument<V>() + "]]";
    }

private:
    std::string library_;
};

// What a member type looks like in a class record: its member type and, for classes, the class name
// (`ourLibrary`: the class belongs to the record library rather than the core library).
struct TypeShape {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;
    bool ourLibrary = false;
};

template <class M> TypeShape ShapeOf(const TypeNames& names) {
    if constexpr (MappedPrimitive<M>)
        return {BinaryType::Primitive, PrimitiveOf<M>(), {}, false};
    else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>)
        return {BinaryType::String, PrimitiveType::None, {}, false};
    else if constexpr (MappedEnum<M>)
        return {BinaryType::Class, PrimitiveType::None, std::string(EnumClassName<M>()), true};
    else if constexpr (MappedRecord<M>)
        return {BinaryType::Class, PrimitiveType::None, std::string(RecordClass<M>::name), true};
    else if constexpr (IsSharedRecord<M>::value)
        return {BinaryType::Class, PrimitiveType::None,
                std::string(RecordClass<typename IsSharedRecord<M>::Record>::name), true};
    else if constexpr (IsRecordList<M>::value)
        return {BinaryType::SystemClass, PrimitiveType::None, names.List<typename IsRecordList<M>::Record>(),
                false};
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return {BinaryType::SystemClass, PrimitiveType::None, names.List<std::string>(), false};
    else if constexpr (IsEnumMap<M>::value)
        return {BinaryType::SystemClass, PrimitiveType::None,
                names.Dictionary<typename IsEnumMap<M>::Key, typename IsEnumMap<M>::Mapped>(), false};
    else
        static_assert(sizeof(M) == 0, "member type without a save mapping");
}

// The number of buckets .NET's Dictionary has after `count` additions to a new dictionary (0 for none).
std::int32_t DictionaryHashSize(std::int32_t count);
// The capacity .NET's List has after `count` additions to a new list.
std::int32_t ListCapacity(std::int32_t count);

} // namespace rh::nrbf
