// Scripts the command reader's fuzzer (fuzz/command_fuzz.cpp) found, or that guard what the reader once
// let through, played again through the fuzzer's own entry point: each is read and played without a
// crash, a sanitizer report or an error message that is not printable.
#include "../../fuzz/CommandFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rh {
namespace {

namespace fs = std::filesystem;

TEST(CommandFuzzRegressions, EveryKeptScriptIsReadAndPlayed) {
    const fs::path dir = fs::path(RH_TEST_FIXTURES).parent_path() / "runner" / "fuzz-regressions" / "command";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".txt")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    fuzz::CommandFuzz fuzz;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        std::ifstream in(f, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(fuzz.Feed(bytes), std::vector<std::string>{});
    }
}

} // namespace
} // namespace rh
