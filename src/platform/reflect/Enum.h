#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace rh {

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialise for every enumeration that authored data, saves or logs name:
//   template <> struct EnumTraits<ResourceType> {
//       static constexpr std::string_view typeName = "ResourceType";
//       static std::span<const EnumEntry<ResourceType>> Entries();
//   };
template <class E> struct EnumTraits;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::Entries();
};

// The value's name, or its number for a value with no name (as .NET prints undefined values).
template <ReflectedEnum E> std::string EnumName(E v) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.value == v)
            return std::string(e.name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(v));
}

template <ReflectedEnum E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.name == name)
            return e.value;
    return std::nullopt;
}

template <ReflectedEnum E> bool EnumIsDefined(E v) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.value == v)
            return true;
    return false;
}

} // namespace rh
