#pragma once
#include "persistence/nrbf/Document.h"

#include <nlohmann/json.hpp>

namespace rh {

// Any read stream as JSON: the header, the libraries and every class and array record in stream order,
// flat (a nested or referenced object shows as {"$ref": id}), texts in place, so the depth of the output
// never follows the depth of the file.
nlohmann::ordered_json DocumentToJson(const nrbf::Document& doc);

} // namespace rh
