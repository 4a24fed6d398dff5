/*
 * Finds a named parameter, converts its text to the type the caller asks for, and unwraps the
 * answer with a default.
 */
#include "core/config/TaggedValue.h"

#include "platform/io/Log.h"
#include "platform/text/Numbers.h"

namespace rh {

TaggedValue FindTaggedValue(const std::vector<AdditionalParameters>& params, std::string_view tag,
                            std::string_view returnType, std::string_view owner) {
    for (const AdditionalParameters& p : params) {
        // The first match decides: a later entry of the same name is not tried, even when this one
        // cannot be read.
        if (p.paramName != tag)
            continue;
        if (returnType == "float") {
            if (std::optional<float> f = ParseInvariantFloat(p.value))
                return *f;
            Log::Error(std::string(owner) + ": tag \"" + std::string(tag) + "\" is not a number: \"" +
                       p.value + "\"");
            return kMissingTag;
        }
        if (returnType == "string")
            return p.value;
        return kMissingTag;
    }
    return kMissingTag;
}

float TaggedFloat(const TaggedValue& value, float fallback) {
    // Tests which alternative is held, so the integer -1000 gives the fallback and never becomes
    // -1000.0f.
    const float* f = std::get_if<float>(&value);
    return f ? *f : fallback;
}

std::string TaggedString(const TaggedValue& value) {
    const std::string* s = std::get_if<std::string>(&value);
    return s ? *s : std::string();
}

} // namespace rh
