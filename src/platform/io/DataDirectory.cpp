/*
 * Finds and creates the folder for the player's files, and reads and writes whole files with
 * errors returned as text. An atomic write goes through the durable write to a temporary file,
 * then a rename, then a flush of the directory; that order is what makes the result survive a
 * crash. Descriptors are held by a small owner class, so early returns close them. The system's
 * error number is passed on as a value, before later calls can change it.
 */
#include "platform/io/DataDirectory.h"

#include "platform/io/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rh {

namespace fs = std::filesystem;

namespace {

constexpr const char* appFolder = "railhaven";

// Unset, empty and relative values are treated alike, as absent, so a caller falls through to its
// next choice.
std::optional<fs::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> HomeDirectory() {
    if (auto home = AbsoluteEnv("HOME"))
        return home;
    // getpwuid returns storage that later calls may overwrite; building a path copies the text at
    // once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return fs::path(entry->pw_dir);
    return std::nullopt;
}

void SetError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// Owns one descriptor and closes it on scope exit. Copying is forbidden because two owners would
// close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closing can report a failed write-back; the caller needs to hear about it.
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when closing failed, so the destructor does not close a number that may by
        // then belong to another file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

} // namespace

DataDirResult ResolveDataDirectory(std::optional<fs::path> override) {
    fs::path dir;
    // A given folder is used as it is, without appFolder added. An empty one is an error rather
    // than a reason to try the environment.
    if (override) {
        if (override->empty())
            return {{}, "the data directory given is empty"};
        std::error_code ec;
        // A relative path is resolved against the working directory now, so a later change of
        // directory cannot move the data.
        dir = fs::absolute(*override, ec);
        if (ec)
            return {{}, override->string() + ": " + ec.message()};
    } else if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) {
        dir = *xdg / appFolder;
    } else if (auto home = HomeDirectory()) {
        dir = *home / ".local" / "share" / appFolder;
    } else {
        return {{}, "no data directory: neither XDG_DATA_HOME nor HOME is set, and the account has no home"};
    }
    // Works on the text alone: /home/a/../b becomes /home/b without looking at the disk.
    dir = dir.lexically_normal();

    std::error_code ec;
    const bool created = fs::create_directories(dir, ec);
    if (ec)
        return {{}, dir.string() + ": cannot create the data directory: " + ec.message()};
    if (!fs::is_directory(dir, ec))
        return {{}, dir.string() + ": exists and is not a directory"};
    // A folder that was already there keeps the permissions its owner chose.
    if (created)
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec); // best effort
    return {dir, {}};
}

std::string DescribeFileError(const fs::path& path, std::string_view what, int err) {
    std::string message = path.string();
    message.append(": ").append(what).append(": ").append(std::strerror(err));
    return message;
}

bool WriteFileDurably(const fs::path& file, std::string_view bytes, std::string* error) {
    // The caller's errno is copied into err before unlink runs, so the message names the first
    // failure and not one from the clean-up.
    auto fail = [&](std::string_view what, int err) {
        SetError(error, DescribeFileError(file, what, err));
        ::unlink(file.c_str());
        return false;
    };
    // O_TRUNC drops the old content as soon as the file opens, which is why replacing a file goes
    // through a temporary one. If opening fails nothing is unlinked, as this call has written
    // nothing.
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        SetError(error, DescribeFileError(file, "cannot create", errno));
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd.Get(), data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno);
        }
        // A write may take only part of the data: if 4 of 10 bytes go out, the next round starts
        // at byte 4 with 6 left.
        data += written;
        left -= static_cast<size_t>(written);
    }
    // A successful write may have reached only the system's cache; fsync waits for the disk.
    if (::fsync(fd.Get()) != 0)
        return fail("cannot flush", errno);
    if (fd.Close() != 0)
        return fail("cannot close", errno);
    return true;
}

void FlushDirectoryOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    // A bare name such as save.dat has no parent path, and its directory is the working one.
    if (dir.empty())
        dir = ".";
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL means this file system does not support flushing a directory, so it is not worth a
    // warning.
    if (dirFd.Get() < 0 || (::fsync(dirFd.Get()) != 0 && errno != EINVAL))
        Log::Warning(
            DescribeFileError(dir, "cannot flush the directory of " + file.filename().string(), errno));
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    fs::path temp = file;
    // Appended to the full name, so save.dat gives save.dat.tmp. Staying in the same directory
    // keeps both names on one file system, which rename needs.
    temp += ".tmp";
    if (!WriteFileDurably(temp, bytes, error))
        return false;
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        SetError(error, DescribeFileError(file, "cannot replace", errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The new content is in place already; a directory that will not flush is only worth a warning.
    FlushDirectoryOf(file);
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error, bool* missing,
                                         std::uint64_t maxBytes) {
    if (missing)
        *missing = false;
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        const int err = errno;
        // ENOENT also covers a missing parent folder or a link whose target is gone.
        if (missing)
            *missing = err == ENOENT;
        SetError(error, DescribeFileError(file, "cannot open", err));
        return std::nullopt;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks apply to the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        SetError(error, DescribeFileError(file, "cannot read", errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        SetError(error, file.string() + ": not a regular file (" +
                            (S_ISDIR(info.st_mode)                            ? "a directory"
                             : S_ISFIFO(info.st_mode)                         ? "a pipe"
                             : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                              : "a special file") +
                            ")");
        return std::nullopt;
    }
    auto tooLarge = [&] {
        SetError(error, file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    // Refuses early by the reported size; the loop below checks again because the file can grow.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return tooLarge();
    std::string content;
    // The size is only a hint for memory. Reading goes on until read returns 0, so a file that
    // shrank or grew gives what is really there.
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, DescribeFileError(file, "cannot read", errno));
            return std::nullopt;
        }
        if (got == 0)
            break;
        // content never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100 and
        // 90 bytes held, a block of 11 is refused and one of 10 is kept.
        if (static_cast<std::uint64_t>(got) > maxBytes - content.size())
            return tooLarge();
        content.append(buffer, static_cast<size_t>(got));
    }
    return content;
}

} // namespace rh
