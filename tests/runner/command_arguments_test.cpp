// Every argument a script gives is checked before its command runs: numbers are read whole, finite and in
// range, and the error names the command and the argument. The runner here plays the tiny fixture scene.
#include "../ui/FirstLevelTest.h"

#include <gtest/gtest.h>

#include <string>

namespace rh {
namespace {

// Runs command lines against the fixture scene. Run() tells whether a line was accepted, err holds
// the message, and the engine clock shows whether an advance took effect.
class CommandArguments : public test::FirstLevelTest {
protected:
    void Configure(RunOptions& o) override {
        o.contentDir = RH_TEST_FIXTURES "/content";
        o.scene = "Tiny";
    }
    double Time() { return runner->engine().time().time; }
};

TEST_F(CommandArguments, BadArgumentsAreRejectedBeforeTheCommandRuns) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each error is a fragment looked for in the output, so most rows stop after the offending
    // value and a few spell out the range or usage. 1e400 is too large for a double; 1e39 fits a
    // double but not a float, and is out of range anyway. The quotes in "advance \" 1\"" carry the
    // space into the argument, which a parser that skips leading blanks would accept. Counts are
    // stricter than seconds: save-loop refuses 1e3, though advance takes exponents.
    const Case cases[] = {
        {"advance NaN", "advance: SECONDS is \"NaN\", not a number from 0 to 86400"},
        {"advance nan", "advance: SECONDS is \"nan\", not a number from 0 to 86400"},
        {"advance inf", "advance: SECONDS is \"inf\""},
        {"advance -Infinity", "advance: SECONDS is \"-Infinity\""},
        {"advance -1", "advance: SECONDS is \"-1\""},
        {"advance 86401", "advance: SECONDS is \"86401\""},
        {"advance 1e400", "advance: SECONDS is \"1e400\""},
        {"advance 1,5", "advance: SECONDS is \"1,5\""},
        {"advance 0x10", "advance: SECONDS is \"0x10\""},
        {"advance 2s", "advance: SECONDS is \"2s\""},
        {"advance \" 1\"", "advance: SECONDS is \" 1\""},
        {"advance", "advance: SECONDS is missing (usage: advance SECONDS)"},
        {"advance 1 2", "advance: unexpected argument \"2\" (usage: advance SECONDS)"},
        {"autoplay nan", "autoplay: SECONDS is \"nan\", not a number from 0 to 86400"},
        {"autoplay 1e9", "autoplay: SECONDS is \"1e9\""},
        {"tap-screen 1e39 1e39", "tap-screen: X is \"1e39\", not a number from -100000 to 100000"},
        {"tap-screen 10 nan", "tap-screen: Y is \"nan\""},
        {"tap-screen 270", "tap-screen: Y is missing"},
        {"drag 1 2 3 inf", "drag: Y2 is \"inf\""},
        {"drag 1 2 3 4 2.5", "drag: STEPS is \"2.5\", not a whole number from 1 to 1000"},
        {"drag 1 2 3 4 0", "drag: STEPS is \"0\""},
        {"drag 1 2 3 4 5 6", "drag: unexpected argument \"6\""},
        {"zoom 0", "zoom: FACTOR is \"0\", not a number from 0.01 to 100"},
        {"zoom nan", "zoom: FACTOR is \"nan\""},
        {"save-loop 0", "save-loop: COUNT is \"0\", not a whole number from 1 to 1000000000"},
        {"save-loop 1e3", "save-loop: COUNT is \"1e3\""},
        {"save-loop 99999999999999999999", "save-loop: COUNT is \"99999999999999999999\""},
        {"quit now", "quit: unexpected argument \"now\" (usage: quit)"},
        {"help me", "help: unexpected argument \"me\""},
        {"camp x", "camp: unexpected argument \"x\""},
        {"dump a b", "dump: unexpected argument \"b\""},
        {"craft", "craft: TYPE is missing"},
        {"language en ru", "language: unexpected argument \"ru\""},
        {"dump \"Camp", "a quote is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Run(c.line));
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        // Matters for "quit now": the extra word must stop the command from quitting, not merely
        // produce a message.
        EXPECT_FALSE(runner->quitRequested());
    }
    // The rows share one runner and its clock, so a single accepted advance would leave a time
    // other than 0.
    EXPECT_EQ(Time(), 0.0) << "no rejected line ran";
}

TEST_F(CommandArguments, GoodNumbersInTheirWrittenFormsAreTaken) {
    for (const char* line : {"advance 0", "advance .25", "advance 0.25", "advance 2.5e-1", "advance 25E-2"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(Run(line)) << err.str();
    }
    // Four of the five lines are spellings of 0.25 and one is 0, so the clock reaches 4 x 0.25 = 1
    // only if each was read at its full value.
    EXPECT_NEAR(Time(), 1.0, 1e-9);
    // A point off the screen is still a valid argument: -5 and 1e3 both lie between -100000 and
    // 100000.
    EXPECT_TRUE(Run("tap-screen -5 1e3")) << err.str();
    EXPECT_TRUE(Run("drag 10 10 20 20 1")) << err.str();
}

TEST_F(CommandArguments, AHashInsideQuotesIsPartOfTheWord) {
    // The line fails because no such object exists, and the message proves the parsing: it names
    // the whole of Camp #2, so the quoted hash did not cut the word, while the hash outside the
    // quotes began a comment instead of adding arguments.
    EXPECT_FALSE(Run("dump \"Camp #2\" # a comment"));
    EXPECT_NE(err.str().find("no object at \"Camp #2\""), std::string::npos) << err.str();
    EXPECT_TRUE(Run("dump \"Camp\"   # the camp")) << err.str();
}

} // namespace
} // namespace rh
