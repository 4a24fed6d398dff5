#include "platform/reflect/ReadContext.h"

namespace rh {

std::string JsonPointerToken(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ReadContext::Pointer() const {
    if (!overridePointer_.empty())
        return overridePointer_;
    if (path_.empty())
        return "";
    // Appended piece by piece: `"/" + segment` trips GCC 12's false -Wrestrict at -O3.
    std::string p;
    for (auto& s : path_) {
        p += '/';
        p += JsonPointerToken(s);
    }
    return p;
}

void ReadContext::ResolveDeferred(const ReferenceScope& scope) {
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& d : pending) {
        overridePointer_ = d.pointer.empty() ? "/" : d.pointer;
        d.fn(scope, *this);
    }
    overridePointer_.clear();
}

const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

} // namespace rh
