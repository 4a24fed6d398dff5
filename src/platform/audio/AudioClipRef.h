#pragma once
#include "platform/render/AssetRefs.h"

#include <string>

namespace rh {

// A sound by name (content/sounds/<name>); empty is "no clip". Authored as a string or null.
struct AudioClipRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClipRef&) const = default;
};

template <> struct Codec<AudioClipRef> : NameRefCodec<AudioClipRef> {};

} // namespace rh
