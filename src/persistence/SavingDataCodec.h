#pragma once
#include "persistence/SavingData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace rh {

// A save file our reader will not take. `what()` names the byte offset and the reason, in words a log
// line and the save inspector can show as they are.
class SaveFormatError : public std::runtime_error {
public:
    SaveFormatError(std::size_t offset, const std::string& reason);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// The save file's bytes for a camp, and back. Decoding treats the bytes as hostile: anything but a
// well-formed stream of the classes we write throws SaveFormatError. The format matches classes and
// members by name; the library holding the record classes is the writer's own, so any library name is
// read (and given back in `library`), while we always write ours.
std::vector<std::uint8_t> EncodeSavingData(const SavingData& data);
SavingData DecodeSavingData(std::span<const std::uint8_t> bytes, std::string* library = nullptr);

} // namespace rh
