// Scripts the command reader's fuzzer (fuzz/command_fuzz.cpp) found or that guard what the reader once let
// through, run again through the fuzzer's own entry: each is read and played without a crash, a
// sanitizer report or an error message that is not printable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rh::fuzz {
int CommandScript(const std::uint8_t* data, std::size_t size);
}

namespace rh {
namespace {

namespace fs = std::filesystem;

TEST(CommandFuzzRegressions, EveryKeptScriptIsReadAndPlayed) {
    const fs::path dir = fs::path(RH_TEST_FIXTURES).parent_path() / "runner" / "fuzz-regressions" / "command";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() != ".md")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        std::ifstream in(f, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(fuzz::CommandScript(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

} // namespace
} // namespace rh
