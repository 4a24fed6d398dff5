#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Records.h"

namespace rh {

// The answer of a tag lookup: a float for "float", the text for "string", the integer kMissingTag otherwise.
using TaggedValue = std::variant<float, std::string, std::int32_t>;

// Returned for a missing tag, a return type other than "float" or "string", and a "float" tag whose text
// is not a number. It is an integer on purpose: no caller can mistake it for an authored number.
inline constexpr std::int32_t kMissingTag = -1000;

// The first entry named `tag` (exact, case-sensitive), read as `returnType`. Numbers are always read the
// invariant en-US way, so an asset reads the same on every machine. A "float" tag whose text is not a
// number logs an error naming `owner`, the tag and the text, and yields kMissingTag.
TaggedValue FindTaggedValue(const std::vector<AdditionalParameters>& params, std::string_view tag,
                            std::string_view returnType, std::string_view owner);

// The float of a "float" lookup, or `fallback` when the lookup gave anything else (the sentinel included).
float TaggedFloat(const TaggedValue& value, float fallback);
// The text of a "string" lookup, or an empty text when the lookup gave anything else.
std::string TaggedString(const TaggedValue& value);

} // namespace rh
