#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace rh {

// Reads the text of an authored JSON file (`file` names it in errors). On failure: nullopt and one error,
//   "<file>: line L, column C: invalid JSON: ..." for text that is not JSON, or
//   "<file>: /json/pointer: ..." for a number no field can hold (1e999), arrays and objects nested
//   deeper than kMaxJsonDepth, or a key given twice in one object (the second would silently win).
// Never throws for anything in the text, and never recurses with its depth.
std::optional<nlohmann::json> ParseAuthoredJson(std::string_view text, const std::string& file,
                                                std::string& error);

} // namespace rh
