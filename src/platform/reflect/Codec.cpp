/*
 * Holds the codec bodies that need no template: number tuples, rotations, colours and bounds.
 * Tuples and the array form of colours are read through ReadFloats, which reports to the context
 * and returns false, so that its callers assign a value only when all its numbers were good. The
 * writers lay values out as arrays or objects of numbers, each passed through WriteFloat.
 */
#include "platform/reflect/Codec.h"

#include <charconv>
#include <cstdio>

namespace rh {

namespace codec {

// An array must have exactly n entries; an object is looked up by key, which works up to the four
// names in keys. A missing entry or a non-number stops at once, while a number out of range lets
// the loop go on so that later ones are reported too. On false, out may be partly filled.
bool ReadFloats(const Json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
    static const char* keys[] = {"x", "y", "z", "w"};
    const bool asArray = j.is_array() && j.size() == n;
    if (!asArray && !(j.is_object() && n <= 4)) {
        ctx.Error(std::string("expected an array of ") + std::to_string(n) + " numbers for a " + what +
                  ", got " + JsonTypeName(j));
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        const Json* e = nullptr;
        if (asArray) {
            e = &j[i];
        } else if (auto it = j.find(keys[i]); it != j.end()) {
            e = &*it;
        }
        if (!e || !e->is_number()) {
            ctx.Error(std::string("expected ") + std::to_string(n) + " numbers for a " + what);
            return false;
        }
        // Each number where it stands, so a designer sees which one is too large for a float.
        if (asArray) {
            ReadContext::PathScope s(ctx, i);
            ok = ReadFloat(*e, out[i], ctx) && ok;
        } else {
            ReadContext::PathScope s(ctx, keys[i]);
            ok = ReadFloat(*e, out[i], ctx) && ok;
        }
    }
    return ok;
}

Json WriteFloat(float v) {
    // Shortest text that reads back as the same float, so dumps show 0.1 rather than 0.10000000149.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    // to_chars writes no terminator, so the parse is bounded by r.ptr.
    std::from_chars(buf, r.ptr, d);
    return d;
}

} // namespace codec

Json Codec<Vector2>::Write(const Vector2& v, WriteContext&) {
    return Json::array({codec::WriteFloat(v.x), codec::WriteFloat(v.y)});
}
Json Codec<Vector3>::Write(const Vector3& v, WriteContext&) {
    return Json::array({codec::WriteFloat(v.x), codec::WriteFloat(v.y), codec::WriteFloat(v.z)});
}
Json Codec<Rect>::Write(const Rect& v, WriteContext&) {
    return Json::array({codec::WriteFloat(v.x), codec::WriteFloat(v.y), codec::WriteFloat(v.width),
                        codec::WriteFloat(v.height)});
}
// Written as Euler angles because that is the form Read takes.
Json Codec<Quaternion>::Write(const Quaternion& v, WriteContext& w) {
    return Codec<Vector3>::Write(v.EulerAngles(), w);
}

void Codec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255, so the six-digit form is opaque. For example #ff8000 gives 255, 128
        // and 0, hence (1, 0.502, 0, 1).
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok)
            return ctx.Error("\"" + s + "\" is not a colour (#rrggbb or #rrggbbaa)");
        v = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The last entry is alpha: three numbers leave it at 1.
        float f[4] = {0, 0, 0, 1};
        if (codec::ReadFloats(j.size() == 3 ? Json::array({j[0], j[1], j[2]}) : j, f, j.size(), ctx,
                              "colour"))
            v = Color(f[0], f[1], f[2], f[3]);
        return;
    }
    ctx.Error(std::string("expected a colour, got ") + JsonTypeName(j));
}

Json Codec<Color>::Write(const Color& v, WriteContext&) {
    return Json::array(
        {codec::WriteFloat(v.r), codec::WriteFloat(v.g), codec::WriteFloat(v.b), codec::WriteFloat(v.a)});
}

void Codec<Bounds>::Read(const Json& j, Bounds& v, ReadContext& ctx) {
    // The library does not allow indexing a const object with a missing key, so both must be there
    // before the reads below.
    if (!j.is_object() || !j.contains("center") || !j.contains("size"))
        return ctx.Error("expected {\"center\": [x, y, z], \"size\": [x, y, z]}");
    Vector3 c, s;
    {
        ReadContext::PathScope p(ctx, "center");
        Codec<Vector3>::Read(j["center"], c, ctx);
    }
    {
        ReadContext::PathScope p(ctx, "size");
        Codec<Vector3>::Read(j["size"], s, ctx);
    }
    v = Bounds(c, s);
}

Json Codec<Bounds>::Write(const Bounds& v, WriteContext& w) {
    return Json{{"center", Codec<Vector3>::Write(v.center, w)}, {"size", Codec<Vector3>::Write(v.size(), w)}};
}

} // namespace rh
