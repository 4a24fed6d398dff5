/*
 * Pins down a typed key-value store in memory and on disk. The file tests look at raw bytes as
 * well as values: one store writes, and a second one opened on the same path shows what really
 * reached the disk. They fix the line format key=type:value and the failure rules: a missing file
 * is an empty store, damaged lines are logged and dropped, and a file that cannot be read is left
 * alone. A log capture has to exist before the store is opened wherever loading errors are
 * counted.
 */
#include "../TestTempDir.h"
#include "platform/io/Log.h"
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

namespace rh {
namespace {

namespace fs = std::filesystem;

class PreferencesFile : public testing::Test {
protected:
    // Binary mode keeps \r\n as written on all platforms. The temporary stream closes at the end
    // of the statement, so the bytes are in the file before a store opens it.
    void WriteRaw(std::string_view text) { std::ofstream(file_, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string rather than failing here.
    std::string ReadRaw(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Declared before file_, whose initializer uses it; members are initialized in declaration
    // order.
    test::TestTempDir dir_{"prefs"};
    const fs::path file_ = dir_ / "preferences.txt";
};

TEST(MemoryPreferences, EachKeyHoldsOneTypedValue) {
    MemoryPreferences prefs;
    EXPECT_EQ(prefs.GetInt("sceneIndex", 4), 4);
    // Asking with a default must not store that default.
    EXPECT_FALSE(prefs.HasKey("sceneIndex"));
    prefs.SetInt("sceneIndex", 2);
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("language", "de");
    EXPECT_EQ(prefs.GetInt("sceneIndex"), 2);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("language"), "de");

    // Read as another type: the default. Set as another type: replaced.
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetString("sceneIndex", "none"), "none");
    // The string takes the place of the int rather than sitting beside it, so the int read below
    // falls back to its default.
    prefs.SetString("sceneIndex", "three");
    EXPECT_EQ(prefs.GetInt("sceneIndex", -1), -1);
    EXPECT_EQ(prefs.GetString("sceneIndex"), "three");

    prefs.DeleteKey("volume");
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_TRUE(prefs.HasKey("language"));
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_TRUE(prefs.Save());
}

TEST_F(PreferencesFile, MissingFileIsAnEmptyStoreAndIsNotCreatedByReading) {
    // Installed before the store opens, so a complaint about the missing file would be counted.
    Log::Capture log;
    FilePreferences prefs(file_);
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_EQ(prefs.GetInt("sceneIndex", 7), 7);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(PreferencesFile, EveryChangeIsOnDiskAtOnce) {
    {
        // Save is not called in this scope; the setters and DeleteKey have to write by themselves.
        FilePreferences prefs(file_);
        prefs.SetInt("sceneIndex", 3);
        prefs.SetString("gone", "soon");
        prefs.DeleteKey("gone");
    }
    EXPECT_EQ(ReadRaw(file_), "sceneIndex=int:3\n");
    // No temporary file may stay behind next to the finished one.
    EXPECT_FALSE(fs::exists(dir_ / "preferences.txt.tmp"));
    FilePreferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("sceneIndex"), 3);
    EXPECT_FALSE(reopened.HasKey("gone"));
    reopened.DeleteAll();
    // reopened is still alive here, so a second store finding nothing shows that DeleteAll was
    // written without waiting for the first to close.
    EXPECT_TRUE(FilePreferences(file_).Values().empty());
}

TEST_F(PreferencesFile, AwkwardKeysAndValuesRoundTrip) {
    // The texts contain the format's own marks: = after the key, : after the type, a newline at
    // the end of a record, a backslash before an escape. Each text serves as key and as value,
    // since both sides need escaping.
    const std::string texts[] = {"plain",       "a=b",        "two\nlines",  "crlf\r\n",
                                 "back\\slash", "trailing\\", "\\n literal", "",
                                 ":colon:",     "=int:5",     "tab\there",   "Привет, 世界"};
    PreferenceMap expected;
    {
        FilePreferences prefs(file_);
        int i = 0;
        for (const auto& text : texts) {
            prefs.SetString(text, text + "=string:" + text);
            expected[text] = text + "=string:" + text;
            prefs.SetInt("int " + text, i);
            expected["int " + text] = i++;
        }
        // Values that too few printed digits or a narrow parser would change; a float needs up to
        // nine significant digits to come back exactly.
        const float floats[] = {0.1f,
                                -0.0f,
                                1e-38f,
                                FLT_MAX,
                                -FLT_MIN,
                                std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::denorm_min()};
        for (float f : floats) {
            // The 12 texts have left 24 entries and each float adds one, so the keys run from
            // "float 24" and -0.0 gets "float 25".
            const std::string key = "float " + std::to_string(expected.size());
            prefs.SetFloat(key, f);
            expected[key] = f;
        }
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        expected["min"] = INT_MIN;
        expected["max"] = INT_MAX;
    }
    Log::Capture log;
    FilePreferences reopened(file_);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    EXPECT_EQ(reopened.Values(), expected);
    // -0.0 equals 0.0, so the map comparison cannot notice a lost sign. The index 2 × 12 + 1 = 25
    // finds that entry.
    EXPECT_TRUE(std::signbit(reopened.GetFloat("float " + std::to_string(2 * std::size(texts) + 1))));
}

TEST_F(PreferencesFile, DamagedLinesAreSkippedAndTheRestKept) {
    const std::string original = "sceneIndex=int:2\r\n"
                                 "no separator here\n"
                                 "kind=weird:1\n"
                                 "count=int:12x\n"
                                 "huge=int:99999999999\n"
                                 "volume=float:loud\n"
                                 "name=string:bad\\q escape\n"
                                 "bad\\qkey=int:1\n"
                                 "\n"
                                 "language=string:fr\n";
    WriteRaw(original);
    Log::Capture log;
    FilePreferences prefs(file_);
    EXPECT_EQ(log.ErrorCount(), 7) << log.Text();
    // Each message names the file and a line number counted from 1, blank lines included.
    for (int line : {2, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(log.Contains(file_.string() + ":" + std::to_string(line) + ":")) << line;
    EXPECT_EQ(prefs.Values(), (PreferenceMap{{"sceneIndex", 2}, {"language", std::string("fr")}}));

    // The damaged file stays readable beside the rewritten one.
    prefs.SetInt("sceneIndex", 3);
    EXPECT_EQ(ReadRaw(dir_ / "preferences.txt.bad"), original);
    // The rewrite carries over the good values that were not changed.
    EXPECT_EQ(FilePreferences(file_).GetString("language"), "fr");
}

TEST_F(PreferencesFile, FileThatCannotBeReadIsNeverOverwritten) {
    // The inner folder keeps the directory non-empty, so a simple remove would fail on it, and its
    // survival can be checked at the end.
    fs::create_directories(file_ / "keep"); // something unreadable as a file where the file should be
    Log::Capture log;
    FilePreferences prefs(file_);
    // Counted before SetInt, so this is the loading error alone.
    EXPECT_EQ(log.ErrorCount(), 1);
    prefs.SetInt("sceneIndex", 1);
    // The store goes on working in memory although nothing can be saved.
    EXPECT_EQ(prefs.GetInt("sceneIndex"), 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(fs::is_directory(file_ / "keep"));
}

TEST_F(PreferencesFile, SaveReportsAFailedWrite) {
    // The parent folder does not exist: opening looks like a first start, but a write has nowhere
    // to go and must not be reported as done.
    FilePreferences prefs(dir_ / "missing" / "preferences.txt");
    Log::Capture log;
    prefs.SetInt("sceneIndex", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("missing"));
    EXPECT_EQ(prefs.GetInt("sceneIndex"), 1);
}

} // namespace
} // namespace rh
