// The runner's save commands on the shipped first level: save, focus-lost and quit write the file the way
// the game's events do, and the next launch and the load command restart from it.
#include "../TestTempDir.h"
#include "app/runner/Runner.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

// Runs the headless program as a separate process, with a script as input and captured text as
// output. The data folder belongs to one test and survives between its Run calls, so a second Run
// acts as the next launch and finds what the first one wrote.
class PersistenceCommands : public ::testing::Test {
protected:
    void SetUp() override {
        const char* exe = std::getenv("RH_HEADLESS_EXE");
        // Skipping in SetUp also keeps the test body from running, so no test has to check exe_
        // again.
        if (!exe || !*exe)
            GTEST_SKIP() << "RH_HEADLESS_EXE is not set (run through CTest)";
        exe_ = exe;
        fs::create_directories(dir_ / "data");
    }
    struct Result {
        // Stays -1 when the program did not exit by itself, for instance when a signal ended it,
        // so a crash cannot pass for exit code 0.
        int exitCode = -1;
        std::string out, err;
    };
    // Blocks until the program ends and then collects both output files. Paths built here are put
    // in single quotes for the shell, but options goes in as it stands, so a caller has to quote
    // paths inside it. Script and output files are overwritten by the next Run; only the data
    // folder carries over.
    Result Run(const std::string& script, const std::string& options = "") {
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = "'" + exe_ + "' " + options + " --data-dir '" + (dir_ / "data").string() +
                                "' --script '" + (dir_ / "script.txt").string() + "' > '" +
                                (dir_ / "out.txt").string() + "' 2> '" + (dir_ / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status rather than the exit code, so it has to be unpacked
        // first.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir_ / "out.txt");
        r.err = Slurp(dir_ / "err.txt");
        return r;
    }
    // A file that is missing or cannot be opened gives an empty string, not an error.
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The JSON lines of the output.
    static std::vector<nlohmann::json> Statuses(const std::string& out) {
        // Every line that starts with a brace must be a complete JSON document, or parse throws.
        // This suits the one-line statuses but not the output of dump, which spreads one document
        // over several lines.
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] == '{')
                lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    fs::path Data(const std::string& name) const { return dir_ / "data" / name; }

    std::string exe_;
    test::TestTempDir dir_{"persist"};
};

TEST_F(PersistenceCommands, SaveFocusAndQuitWriteAndTheNextLaunchLoads) {
    // Two writes are needed to see a backup: save creates SavedData, and focus-lost writes again,
    // which turns the first file into SavedData.bak.
    Result first = Run("save-status\nsave\nfocus-lost\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto fresh = Statuses(first.out);
    ASSERT_EQ(fresh.size(), 1u) << first.out;
    EXPECT_EQ(fresh[0]["loadedFrom"], "none");
    EXPECT_NE(first.out.find("saved " + Data("SavedData").string()), std::string::npos) << first.out;
    EXPECT_TRUE(fs::exists(Data("SavedData")));
    EXPECT_TRUE(fs::exists(Data("SavedData.bak"))) << "focus-lost wrote a second save";

    // Two status lines are expected from this script, one for save-status and one for load.
    Result second = Run("save-status\nadvance 6\nload\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto loaded = Statuses(second.out);
    ASSERT_EQ(loaded.size(), 2u) << second.out;
    EXPECT_EQ(loaded[0]["loadedFrom"], "main");
    EXPECT_TRUE(loaded[0]["loadProblem"].is_null());
    EXPECT_EQ(loaded[1]["loadedFrom"], "main") << "load starts the scene again from the file";
    EXPECT_NE(loaded[0]["digest"], "");
}

TEST_F(PersistenceCommands, QuittingSavesAsTheGamesWindowDoes) {
    ASSERT_EQ(Run("advance 1\nquit\n").exitCode, 0);
    EXPECT_TRUE(fs::exists(Data("SavedData"))) << "the first quit after a launch writes";
    ASSERT_EQ(Run("advance 1\n").exitCode, 0);
    // The first run left one save and no backup. Any write in the second run would have turned
    // that save into SavedData.bak, so its absence shows that nothing was written.
    EXPECT_FALSE(fs::exists(Data("SavedData.bak"))) << "a run that ends without quitting writes nothing";
}

TEST_F(PersistenceCommands, ABrokenSaveIsReportedAndTheBackupTaken) {
    // Leaves both a save and a backup behind, so that breaking the save still leaves something to
    // load.
    ASSERT_EQ(Run("save\nfocus-lost\nquit\n").exitCode, 0);
    std::ofstream(Data("SavedData"), std::ios::trunc) << "not a save";
    Result r = Run("save-status\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto status = Statuses(r.out);
    ASSERT_EQ(status.size(), 1u) << r.out;
    EXPECT_EQ(status[0]["loadedFrom"], "backup");
    ASSERT_TRUE(status[0]["loadProblem"].is_string());
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    std::string keptAs;
    // The name ends in a part that depends on when the file was moved, so it is found by its
    // prefix; rfind with position 0 tests only the start of the name.
    for (auto& e : fs::directory_iterator(dir_ / "data"))
        if (e.path().filename().string().rfind("SavedData.unreadable-", 0) == 0)
            keptAs = e.path().filename().string();
    EXPECT_FALSE(keptAs.empty());
}

// The player is told on screen, through the hub's pop-up, in their language; headless the pop-up is in
// the widget tree and its text in the log.
TEST_F(PersistenceCommands, TheHubTellsThePlayerWhereTheCampCameFrom) {
    ASSERT_EQ(Run("save\nfocus-lost\nquit\n").exitCode, 0);
    std::ofstream(Data("SavedData"), std::ios::trunc) << "not a save";
    // The first dump takes the message while the pop-up is open. The click then closes it, and the
    // short advance lets the scene run on before the second dump looks at the folder.
    Result r = Run("dump Canvas/PopupFolder/NoticePanel/Window/Message\n"
                   "click Canvas/PopupFolder/NoticePanel/Window/OkBtn\nadvance 0.1\ndump Canvas/PopupFolder\n"
                   "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string keptAs;
    for (auto& e : fs::directory_iterator(dir_ / "data"))
        if (e.path().filename().string().rfind("SavedData.unreadable-", 0) == 0)
            keptAs = e.path().filename().string();
    ASSERT_FALSE(keptAs.empty());
    // The dumps are the output's indented JSON documents, between a line "{" and a line "}".
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(r.out);
    std::string line, doc;
    // Braces of nested objects are indented, so only the outermost ones are a whole line by
    // themselves. An opening line throws away whatever was gathered before it, such as other
    // program output, and a closing line completes one document.
    while (std::getline(lines, line)) {
        if (line == "{")
            doc.clear();
        doc += line + "\n";
        if (line == "}")
            dumps.push_back(nlohmann::json::parse(doc));
    }
    ASSERT_EQ(dumps.size(), 2u) << r.out;
    const nlohmann::json &message = dumps[0], &folder = dumps[1];
    // The text is taken from the second component by position, so another component order on the
    // Message object would break this line.
    const std::string text = message["components"][1]["text"];
    EXPECT_EQ(text, "Your latest save could not be read, so your camp was restored from the save before it. "
                    "The damaged file was kept as " +
                        keptAs + ".");
    EXPECT_NE(r.err.find("notice: " + text), std::string::npos) << r.err;
    // An empty folder may appear in the dump with an empty children list or without the key, and
    // both count as closed.
    EXPECT_TRUE(!folder.contains("children") || folder["children"].empty()) << "its button closes it";

    // Once: that run's quit saved the camp again, and the next launch has nothing to say.
    Result again = Run("dump Canvas/PopupFolder\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out.find("NoticePanel"), std::string::npos) << again.out;
}

// A level without its services (or without Main.savingManager) never restores the camp: it is refused
// before it starts, says why, and the player's save on disk stays as it was.
TEST_F(PersistenceCommands, ALevelThatCannotBePlayedIsRefusedAndWritesNothing) {
    ASSERT_EQ(Run("save\nfocus-lost\nquit\n").exitCode, 0);
    // Both files are read before the refused run, so that they can be compared in full afterwards.
    const std::string save = Slurp(Data("SavedData")), backup = Slurp(Data("SavedData.bak"));
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "scenes");
    // These three services, together with the SavingManager in the scene, are what the level does
    // have; the error expected below names just the four that are absent. Main.savingManager is
    // set here, so the missing services alone cause the refusal.
    const std::string services = R"({"name": "UI", "components": [{"type": "UI"}]},
        {"name": "ResourceManager", "components": [{"type": "ResourceManager"}]},
        {"name": "Logger", "components": [{"type": "Logger"}]})";
    std::ofstream(content / "scenes" / "Partial.json")
        << R"({"objects": [{"name": "Saver", "components": [{"type": "SavingManager"}]},)" << services
        << R"(, {"name": "Main", "components": [{"type": "Main", "savingManager": "Saver"}]}]})";
    Result r =
        Run("advance 1\nsave\nfocus-lost\nquit\n", "--content '" + content.string() + "' --scene Partial");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("error: the level \"Partial\" cannot be played: it lacks the services Tutorial, "
                         "ExpeditionTransportManager, AdsHandler, SharedObjects"),
              std::string::npos)
        << r.err;
    // The script asked for save, focus-lost and quit, each of which writes in a playable level, so
    // unchanged contents show that none of them got through.
    EXPECT_EQ(Slurp(Data("SavedData")), save);
    EXPECT_EQ(Slurp(Data("SavedData.bak")), backup);
}

TEST_F(PersistenceCommands, CommandsSayWhatIsWrong) {
    // All three lines are wrong, and each must be reported with its own line number: the first
    // error must not hide the later ones.
    Result r = Run("save now\nsave-loop x\nfocus-lost please\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(":1: save: unexpected argument \"now\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":2: save-loop: COUNT is \"x\", not a whole number"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":3: focus-lost: unexpected argument \"please\""), std::string::npos) << r.err;
}

// The window shows why instead of the camp: the runner's problem scene carries the words.
TEST(UnplayableLevel, TheProblemIsShownOnScreenInsteadOfTheCamp) {
    // Drives Runner inside the test process, so this test needs no RH_HEADLESS_EXE and is not
    // skipped without it.
    const test::TestTempDir dir{"unplayable"};
    dir.Write("content/scenes/Partial.json",
              R"({"objects": [{"name": "Saver", "components": [{"type": "SavingManager"}]},
                           {"name": "Main", "components": [{"type": "Main"}]}]})");
    RunOptions options;
    options.contentDir = dir / "content";
    options.dataDir = dir / "data";
    options.scene = "Partial";
    std::ostringstream err;
    {
        Runner runner(options);
        EXPECT_FALSE(runner.Start(err));
        // The problem must be present before it is dereferenced below. This scene lacks services
        // and also leaves savingManager unset, and one text has to mention both.
        ASSERT_TRUE(runner.sceneProblem());
        EXPECT_NE(runner.sceneProblem()->find("it lacks the services ResourceManager, UI"), std::string::npos)
            << *runner.sceneProblem();
        EXPECT_NE(runner.sceneProblem()->find("Main.savingManager is not set"), std::string::npos);
        // A failed Start only records the problem; this call builds the scene that shows it, so it
        // has to come before the search for Canvas/Problem.
        ASSERT_TRUE(runner.ShowSceneProblem());
        GameObject* shown = runner.engine().scene().FindByPath("Canvas/Problem");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetComponent<Text>()->text, *runner.sceneProblem());
        // Neither the failed start nor the problem scene may leave a save in the data folder.
        EXPECT_FALSE(fs::exists(dir / "data" / "SavedData"));
    }
}

} // namespace
} // namespace rh
