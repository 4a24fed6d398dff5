#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rh {

// The camp's file on disk, in bytes, written so that a crash or a power cut at any moment leaves a save
// the next start can read: the new bytes go to a temporary file beside it, reach the disk, the current
// file is kept as "<name>.bak" and the temporary one is renamed into place. A file that cannot be read is
// moved aside as "<name>.unreadable-<UTC time>", never deleted, and the backup is tried instead.
class SaveFile {
public:
    // The largest save read: a camp takes a few hundred kilobytes, so anything larger is not one. A file
    // above it, or one that is no regular file (a pipe, a device, a directory), is kept aside unread.
    static constexpr std::uint64_t kMaxBytes = 64ull << 20;

    // Reads the bytes of a save and throws (SaveFormatError or any std::exception) on bytes it will not
    // take; the message says why.
    using Reader = std::function<void(std::span<const std::uint8_t>)>;

    enum class Source { none, main, backup };

    // A file that could not be read, and where it went.
    struct Problem {
        std::filesystem::path file;
        std::string reason;
        std::optional<std::filesystem::path> keptAs; // empty when it could not be moved aside
    };

    struct LoadResult {
        Source source = Source::none;
        std::vector<std::uint8_t> bytes; // what the reader took
        std::vector<Problem> problems;
    };

    SaveFile(std::filesystem::path file, Reader reader);

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path Backup() const;
    // The file or its backup is there.
    bool Exists() const;

    // The file, else the backup, as the reader took it; unreadable ones are moved aside on the way.
    LoadResult Load();

    // Replaces the file with `bytes`. False, with `error` saying why, when the new bytes could not be put
    // in place; the file on disk is then the one before.
    bool Write(std::span<const std::uint8_t> bytes, std::string* error);

    // Deletes the file and its backup (a developer's reset). Files kept aside stay.
    bool Remove(std::string* error);

    // A 64-bit FNV-1a digest of a save's bytes, by which tools tell saves apart.
    static std::uint64_t Digest(std::span<const std::uint8_t> bytes);

    // Renames `file` to "<file>.unreadable-<UTC time>" (with "-2", "-3" ... when that name is taken).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string* error);

private:
    // Reads and checks one file: the bytes, or nothing with `problem` filled (and `missing` set when the
    // file is not there at all).
    std::optional<std::vector<std::uint8_t>> ReadChecked(const std::filesystem::path& file, Problem& problem,
                                                         bool& missing) const;
    // Makes the current file the backup when it is one worth keeping, or moves an unreadable one aside.
    // False when the current file must stay where it is (it could not be moved aside).
    bool KeepCurrentAsBackup(std::string* error);

    std::filesystem::path file_;
    Reader reader_;
    // The file on disk is known to be readable: this process read it or wrote it.
    bool trusted_ = false;
};

} // namespace rh
