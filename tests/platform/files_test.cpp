/*
 * Runs the choice of the data directory, the atomic file writer and the whole-file reader against
 * the real file system. Each test works inside its own TestTempDir. The directory tests steer the
 * result through an override path or through environment variables that ScopedEnv changes and
 * restores. The file tests check the bytes on disk as well as the return values, the error text
 * and the absence of a leftover temporary file.
 */
#include "../TestTempDir.h"
#include "platform/io/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

using test::TestTempDir;

// Sets (or, with nullopt, clears) an environment variable and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the variable changes, since setenv and
        // unsetenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the same variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set before, and the destructor then unsets it instead of
    // leaving an empty value behind.
    std::optional<std::string> old_;
};

// Reads through a plain stream, so the writer tests do not depend on ReadWholeFile. Binary mode
// keeps the bytes as they are; a file that cannot be opened also yields an empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct DirCase {
    const char* name;
    std::optional<std::string> xdg; // relative to the temp dir when it does not start with '/'
    // True joins xdg to the temp directory before it is exported; false exports the text exactly
    // as given.
    bool xdgAbsolute;
    bool withOverride;
    const char* expected; // relative to the temp dir
};

TEST(DataDirectory, PicksOverrideThenXdgThenHome) {
    const DirCase cases[] = {
        {"override wins", "xdg", true, true, "custom/dir"},
        {"absolute XDG_DATA_HOME", "xdg", true, false, "xdg/railhaven"},
        {"relative XDG_DATA_HOME is ignored", "xdg", false, false, "home/.local/share/railhaven"},
        {"empty XDG_DATA_HOME is ignored", "", false, false, "home/.local/share/railhaven"},
        {"no XDG_DATA_HOME", std::nullopt, false, false, "home/.local/share/railhaven"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per row, so a folder created for one case cannot satisfy the next.
        TestTempDir temp{"files"};
        std::optional<std::string> xdg = c.xdg;
        if (xdg && c.xdgAbsolute)
            xdg = (temp.path() / *xdg).string();
        // Both guards end with the loop body, which puts the environment back before the next row
        // runs.
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        ScopedEnv homeEnv("HOME", (temp.path() / "home").string());
        std::optional<fs::path> override;
        if (c.withOverride)
            override = temp.path() / "custom" / "dir";

        const DataDirResult result = ResolveDataDirectory(override);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.path, temp.path() / c.expected);
        EXPECT_TRUE(fs::is_directory(result.path));
    }
}

TEST(DataDirectory, CreatedDirectoryIsPrivate) {
    TestTempDir temp{"files"};
    const DataDirResult result = ResolveDataDirectory(temp.path() / "fresh");
    ASSERT_TRUE(result.Ok()) << result.error;
    // The mask drops set-id and sticky bits, so 02700 would count as 0700; any group or other
    // permission still fails the comparison.
    EXPECT_EQ(fs::status(result.path).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(DataDirectory, RelativeOverrideBecomesAbsolute) {
    TestTempDir temp{"files"};
    const fs::path cwd = fs::current_path();
    // A relative override depends on the working directory, which belongs to the whole process. It
    // is put back before the first ASSERT, because a failing ASSERT leaves the test at once.
    fs::current_path(temp.path());
    const DataDirResult result = ResolveDataDirectory(fs::path("rel"));
    fs::current_path(cwd);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.path.is_absolute());
    EXPECT_TRUE(fs::is_directory(temp.path() / "rel"));
}

TEST(DataDirectory, ReportsADirectoryThatCannotBeMade) {
    TestTempDir temp{"files"};
    std::ofstream(temp.path() / "plain") << "not a folder";
    // Three ways to fail: the path is a regular file, its parent is a regular file, or it is
    // empty.
    for (const fs::path& bad : {temp.path() / "plain", temp.path() / "plain" / "below", fs::path()}) {
        SCOPED_TRACE(bad.string());
        const DataDirResult result = ResolveDataDirectory(bad);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.path.empty());
        // Searching for an empty string succeeds at position 0, so the check would prove nothing
        // for the empty path.
        if (!bad.empty()) {
            EXPECT_NE(result.error.find(bad.string()), std::string::npos) << result.error;
        }
    }
}

TEST(AtomicFile, WritesAndReplacesContentLeavingNoTemporary) {
    TestTempDir temp{"files"};
    const fs::path file = temp.path() / "SavedData";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "first version", &error)) << error;
    EXPECT_EQ(Slurp(file), "first version");
    // The new text is shorter than the old one, so an overwrite in place without truncation would
    // leave a visible tail.
    ASSERT_TRUE(WriteFileAtomically(file, "second", &error)) << error;
    EXPECT_EQ(Slurp(file), "second");
    ASSERT_TRUE(WriteFileAtomically(file, "", &error)) << error;
    EXPECT_EQ(Slurp(file), "");
    EXPECT_FALSE(fs::exists(temp.path() / "SavedData.tmp"));
}

TEST(AtomicFile, BinaryBytesRoundTrip) {
    TestTempDir temp{"files"};
    const fs::path file = temp.path() / "blob";
    std::string bytes;
    // 31 is odd, so the values run through all 256 bytes, including zero and line breaks: i = 8
    // gives 248, i = 9 gives 279 % 256 = 23.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i * 31 % 256));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, bytes, &error)) << error;
    const auto read = ReadWholeFile(file, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, bytes);
}

TEST(AtomicFile, FailedReplaceKeepsTheOldEntryAndCleansUp) {
    TestTempDir temp{"files"};
    // A non-empty directory where the file should go: the rename over it must fail.
    const fs::path target = temp.path() / "taken";
    fs::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "data", &error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    // The failed write must leave the existing directory and its content in place.
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_FALSE(fs::exists(temp.path() / "taken.tmp"));
}

TEST(AtomicFile, FailsIntoAMissingDirectory) {
    TestTempDir temp{"files"};
    const fs::path file = temp.path() / "no" / "such" / "file";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(file, "data", &error));
    EXPECT_NE(error.find("no/such"), std::string::npos) << error;
    EXPECT_FALSE(WriteFileAtomically(file, "data", nullptr)); // no error sink is fine too
}

TEST(ReadWholeFile, TellsMissingFromUnreadable) {
    TestTempDir temp{"files"};
    std::string error;
    bool missing = false;
    EXPECT_FALSE(ReadWholeFile(temp.path() / "absent", &error, &missing).has_value());
    EXPECT_TRUE(missing);
    EXPECT_NE(error.find("absent"), std::string::npos) << error;

    // Emptied so that the last check sees only what the second call reports.
    error.clear();
    EXPECT_FALSE(ReadWholeFile(temp.path(), &error, &missing).has_value()); // a directory
    // The flag is still true from the first call, so the reader has to reset it and not merely
    // leave it alone.
    EXPECT_FALSE(missing);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace rh
