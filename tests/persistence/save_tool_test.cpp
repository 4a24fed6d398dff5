// The save inspector, run as built.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../TestTempDir.h"
#include "VectorFiles.h"
#include "persistence/SavingDataCodec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the command did not exit normally, so it cannot be mistaken for the
// 0, 1 or 2 the tests look for.
struct ToolResult {
    int exitCode = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty text, so a lost output shows up as a failed
// search and not as an exception.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override { exe_ = RH_SAVE_TOOL_EXE; }
    // Runs the tool through the shell with both streams sent to files, then reads them back. The
    // executable and output paths are quoted here, but args goes in as it stands, so callers put
    // single quotes round their own paths. Each call overwrites out.txt and err.txt; the result
    // holds copies and outlives the next call.
    ToolResult Run(const std::string& args) {
        const std::string cmd = "'" + exe_ + "' " + args + " > '" + (dir_ / "out.txt").string() + "' 2> '" +
                                (dir_ / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        ToolResult r;
        // std::system gives a wait status, not the exit code; WEXITSTATUS means something only
        // after WIFEXITED has said yes.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadText(dir_ / "out.txt");
        r.err = ReadText(dir_ / "err.txt");
        return r;
    }
    // Saves a small camp whose values the dump test looks up again: one item "bench-1" and
    // tutorial step 9. The path comes back unquoted, and a second call replaces the file.
    std::string WriteCamp() {
        SavingData camp;
        auto item = std::make_shared<CraftItemData>();
        item->level = 4;
        item->id = "bench-1";
        camp.craftItemsList.push_back(item);
        camp.tutorialStep = 9;
        camp.backpackCollectedResources.insert(ResourceType::food, 2.5f);
        const auto bytes = EncodeSavingData(camp);
        const fs::path p = dir_ / "SavedData";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the file.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    static std::string Vector(const std::string& name) { return (test::VectorDir() / name).string(); }

    std::string exe_;
    test::TestTempDir dir_{"save-tool"};
};

// Dumped objects form a flat list and point at each other by id, so a test follows a "$ref" by
// calling this again. An unknown id gives a JSON null, in which no expected member value is found.
nlohmann::json FindObject(const nlohmann::json& dump, int id) {
    for (const auto& o : dump["objects"])
        if (o["id"] == id)
            return o;
    return nullptr;
}

TEST_F(SaveTool, DumpShowsAPeerStreamAsAGraph) {
    const ToolResult r = Run("dump '" + Vector("mono_dictionary_myenum_float.bin") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["header"]["version"], "1.0");
    EXPECT_EQ(dump["root"], nlohmann::json({{"$ref", 1}}));
    const auto dict = FindObject(dump, 1);
    EXPECT_EQ(dict["members"]["Version"], 2);
    EXPECT_EQ(dict["members"]["HashSize"], 3);
    EXPECT_EQ(dict["members"]["Comparer"], nlohmann::json({{"$ref", 2}}));
    const auto pair = FindObject(dump, -4);
    EXPECT_EQ(pair["members"]["value"], 2.5);
    // The enum key is an object of its own: the pair holds only a reference, and the number 5 sits
    // in that object's value__ member.
    EXPECT_EQ(FindObject(dump, pair["members"]["key"]["$ref"].get<int>())["members"]["value__"], 5);
    EXPECT_EQ(dump["libraries"][0]["id"], 5);
}

TEST_F(SaveTool, DumpShowsOurCampWithTextsDatesAndLists) {
    const ToolResult r = Run("dump '" + WriteCamp() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dump = nlohmann::json::parse(r.out);
    const auto root = FindObject(dump, 1);
    EXPECT_EQ(root["class"], "SavingData");
    EXPECT_EQ(root["members"]["tutorialStep"], 9);
    EXPECT_EQ(root["members"]["lastDateRateUsShown"]["kind"], "Unspecified");
    EXPECT_EQ(root["members"]["lastDateRateUsShown"]["iso"], "0001-01-01T00:00:00.000");
    // Three references lead to the item: root to list, list to its _items array, array element 0
    // to the record.
    const auto list = FindObject(dump, root["members"]["craftItemsList"]["$ref"].get<int>());
    EXPECT_EQ(list["members"]["_size"], 1);
    const auto items = FindObject(dump, list["members"]["_items"]["$ref"].get<int>());
    // The array is longer than the list: _size is 1 while the array has 4 slots, and slot 1 is
    // already an unused null.
    EXPECT_EQ(items["lengths"], nlohmann::json::array({4}));
    EXPECT_EQ(items["elements"][1], nullptr);
    const auto item = FindObject(dump, items["elements"][0]["$ref"].get<int>());
    EXPECT_EQ(item["members"]["id"], "bench-1");
}

TEST_F(SaveTool, CheckAcceptsOurCampAndNamesWhatIsWrongOtherwise) {
    const ToolResult ok = Run("check '" + WriteCamp() + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out, "ok\n");

    const std::string dangling = Vector("negative/bad_dangling_reference.bin");
    const ToolResult bad = Run("check '" + dangling + "'");
    EXPECT_NE(bad.exitCode, 0);
    // The message must give the path, the place in the file and the missing id, so a damaged save
    // can be examined by hand.
    EXPECT_NE(bad.err.find(dangling + ": offset 292: reference to object 99"), std::string::npos) << bad.err;

    // This file gets as far as its root record, whose class is then refused by name.
    const ToolResult foreign = Run("check '" + Vector("handmade_record.bin") + "'");
    EXPECT_NE(foreign.exitCode, 0);
    EXPECT_NE(foreign.err.find("class 'PeerSamples.MyRecord' where 'SavingData' is expected"),
              std::string::npos)
        << foreign.err;
}

TEST_F(SaveTool, BenchReportsAMedianOfReadAndWrite) {
    const ToolResult r = Run("bench '" + WriteCamp() + "' 5");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("median read+write: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(5 rounds"), std::string::npos) << r.out;
}

TEST_F(SaveTool, AMissingFileOrABadCommandIsAClearError) {
    const std::string missing = (dir_ / "no-such-save").string();
    for (const char* command : {"dump", "check", "bench"}) {
        SCOPED_TRACE(command);
        const ToolResult r = Run(std::string(command) + " '" + missing + "'");
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(missing + ": cannot open"), std::string::npos) << r.err;
    }
    EXPECT_NE(Run("frobnicate x").exitCode, 0);
    // In turn: no number, just below the range, the largest 64-bit signed value, one too long for
    // 64 bits, and one above the upper limit.
    for (const char* n : {"zero", "0", "9223372036854775807", "99999999999999999999", "1000001"}) {
        SCOPED_TRACE(n);
        const ToolResult r = Run("bench '" + WriteCamp() + "' " + n);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("N must be a whole number from 1 to 1000000"), std::string::npos) << r.err;
    }
}

// A folder, a device or a pipe is no save: every command says so at once instead of aborting, reading
// for ever or waiting for a writer.
TEST_F(SaveTool, OnlyARegularFileIsRead) {
    const fs::path fifo = dir_ / "pipe";
    // Nobody opens the pipe for writing, so a plain blocking open in the tool would hang this
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{dir_.path().string(), "a directory"}, Case{"/dev/zero", "a device"},
                          Case{fifo.string(), "a pipe"}})
        for (const char* command : {"dump", "check", "bench"}) {
            SCOPED_TRACE(c.path + " " + command);
            const ToolResult r = Run(std::string(command) + " '" + c.path + "'");
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_NE(r.err.find(c.path + ": not a regular file (" + c.reason + ")"), std::string::npos)
                << r.err;
        }
}

TEST_F(SaveTool, BytesOfTheFileInAMessageAreEscaped) {
    auto bytes = EncodeSavingData(SavingData{});
    const std::string name = "SavingData";
    // The name is changed in place and keeps its ten bytes, so the length stored before it still
    // fits and only the text is wrong.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    at[2] = 0xFF; // "Sa\xff\x1bngData": no UTF-8
    at[3] = 0x1B; // and a terminal's escape
    const fs::path p = dir_ / "SavedData";
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const ToolResult r = Run("check '" + p.string() + "'");
    // Unreadable contents give 1 here, whereas a bad count or a path that is no regular file gives
    // 2.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("class 'Sa\\xff\\x1bngData' where 'SavingData' is expected"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\xFF'), std::string::npos) << "no raw byte reaches the terminal";
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << "no raw byte reaches the terminal";
}

} // namespace
} // namespace rh
