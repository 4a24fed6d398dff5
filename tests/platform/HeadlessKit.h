#pragma once
// The built headless runner (RH_HEADLESS_EXE, set by CTest) started as a player or a script would start it,
// in a folder of the test's own: for the suites that check what the executable prints and how it exits.
#include "../TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace rh::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out, err;
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* exe = std::getenv("RH_HEADLESS_EXE");
        if (!exe || !*exe)
            GTEST_SKIP() << "RH_HEADLESS_EXE is not set (run through CTest)";
        exe_ = exe;
    }
    // The runner with these options (shell words), its output and errors caught.
    ProcessResult RunWith(const std::string& options) {
        const std::string cmd = "'" + exe_ + "' " + options + " > '" + (dir_ / "out.txt").string() +
                                "' 2> '" + (dir_ / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        ProcessResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = dir_.Read("out.txt");
        r.err = dir_.Read("err.txt");
        return r;
    }
    // The same on the commands of `script`, written to script_ and given with --script.
    ProcessResult RunScript(const std::string& options, const std::string& script) {
        std::ofstream(script_, std::ios::binary) << script;
        return RunWith(options + " --script '" + script_.string() + "'");
    }
    std::string exe_;
    TestTempDir dir_{"headless"};
    std::filesystem::path script_ = dir_ / "script.txt";
};

} // namespace rh::test
