#pragma once
#include "persistence/nrbf/Document.h"
#include "persistence/nrbf/FormatError.h"

#include <cstdint>
#include <span>

namespace rh::nrbf {

// Reads a whole stream into a document, treating the bytes as hostile: header version 1.0 only, known
// records only, every id defined once and every reference resolved, booleans 0 or 1, counts checked
// against the bytes left before anything is allocated, nothing after MessageEnd. Nesting is followed with
// an explicit stack, never by recursion. Throws FormatError naming the offset and the reason. The
// document's texts point into `bytes`, which must outlive it.
Document ReadDocument(std::span<const std::uint8_t> bytes);

} // namespace rh::nrbf
