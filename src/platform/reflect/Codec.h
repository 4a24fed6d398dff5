/*
 * Turns C++ values into JSON and back, and copies them between instances, with one Codec
 * specialisation per kind of type. For a record, T::Fields hands each field's name and member
 * pointer to a visitor, which calls the Codec of that member's type, so nested records, vectors
 * and pointers recurse. Errors go to the ReadContext together with the path of the value.
 * References to scene objects are resolved later, by a deferred callback, so the fields that hold
 * them must stay in place until it has run.
 */
#pragma once
#include "platform/base/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Enum.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/ReadContext.h"
#include "platform/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace rh {

using Json = nlohmann::json;

// How one C++ type is read from authored JSON, written to a dump, and copied when a hierarchy is
// instantiated. Specialise Codec<T> for a new kind of field.
template <class T, class Enable = void> struct Codec;

namespace codec {
// The named asset, loaded once; null when it cannot be, with its problems reported to `ctx` (in full the
// first time the unit names it).
std::shared_ptr<Asset> FindAsset(ReadContext& ctx, const std::string& name, const std::type_info& type);
// Reads n numbers into out, which needs room for n and may be partly written when this returns
// false.
bool ReadFloats(const Json& j, float* out, size_t n, ReadContext& ctx, const char* what);
Json WriteFloat(float v);
} // namespace codec

template <> struct Codec<bool> {
    // The numbers 0 and 1 are refused. As in the other scalar codecs here, a failed read leaves v
    // as it was.
    static void Read(const Json& j, bool& v, ReadContext& ctx) {
        if (!j.is_boolean())
            return ctx.Error(std::string("expected true or false, got ") + JsonTypeName(j));
        v = j.get<bool>();
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
    static void Copy(bool& d, const bool& s, CopyContext&) { d = s; }
};

namespace codec {
// A whole number that fits in T; false, with an error, otherwise.
template <class T> bool ReadInteger(const Json& j, T& v, ReadContext& ctx) {
    // The unsigned case first: the JSON library counts unsigned numbers as integers too, and reading
    // 18446744073709551615 as a signed number would give -1.
    if (j.is_number_unsigned()) {
        auto x = j.get<unsigned long long>();
        // Compared as unsigned so that the largest T fits on both sides: for a signed 8-bit T, 200
        // is above 127 and is refused.
        if (x > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
            ctx.Error("integer " + std::to_string(x) + " is out of range");
            return false;
        }
        v = static_cast<T>(x);
    } else if (j.is_number_integer()) {
        auto x = j.get<long long>();
        // A negative number fails here for an unsigned T, whose least value is 0. The x > 0 test
        // comes before the conversion to unsigned, which would turn -1 into a huge number.
        if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (x > 0 && static_cast<unsigned long long>(x) >
                          static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
            ctx.Error("integer " + std::to_string(x) + " is out of range");
            return false;
        }
        v = static_cast<T>(x);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        // Whole numbers written with an exponent or a point (1e3, 2.0); casting one past the type's
        // range would be undefined.
        double d = j.get<double>();
        // The upper bound is 2 to the power of digits, which a double holds exactly; the largest
        // signed 64-bit value would itself round up to that bound and let it through. A 32-bit int
        // thus takes 2147483647.0 and refuses 2147483648.0.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= std::ldexp(1.0, std::numeric_limits<T>::digits)) {
            ctx.Error("integer " + j.dump() + " is out of range");
            return false;
        }
        v = static_cast<T>(d);
    } else {
        ctx.Error(std::string("expected an integer, got ") + JsonTypeName(j));
        return false;
    }
    return true;
}
} // namespace codec

template <class T> struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, ReadContext& ctx) { codec::ReadInteger(j, v, ctx); }
    static Json Write(const T& v, WriteContext&) { return v; }
    static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

namespace codec {
// A number that fits in T (a finite float stays finite); false, with an error, otherwise.
template <class T> bool ReadFloat(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error(std::string("expected a number, got ") + JsonTypeName(j));
        return false;
    }
    double d = j.get<double>();
    // Checked while still a double: 1e39 is finite there but beyond a float, and the cast would be
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Error("number " + j.dump() + " is out of range");
        return false;
    }
    v = static_cast<T>(d);
    return true;
}
} // namespace codec

template <class T> struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, ReadContext& ctx) { codec::ReadFloat(j, v, ctx); }
    static Json Write(const T& v, WriteContext&) {
        // JSON has no numbers for these, and the library would print null for all three.
        if (!std::isfinite(v))
            return std::isnan(v) ? Json("NaN") : Json(v > 0 ? "Infinity" : "-Infinity");
        return codec::WriteFloat(static_cast<float>(v));
    }
    static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <> struct Codec<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string())
            return ctx.Error(std::string("expected a string, got ") + JsonTypeName(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static void Copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
};

template <ReflectedEnum E> struct Codec<E> {
    static void Read(const Json& j, E& v, ReadContext& ctx) {
        if (j.is_string()) {
            if (auto e = EnumFromName<E>(j.get<std::string>()))
                v = *e;
            else
                ctx.Error("\"" + j.get<std::string>() + "\" is not a " +
                          std::string(EnumTraits<E>::typeName));
        } else if (j.is_number_integer()) {
            // Through the underlying type's range first: a number past it has no value of E to compare.
            std::underlying_type_t<E> n{};
            // ReadInteger has already reported a number outside the underlying type, so only one
            // that fits but is not defined needs an error here.
            if (codec::ReadInteger(j, n, ctx)) {
                if (EnumIsDefined(static_cast<E>(n)))
                    v = static_cast<E>(n);
                else
                    ctx.Error(j.dump() + " is not a " + std::string(EnumTraits<E>::typeName));
            }
        } else {
            ctx.Error(std::string("expected a ") + std::string(EnumTraits<E>::typeName) + " name, got " +
                      JsonTypeName(j));
        }
    }
    static Json Write(const E& v, WriteContext&) { return EnumName(v); }
    static void Copy(E& d, const E& s, CopyContext&) { d = s; }
};

// Defines Codec for a type built from N floats. The trailing arguments say how to construct it
// from f, and #Type puts its name into the error text. v is assigned only when all N numbers were
// good. Write is only declared here and needs a definition for each type.
#define RH_FLOAT_TUPLE_CODEC(Type, N, ...)                                                                   \
    template <> struct Codec<Type> {                                                                         \
        static void Read(const Json& j, Type& v, ReadContext& ctx) {                                         \
            float f[N];                                                                                      \
            if (codec::ReadFloats(j, f, N, ctx, #Type))                                                      \
                v = Type(__VA_ARGS__);                                                                       \
        }                                                                                                    \
        static void Copy(Type& d, const Type& s, CopyContext&) { d = s; }                                    \
        static Json Write(const Type& v, WriteContext&);                                                     \
    };

// The order of f is the order of the authored array and must match what Write emits.
RH_FLOAT_TUPLE_CODEC(Vector2, 2, f[0], f[1])
RH_FLOAT_TUPLE_CODEC(Vector3, 3, f[0], f[1], f[2])
RH_FLOAT_TUPLE_CODEC(Rect, 4, f[0], f[1], f[2], f[3])
#undef RH_FLOAT_TUPLE_CODEC

// Rotations are authored as Euler degrees.
template <> struct Codec<Quaternion> {
    // An array of four raw quaternion components is refused, since three angles are expected.
    static void Read(const Json& j, Quaternion& v, ReadContext& ctx) {
        float f[3];
        if (codec::ReadFloats(j, f, 3, ctx, "Euler rotation"))
            v = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static Json Write(const Quaternion& v, WriteContext& w);
    static void Copy(Quaternion& d, const Quaternion& s, CopyContext&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct Codec<Color> {
    static void Read(const Json& j, Color& v, ReadContext& ctx);
    static Json Write(const Color& v, WriteContext&);
    static void Copy(Color& d, const Color& s, CopyContext&) { d = s; }
};

template <> struct Codec<Bounds> {
    static void Read(const Json& j, Bounds& v, ReadContext& ctx);
    static Json Write(const Bounds& v, WriteContext&);
    static void Copy(Bounds& d, const Bounds& s, CopyContext&) { d = s; }
};

template <class T> struct Codec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array())
            return ctx.Error(std::string("expected an array, got ") + JsonTypeName(j));
        v.clear();
        // Sized up front: deferred references keep pointers to the elements.
        v.resize(j.size());
        // An element that fails to read does not stop the others, which are still read at their
        // own index.
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::PathScope s(ctx, i);
            Codec<T>::Read(j[i], v[i], ctx);
        }
    }
    static Json Write(const std::vector<T>& v, WriteContext& w) {
        Json a = Json::array();
        for (auto& e : v)
            a.push_back(Codec<T>::Write(e, w));
        return a;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& c) {
        d.clear();
        d.resize(s.size());
        // Goes through Codec rather than vector assignment, so that references are remapped and
        // held records are cloned.
        for (size_t i = 0; i < s.size(); ++i)
            Codec<T>::Copy(d[i], s[i], c);
    }
};

// Visitors over a record's field list.
template <class T> struct JsonReadVisitor {
    T& obj;
    const Json& j;
    ReadContext& ctx;
    // The names that authored JSON may use; ReadFields compares the JSON keys with them
    // afterwards.
    std::set<std::string, std::less<>> seen;
    template <class C, class M>
    void operator()(std::string_view name, M C::*mp, unsigned flags = kFieldDefault) {
        // C can be a base of T, as when a Fields function passes its visitor on to its base class.
        static_assert(std::is_base_of_v<C, T>);
        // Leaves before the name is noted, so a runtime field given in authored JSON is reported
        // as unknown.
        if (flags & kFieldRuntime)
            return;
        seen.insert(std::string(name));
        auto it = j.find(std::string(name));
        // An absent optional field keeps whatever obj already holds.
        if (it == j.end()) {
            if (flags & kFieldRequired)
                ctx.Error("missing required field \"" + std::string(name) + "\"");
            return;
        }
        ReadContext::PathScope s(ctx, std::string(name));
        Codec<M>::Read(*it, obj.*mp, ctx);
    }
};

template <class T> struct JsonWriteVisitor {
    const T& obj;
    Json& out;
    WriteContext& w;
    template <class C, class M>
    void operator()(std::string_view name, M C::*mp, unsigned flags = kFieldDefault) {
        if ((flags & kFieldRuntime) && !w.includeRuntime)
            return;
        out[std::string(name)] = Codec<M>::Write(obj.*mp, w);
    }
};

template <class T> struct CopyVisitor {
    T& dst;
    const T& src;
    CopyContext& c;
    template <class C, class M> void operator()(std::string_view, M C::*mp, unsigned flags = kFieldDefault) {
        // dst keeps its own runtime state rather than taking over the source's.
        if (flags & kFieldRuntime)
            return;
        Codec<M>::Copy(dst.*mp, src.*mp, c);
    }
};

// Reads the fields of `obj` from the JSON object `j`; keys named in `extraKeys` are accepted too.
template <HasFields T>
void ReadFields(const Json& j, T& obj, ReadContext& ctx,
                std::initializer_list<std::string_view> extraKeys = {}) {
    if (!j.is_object())
        return ctx.Error(std::string("expected an object, got ") + JsonTypeName(j));
    // The fields come first and the leftover keys after, since seen is complete only once
    // T::Fields has run. Without the second pass a misspelt optional field would go unnoticed, as
    // its absence is no error.
    JsonReadVisitor<T> v{obj, j, ctx, {}};
    T::Fields(v);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (v.seen.count(it.key()))
            continue;
        bool extra = false;
        for (auto k : extraKeys)
            extra = extra || k == it.key();
        if (!extra)
            ctx.Error("unknown field \"" + it.key() + "\"");
    }
}

template <HasFields T> Json WriteFields(const T& obj, WriteContext& w) {
    Json out = Json::object();
    JsonWriteVisitor<T> v{obj, out, w};
    T::Fields(v);
    return out;
}

template <HasFields T> void CopyFields(T& dst, const T& src, CopyContext& c) {
    CopyVisitor<T> v{dst, src, c};
    T::Fields(v);
}

// Plain records: a JSON object of their fields.
template <HasFields T>
requires(!std::is_base_of_v<Asset, T> && !std::is_base_of_v<Component, T>) struct Codec<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) { ReadFields(j, v, ctx); }
    static Json Write(const T& v, WriteContext& w) { return WriteFields(v, w); }
    static void Copy(T& d, const T& s, CopyContext& c) { CopyFields(d, s, c); }
};

// Records held by reference: null, or an object. Copies are deep (every instance gets its own record).
template <HasFields T>
requires(!std::is_base_of_v<Asset, T>) struct Codec<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // A fresh record, so absent fields take T's own defaults and a record that v shared with
        // another holder is not changed.
        v = std::make_shared<T>();
        ReadFields(j, *v, ctx);
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext& w) {
        return v ? WriteFields(*v, w) : Json();
    }
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CopyContext& c) {
        if (!s) {
            d.reset();
            return;
        }
        // Runtime fields of the new record stay at their defaults, as CopyFields skips them.
        d = std::make_shared<T>();
        CopyFields(*d, *s, c);
    }
};

// Configuration assets: named, shared, read-only.
template <class T>
requires std::is_base_of_v<Asset, T>
struct Codec<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string())
            return ctx.Error(std::string("expected an asset name, got ") + JsonTypeName(j));
        auto a = codec::FindAsset(ctx, j.get<std::string>(), typeid(T));
        // FindAsset has reported why; v keeps what it held.
        if (!a)
            return;
        // The cast checks the real class of the asset; a mismatch leaves v null.
        v = std::dynamic_pointer_cast<T>(a);
        if (!v)
            ctx.Error("asset \"" + j.get<std::string>() + "\" is not of the expected type");
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext&) {
        return v ? Json(v->assetName()) : Json();
    }
    // The pointer is shared, unlike that of a plain record: assets are read-only, so instances can
    // use the same one.
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CopyContext&) { d = s; }
};

namespace codec {
// Finds the component of type T on `o` together with the liveness token that guards it.
template <class T> Ref<T> ComponentRef(GameObject& o) {
    for (auto& c : o.Components())
        if (!c->IsDestroyRequested())
            if (T* t = dynamic_cast<T*>(c.get()))
                return Ref<T>(t, c->LifeTokenPtr());
    return {};
}
std::string ObjectPathOf(const void* object, bool isGameObject);
} // namespace codec

// References to scene objects ("Path/From/Root") or to a component of the given type on one.
template <class T> struct Codec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        // Cleared first, so the reference is null if the path is bad or finds nothing.
        v.Reset();
        if (j.is_null())
            return;
        if (!j.is_string())
            return ctx.Error(std::string("expected an object path, got ") + JsonTypeName(j));
        std::string path = j.get<std::string>();
        // The named object may not exist yet while fields are being read, so the lookup waits. The
        // callback writes through this address, so v must neither move nor die before it runs;
        // path is captured by value and does not depend on the JSON.
        Ref<T>* target = &v;
        ctx.Defer([target, path](const ReferenceScope& scope, ReadContext& c) {
            GameObject* o = scope.Resolve(path);
            if (!o)
                return c.Error("reference to nothing: no object at \"" + path + "\"");
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = o->ref();
            } else {
                *target = codec::ComponentRef<T>(*o);
                if (!*target)
                    c.Error("object \"" + path + "\" has no component of the expected type");
            }
        });
    }
    // For a component only its object's path is written; on reading, T decides which component is
    // meant. A reference that yields no target is written as null.
    static Json Write(const Ref<T>& v, WriteContext&) {
        T* p = v.Get();
        if (!p)
            return Json();
        if constexpr (std::is_same_v<T, GameObject>)
            return p->Path();
        else {
            // T may be an interface that is not itself a Component, hence the cast to reach
            // gameObject().
            auto* c = dynamic_cast<Component*>(p);
            return c ? Json(c->gameObject().Path()) : Json();
        }
    }
    // Redirects a reference into the copied hierarchy: when c.map gives a counterpart for the
    // target, d points to that counterpart, and otherwise to the same target as s. If a door
    // refers to its own hinge and the map knows the copied hinge, the copied door gets that one,
    // while a reference to a lamp the map does not know still leads to the same lamp.
    static void Copy(Ref<T>& d, const Ref<T>& s, CopyContext& c) {
        T* p = s.Get();
        if (!p) {
            d.Reset();
            return;
        }
        const Object* src = dynamic_cast<const Object*>(p);
        Object* mapped = src && c.map ? c.map(src) : nullptr;
        if (!mapped) {
            d = s;
            return;
        }
        T* t = dynamic_cast<T*>(mapped);
        // The token comes from the counterpart, so the new reference follows that object's life
        // and not the source's.
        d = t ? Ref<T>(t, mapped->LifeTokenPtr()) : s;
    }
};

} // namespace rh
