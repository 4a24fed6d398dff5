#pragma once
#include "persistence/SavingData.h"
#include "persistence/nrbf/FormatError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace rh {

// A save file our reader will not take: the save-format library's error, which names the byte offset and
// the reason.
using SaveFormatError = nrbf::FormatError;

// The save file's bytes for a camp, and back. Decoding treats the bytes as hostile: anything but a
// well-formed stream of the classes we write throws SaveFormatError. The format matches classes and
// members by name; the library holding the record classes is the writer's own, so any library name is
// read (and given back in `library`), while we always write ours.
std::vector<std::uint8_t> EncodeSavingData(const SavingData& data);
SavingData DecodeSavingData(std::span<const std::uint8_t> bytes, std::string* library = nullptr);

} // namespace rh
