#pragma once
// How the game's reflected enumerations and its dates look to the save-format library's typed mapping.
// Include it (SaveRecordClasses.h does) wherever records are encoded or decoded.
#include "persistence/nrbf/MappingTypes.h"
#include "platform/reflect/Enum.h"
#include "platform/time/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rh::nrbf {

template <class E>
requires ReflectedEnum<E>
struct EnumMapping<E> {
    static constexpr std::string_view typeName = EnumTraits<E>::typeName;
    static bool IsDefined(E v) { return EnumIsDefined(v); }
    static std::string Name(E v) { return EnumName(v); }
};

template <> struct DateTimeMapping<DateTime> {
    static std::uint64_t ToBinary(const DateTime& d) { return d.ToBinaryRaw(); }
    static std::optional<DateTime> FromBinary(std::uint64_t bits) { return DateTime::FromBinaryRaw(bits); }
};

} // namespace rh::nrbf
