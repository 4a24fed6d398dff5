/*
 * Describes two sample records once as C++ structs and once as stored names, so that the save's
 * typed mapping can read and write them. A visitor handed to Fields meets each stored name
 * together with its member pointer, and the same list therefore serves both directions. The
 * specializations at the end tie each C++ type to its class name in the stream.
 */
#pragma once
#include "persistence/SaveMapping.h"
#include "platform/reflect/Enum.h"
#include "platform/time/DateTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

// The small sample classes of the peer streams (tests/persistence/vectors), mapped through the same
// typed layer as the save: proof that the mapping is general and a peer's files read and write alike.

namespace rh::test {

inline constexpr std::string_view kPeerLibrary =
    "nrbfpeer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The values skip from 1 to 5, so a mapping that confused value with position would show up.
enum class PeerEnum : std::int32_t { Alpha = 0, Beta = 1, Gamma = 5 };

struct PeerChild {
    std::int32_t depth = 0;
    // Optional, so that an absent string stays distinct from an empty one.
    std::optional<std::string> label;

    template <class V> static void Fields(V& v) {
        v("Depth", &PeerChild::depth);
        v("Label", &PeerChild::label);
    }
};

struct PeerRecord {
    std::int32_t id = 0;
    std::optional<std::string> name;
    float weight = 0;
    bool active = false;
    DateTime when;
    PeerEnum kind = PeerEnum::Alpha;
    // May be null, which stands for a record without a child.
    std::shared_ptr<PeerChild> child;

    template <class V> static void Fields(V& v) {
        v("Id", &PeerRecord::id);
        v("Name", &PeerRecord::name);
        v("Weight", &PeerRecord::weight);
        v("Active", &PeerRecord::active);
        v("When", &PeerRecord::when);
        v("Kind", &PeerRecord::kind);
        v("Child", &PeerRecord::child);
    }
};

} // namespace rh::test

namespace rh {
template <> struct EnumTraits<test::PeerEnum> {
    static constexpr std::string_view typeName = "PeerSamples.MyEnum";
    static std::span<const EnumEntry<test::PeerEnum>> Entries() {
        // Static storage is needed because the returned span only points at the entries.
        static constexpr std::array<EnumEntry<test::PeerEnum>, 3> kEntries = {
            {{test::PeerEnum::Alpha, "Alpha"},
             {test::PeerEnum::Beta, "Beta"},
             {test::PeerEnum::Gamma, "Gamma"}}};
        return kEntries;
    }
};
} // namespace rh

namespace rh::nrbf {
// Must match the class name in the peer's stream exactly, whatever the C++ type is called.
template <> struct RecordClass<test::PeerChild> {
    static constexpr std::string_view name = "PeerSamples.Child";
};
template <> struct RecordClass<test::PeerRecord> {
    static constexpr std::string_view name = "PeerSamples.MyRecord";
};
} // namespace rh::nrbf
