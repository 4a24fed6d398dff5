// The log file in the data folder takes every warning and error; the terminal sees them only when the
// file echoes them (a developer's run), never in a player's quiet game.
#include "../TestTempDir.h"
#include "platform/io/Log.h"
#include "platform/io/LogFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace rh {
namespace {

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFile, WritesTheFileAndTheTerminalOnlyWhenItEchoes) {
    for (const bool echo : {true, false}) {
        SCOPED_TRACE(echo ? "echo" : "quiet");
        test::TestTempDir dir("logfile");
        const auto terminal = dir / "stderr.txt";
        std::fflush(stderr);
        const int saved = dup(2);
        const int to = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(to, 0);
        dup2(to, 2);
        {
            LogFile log(dir / "railhaven.log", echo);
            Log::Warning("Resource gone: parts");
        }
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        close(to);
        EXPECT_NE(Slurp(dir / "railhaven.log").find("[warning] Resource gone: parts"), std::string::npos);
        EXPECT_EQ(Slurp(terminal).find("Resource gone") != std::string::npos, echo);
    }
}

} // namespace
} // namespace rh
