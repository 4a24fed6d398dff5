#pragma once
#include <string>
#include <string_view>

namespace rh {

// `text` made safe to print: well-formed UTF-8 stays as it is, and every byte that is not part of a
// well-formed sequence, and every control character (a terminal would obey it), is written as "\xNN".
// For texts that came from a file, such as names inside a save, on their way to a terminal or a log.
std::string EscapeForDisplay(std::string_view text);

} // namespace rh
