#include "../../fuzz/LoaderFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rh {
namespace {

namespace fs = std::filesystem;

// Inputs the loader's fuzzer (scripts/fuzz.sh) found, or that guard what it once found, read back through
// the fuzzer's own entry point: each is loaded or refused with errors that name their file and place.
TEST(LoaderFuzzRegressions, EveryKeptInputIsLoadedOrRefusedWithItsPlace) {
    const fs::path dir = fs::path(RH_TEST_FIXTURES).parent_path() / "platform/fuzz-regressions/loader_fuzz";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    fuzz::LoaderFuzz fuzz(RH_DEFAULT_CONTENT_DIR);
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
