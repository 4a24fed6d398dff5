// Scenario tests: the built headless runner driven by a script against a tiny content folder.
#include "HeadlessKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace rh {
namespace {

using RunResult = test::ProcessResult;

// Run puts the scene name on the command line without quotes, so it has to be a single shell word.
// The fixture path is joined in as a string literal at compile time and stands in quotes, so it
// may hold spaces.
class RunnerScenario : public test::HeadlessTest {
protected:
    RunResult Run(const std::string& scene, const std::string& script) {
        return RunScript("--content '" RH_TEST_FIXTURES "/content' --scene " + scene, script);
    }
};

TEST_F(RunnerScenario, ScriptAdvancesDumpsAndReportsAnUnknownCommandByFileAndLine) {
    // The bad command is the third line, hence ":3:" below. It does not stop the script: quit is
    // still reached, and the dump after it must print nothing.
    RunResult r = Run("Tiny", "advance 1\ndump\nfrobnicate\nquit\ndump\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(script_.string() + ":3: unknown command \"frobnicate\" (try \"help\")\n"),
              std::string::npos)
        << r.err;

    // One dump only: nothing runs after quit.
    nlohmann::json world = nlohmann::json::parse(r.out, nullptr, false);
    // With exceptions turned off, parse returns a discarded value for bad text. Two dumps one
    // after the other are not one JSON document, so a second dump would fail here too.
    ASSERT_FALSE(world.is_discarded()) << r.out;
    EXPECT_EQ(world["scene"], "Tiny");
    EXPECT_NEAR(world["time"].get<double>(), 1.0, 1e-9);
    ASSERT_EQ(world["objects"].size(), 2u);
    const auto& camp = world["objects"][0];
    EXPECT_EQ(camp["name"], "Camp");
    EXPECT_EQ(camp["position"], nlohmann::json::array({1, 0, 2}));
    ASSERT_EQ(camp["children"].size(), 1u);
    EXPECT_EQ(camp["children"][0]["name"], "Fire");
    EXPECT_EQ(camp["children"][0]["tag"], "Warm");
    // Camp stands at (1, 0, 2). If it has no rotation or scale, Fire's own offset is (0, 1, 0),
    // and a dump of local positions would show that instead.
    EXPECT_EQ(camp["children"][0]["position"], nlohmann::json::array({1, 1, 2}))
        << "dumps show world positions";
    EXPECT_EQ(world["objects"][1]["name"], "Gate");
    EXPECT_EQ(world["objects"][1]["active"], false);
}

TEST_F(RunnerScenario, AScriptWithoutErrorsExitsWithZero) {
    // The comment and the blank line must both count as nothing to do. Without a dump, standard
    // output stays empty.
    RunResult r = Run("Tiny", "# comment only\n\nadvance 0.5\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerScenario, AMalformedSceneExitsWithOneAndNamesTheProblem) {
    // A scene that fails to load gives 1, while errors in the script give 2. The path in the
    // message is a JSON pointer: key "colour" of the first object.
    RunResult r = Run("Broken", "quit\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("scenes/Broken.json: /objects/0/colour: unknown key \"colour\""), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerScenario, CommandsFromStandardInputAreToldByLine) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // runner starts. There is no quit: the end of the input ends the run.
    std::ofstream(script_) << "advance 1\ndump Nowhere\n";
    RunResult r =
        RunWith("--content '" RH_TEST_FIXTURES "/content' --scene Tiny < '" + script_.string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    // The commands come through a redirect, so the runner knows no file name and says "stdin". The
    // whole text is compared, so one more message would fail the test.
    EXPECT_EQ(r.err, "stdin:2: no object at \"Nowhere\"\n");
}

TEST_F(RunnerScenario, AFolderGivenAsTheScriptCannotBeOpened) {
    // On Linux a folder can be opened for reading and only the read fails, so without a check of
    // its own it could pass for an empty script.
    RunResult r = RunWith("--content '" RH_TEST_FIXTURES "/content' --scene Tiny --script '" +
                          dir_.path().string() + "'");
    EXPECT_EQ(r.exitCode, 66) << r.err;
    EXPECT_NE(r.err.find("cannot open script \"" + dir_.path().string() + "\": it is a folder"),
              std::string::npos)
        << r.err;
    // A missing file gives the same code as a folder, and that code differs from the 1 of a broken
    // scene and the 2 of a bad command.
    r = RunWith("--content '" RH_TEST_FIXTURES "/content' --scene Tiny --script '" +
                (dir_ / "none").string() + "'");
    EXPECT_EQ(r.exitCode, 66) << r.err;
}

TEST_F(RunnerScenario, WindowsLineEndsAndAByteOrderMarkAreRead) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // "\xBF" would swallow the "a" of "advance".
    RunResult r = Run("Tiny", "\xEF\xBB\xBF"
                              "advance 0.5\r\ndump Camp\r\n# done\r\nquit\r\n");
    // A byte order mark left in place would make the first command unknown, and a carriage return
    // left on the second line would ask for an object called "Camp\r". Either would end with 2.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\"name\": \"Camp\""), std::string::npos) << r.out;
}

// An error that quotes what the script said shows it escaped: nothing raw reaches the terminal.
TEST_F(RunnerScenario, ErrorsShowBadBytesEscaped) {
    // Columns count bytes from 1: in "fo\xFF" the bad byte is third, and "dump " puts the escape
    // byte sixth. The third line is valid UTF-8, so it runs as a command and only its quoted name
    // is escaped, E2 80 AE being U+202E.
    RunResult r = Run("Tiny", "fo\xFF\x1B[31mo\n"
                              "dump \x1B[2J\n"
                              "dump \"Camp\xE2\x80\xAE\"\n"
                              "dump \"Caf\xC3\xA9\"\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(":1: the line is not UTF-8 text: byte \\xFF at column 3"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(":2: the line has a control character, \\x1B, at column 6"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(":3: no object at \"Camp\\u{202E}\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":4: no object at \"Caf\xC3\xA9\""), std::string::npos) << "printable UTF-8 stays";
    // Where char is signed, bytes from 0x80 up are negative and fail the first range, so they are
    // let through by the unsigned cast. Only raw control bytes and 0x7F are caught.
    for (char c : r.err)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F) || static_cast<unsigned char>(c) >= 0x80)
            << "a raw control byte " << static_cast<int>(c);
    // The loop lets high bytes pass, so the stray byte and the direction override need checks of
    // their own.
    EXPECT_EQ(r.err.find("\xFF"), std::string::npos);
    EXPECT_EQ(r.err.find("\xE2\x80\xAE"), std::string::npos);
}

TEST_F(RunnerScenario, AnOverlongLineIsAnErrorAndTheScriptGoesOn) {
    // The first line has 5 + 100000 bytes. Its tail must be thrown away up to the line break: read
    // on as further lines, it would add errors to the single one expected below.
    RunResult r = Run("Tiny", "dump " + std::string(100000, 'x') + "\ndump Camp\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, script_.string() + ":1: the line is longer than 4096 bytes; skipped\n");
    EXPECT_NE(r.out.find("\"name\": \"Camp\""), std::string::npos) << r.out;
}

TEST_F(RunnerScenario, AnEmptyScriptRunsNothingAndSucceeds) {
    RunResult r = Run("Tiny", "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

// A content table that cannot be read leaves the level playable (texts show their defaults), so the
// script runs, but the run fails.
TEST_F(RunnerScenario, AnErrorWhileTheLevelStartsFailsTheRunAfterTheScript) {
    // The folder is copied first, so that the broken table goes into the copy and the shared
    // fixtures stay as they are for the other tests.
    const std::filesystem::path content = dir_ / "content";
    std::filesystem::copy(RH_TEST_FIXTURES "/content", content, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(content / "localisation");
    // The JSON stops after the colon, so the file exists but does not parse.
    std::ofstream(content / "localisation" / "en.json") << "{ \"CRAFT\": ";
    std::ofstream(script_) << "dump Camp\n";
    RunResult r =
        RunWith("--content '" + content.string() + "' --scene Tiny --script '" + script_.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("en.json"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"name\": \"Camp\""), std::string::npos) << "the script still ran";
}

} // namespace
} // namespace rh
