/*
 * Saves and loads one file through temporary files and renames. Write puts the new bytes in a
 * temporary file, lets KeepCurrentAsBackup deal with the present one, then renames the new file
 * into place. Load tries the file and then its backup, passes each through the reader and moves a
 * refused one aside. The two share trusted_, which lets Write skip reading the present file again
 * when this object has already read or written it. Calls use the same temporary names, so they
 * must run one at a time.
 */
#include "persistence/SaveFile.h"

#include "platform/io/DataDirectory.h"
#include "platform/io/Log.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <exception>
#include <unistd.h>

namespace rh {

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    // Appends to the whole name and keeps the extension: "camp.sav" becomes "camp.sav.bak".
    out += std::string(suffix);
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

SaveFile::SaveFile(fs::path file, Reader reader) : file_(std::move(file)), reader_(std::move(reader)) {}

fs::path SaveFile::Backup() const {
    return WithSuffix(file_, ".bak");
}

bool SaveFile::Exists() const {
    std::error_code ec;
    return fs::exists(file_, ec) || fs::exists(Backup(), ec);
}

std::uint64_t SaveFile::Digest(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The xor comes before the multiplication, and the product wraps at 64 bits. An empty span
    // gives the starting value.
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<fs::path> SaveFile::MoveAside(const fs::path& file, std::string* error) {
    const fs::path base = WithSuffix(file, ".unreadable-" + UtcStamp());
    fs::path target = base;
    std::error_code ec;
    // exists() follows links and reports a dangling one as absent, hence the second test; rename
    // would replace whatever holds the name.
    for (int n = 2; fs::exists(target, ec) || fs::is_symlink(target, ec); ++n)
        target = WithSuffix(base, "-" + std::to_string(n));
    if (::rename(file.c_str(), target.c_str()) != 0) {
        SetError(error, DescribeFileError(file, "cannot move aside", errno));
        return std::nullopt;
    }
    // The new name reaches the disk only with its directory, so that is flushed too.
    FlushDirectoryOf(target);
    return target;
}

std::optional<std::vector<std::uint8_t>> SaveFile::ReadChecked(const fs::path& file, Problem& problem,
                                                               bool& missing) const {
    problem = Problem{file, {}, std::nullopt};
    std::string error;
    std::optional<std::string> text = ReadWholeFile(file, &error, &missing, kMaxBytes);
    if (!text) {
        problem.reason = missing ? std::string() : error;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text->begin(), text->end());
    try {
        // Without a reader any bytes that could be read are accepted.
        if (reader_)
            reader_(bytes);
    } catch (const std::exception& e) {
        problem.reason = e.what();
        return std::nullopt;
    }
    return bytes;
}

SaveFile::LoadResult SaveFile::Load() {
    LoadResult result;
    // A temporary file left by a write that never finished holds no promise: the file beside it does.
    ::unlink(WithSuffix(file_, ".tmp").c_str());
    ::unlink(WithSuffix(Backup(), ".tmp").c_str());
    trusted_ = false;
    for (Source source : {Source::main, Source::backup}) {
        const fs::path file = source == Source::main ? file_ : Backup();
        Problem problem;
        bool missing = false;
        if (auto bytes = ReadChecked(file, problem, missing)) {
            result.source = source;
            result.bytes = std::move(*bytes);
            // After a load from the backup this stays false, so the next Write checks the main
            // file before it may replace the good backup.
            trusted_ = source == Source::main;
            return result;
        }
        // A file that is not there is no problem to report; on a first start both are missing and
        // the result is Source::none.
        if (missing)
            continue;
        std::string error;
        problem.keptAs = MoveAside(file, &error);
        if (!problem.keptAs)
            Log::Error("SaveFile: " + error + "; the unreadable file stays where it is");
        result.problems.push_back(std::move(problem));
    }
    return result;
}

bool SaveFile::KeepCurrentAsBackup(std::string* error) {
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return true;
    if (!trusted_) {
        // A file this process neither read nor wrote: keep it as the backup only when it is a save.
        Problem problem;
        bool missing = false;
        if (!ReadChecked(file_, problem, missing)) {
            if (missing)
                return true;
            // Renaming the new file over it would delete it.
            auto kept = MoveAside(file_, error);
            if (kept)
                Log::Error("SaveFile: " + file_.string() + " cannot be read (" + problem.reason +
                           "); kept as " + kept->filename().string());
            // False stops Write before its rename, which would otherwise destroy the unreadable
            // file.
            return kept.has_value();
        }
    }
    // A second name for the current file, then renamed over the backup: the backup is never missing
    // or half written, and nothing is copied.
    const fs::path backup = Backup();
    const fs::path link = WithSuffix(backup, ".tmp");
    ::unlink(link.c_str());
    // link() fails when the name exists, so a leftover was removed just above. The current file
    // keeps its own name throughout.
    if (::link(file_.c_str(), link.c_str()) == 0) {
        if (::rename(link.c_str(), backup.c_str()) == 0)
            return true;
        Log::Warning(DescribeFileError(backup, "cannot replace the backup", errno));
        ::unlink(link.c_str());
        // Still true: the old backup stands, and a backup that could not be renewed does not hold
        // up the new save.
        return true;
    }
    // File systems without hard links: a copy, written the same careful way.
    std::string copyError;
    auto text = ReadWholeFile(file_, &copyError, nullptr, kMaxBytes);
    if (!text || !WriteFileAtomically(backup, *text, &copyError))
        Log::Warning("SaveFile: the backup was not renewed: " + copyError);
    return true;
}

bool SaveFile::Write(std::span<const std::uint8_t> bytes, std::string* error) {
    // Beside the target, hence on the same file system, where rename swaps the file in one step.
    const fs::path temp = WithSuffix(file_, ".tmp");
    if (!WriteFileDurably(temp, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          error))
        return false;
    // Comes after the new bytes are on disk, so a full disk, for example, fails above with file
    // and backup untouched.
    if (!KeepCurrentAsBackup(error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        SetError(error, DescribeFileError(file_, "cannot replace", errno));
        ::unlink(temp.c_str());
        return false;
    }
    FlushDirectoryOf(file_);
    trusted_ = true;
    return true;
}

bool SaveFile::Remove(std::string* error) {
    bool ok = true;
    for (const fs::path& file : {file_, Backup()}) {
        // A file already absent counts as deleted. After a failure the loop goes on to the backup,
        // and if both fail the error tells of the backup.
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
            SetError(error, DescribeFileError(file, "cannot delete", errno));
            ok = false;
        }
    }
    FlushDirectoryOf(file_);
    trusted_ = false;
    return ok;
}

} // namespace rh
