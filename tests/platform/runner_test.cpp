// Scenario tests: the built headless runner driven by a script against a tiny content folder.
#include "../TestTempDir.h"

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

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RunnerScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const char* exe = std::getenv("RH_HEADLESS_EXE");
        if (!exe || !*exe)
            GTEST_SKIP() << "RH_HEADLESS_EXE is not set (run through CTest)";
        exe_ = exe;
    }
    RunResult Run(const std::string& scene, const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        std::string cmd = "'" + exe_ + "' --content '" RH_TEST_FIXTURES "/content' --scene " + scene +
                          " --script '" + (dir_ / "script.txt").string() + "' > '" +
                          (dir_ / "out.txt").string() + "' 2> '" + (dir_ / "err.txt").string() + "'";
        int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(dir_ / "out.txt");
        r.err = ReadAll(dir_ / "err.txt");
        return r;
    }
    std::string exe_;
    test::TestTempDir dir_{"runner"};
};

TEST_F(RunnerScenario, ScriptAdvancesDumpsAndReportsAnUnknownCommandByLine) {
    RunResult r = Run("Tiny", "advance 1\ndump\nfrobnicate\nquit\ndump\n");
    EXPECT_NE(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("error: line 3: unknown command \"frobnicate\""), std::string::npos) << r.err;

    // One dump only: nothing runs after quit.
    nlohmann::json world = nlohmann::json::parse(r.out, nullptr, false);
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
    EXPECT_EQ(camp["children"][0]["position"], nlohmann::json::array({1, 1, 2}))
        << "dumps show world positions";
    EXPECT_EQ(world["objects"][1]["name"], "Gate");
    EXPECT_EQ(world["objects"][1]["active"], false);
}

TEST_F(RunnerScenario, AScriptWithoutErrorsExitsWithZero) {
    RunResult r = Run("Tiny", "# comment only\n\nadvance 0.5\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerScenario, AMalformedSceneExitsWithOneAndNamesTheProblem) {
    RunResult r = Run("Broken", "quit\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("scenes/Broken.json: /objects/0/colour: unknown key \"colour\""), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

} // namespace
} // namespace rh
