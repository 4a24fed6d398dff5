/*
 * Builds the exception text with the offset first, as in "offset 12: reason".
 */
#include "persistence/nrbf/FormatError.h"

namespace rh::nrbf {

FormatError::FormatError(std::size_t offset, const std::string& reason)
    : std::runtime_error("offset " + std::to_string(offset) + ": " + reason), offset_(offset) {}

} // namespace rh::nrbf
