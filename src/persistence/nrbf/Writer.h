#pragma once
#include "persistence/nrbf/Document.h"

#include <cstdint>
#include <vector>

namespace rh::nrbf {

// The stream of a document: a read document comes back byte for byte. Nesting is followed with an
// explicit stack, so a deep document read from a hostile file writes back without recursion.
std::vector<std::uint8_t> WriteDocument(const Document& doc);

} // namespace rh::nrbf
