#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

struct DataDirResult {
    std::filesystem::path path; // absolute; empty on failure
    std::string error;          // empty on success
    bool Ok() const { return error.empty(); }
};

// Where the player's files live: `override` (from --data-dir) when given, else
// $XDG_DATA_HOME/railhaven when that is set and absolute, else $HOME/.local/share/railhaven (the
// account's home from the user database when HOME is unset). The directory is created when missing,
// private to the user when this call creates it.
DataDirResult ResolveDataDirectory(std::optional<std::filesystem::path> override);

// Writes `bytes` to `file` (created or truncated) and returns only once they are on the disk. On failure
// the half-written file is removed and `error` (when given) says why.
bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Flushes the directory holding `file`, so that a rename or removal in it survives a crash. A failure is
// logged: the content is in place already.
void FlushDirectoryOf(const std::filesystem::path& file);

// "<path>: <what>: <the system's words for err>".
std::string DescribeFileError(const std::filesystem::path& path, std::string_view what, int err);

// Replaces `file` with `bytes` so that a crash leaves either the old or the new content, never a mix:
// writes `<file>.tmp`, flushes it to disk, renames it over `file`, then flushes the directory. On
// failure the old file is untouched, the temporary removed, and `error` (when given) says why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The whole content of `file`, or nothing with `error` set. `missing` (when given) tells a file that
// does not exist apart from one that cannot be read. Only a regular file (or a link to one) of at most
// `maxBytes` is read: a device, a pipe or a directory is refused before it can block or fill memory, and
// so is a file that is or grows larger than the limit while it is read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error,
                                         bool* missing = nullptr,
                                         std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

} // namespace rh
