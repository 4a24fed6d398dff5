#pragma once
#include "platform/reflect/Codec.h"

#include <string>

namespace rh {

// Art is named, not embedded: the renderer resolves these names against content/ when it draws. An
// empty name is "none".
struct SpriteRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

struct MeshRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const MeshRef&) const = default;
};

// Authored as a name string, or null for none.
template <class T> struct NameRefCodec {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.name.clear();
            return;
        }
        if (!j.is_string())
            return ctx.Error(std::string("expected a name, got ") + JsonTypeName(j));
        v.name = j.get<std::string>();
    }
    static Json Write(const T& v, WriteContext&) { return v.empty() ? Json() : Json(v.name); }
    static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <> struct Codec<SpriteRef> : NameRefCodec<SpriteRef> {};
template <> struct Codec<MeshRef> : NameRefCodec<MeshRef> {};

} // namespace rh
