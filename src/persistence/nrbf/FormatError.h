#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace rh::nrbf {

// A stream the reader or the typed mapping will not take. `what()` names the byte offset and the reason,
// in words a log line and an inspector can show as they are.
class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, const std::string& reason);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

} // namespace rh::nrbf
