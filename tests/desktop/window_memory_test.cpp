// The window's memory stays put while it plays. Under SDL's offscreen driver (what the screenshots, the
// render suite and any display-less window use) a swap waits for nothing, and a loop that never reads
// pixels back once queued every frame it drew, buffers and all: gigabytes within seconds. The game's own
// loop plays 2,000 frames of the render fixture there and reports what it held after frame 100 and at
// the end; the two must stay within 10 MB.
#include "../TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

TEST(WindowMemory, TwoThousandOffscreenFramesHoldTheirMemory) {
    const char* given = std::getenv("RH_GAME_EXE");
    const fs::path exe = given && *given ? fs::path(given) : fs::path(RH_GAME_EXE);
    if (!fs::exists(exe))
        GTEST_SKIP() << "the game is not built";
    test::TestTempDir dir("window-memory");
    const fs::path content = fs::path(RH_TEST_FIXTURES).parent_path() / "desktop" / "content";
    std::ostringstream cmd;
    // Freed blocks go straight back to the sanitizer's allocator rather than into its quarantine, so a
    // sanitizer build measures the game's own holding; the software GL driver keeps allocations until
    // the process ends, so leaks are left to the engine's own suites (as the render suite does).
    cmd << "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0:quarantine_size_mb=0\" SDL_VIDEODRIVER=offscreen "
           "SDL_AUDIODRIVER=dummy '"
        << exe.string() << "' --content '" << content.string()
        << "' --scene RenderFixture --size 320x240 --play-frames 2000 --data-dir '" << (dir / "data").string()
        << "' > '" << (dir / "out.txt").string() << "' 2>&1";
    const int status = std::system(cmd.str().c_str());
    const std::string out = dir.Read("out.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(after frame 100 (\d+) kB, at the end (\d+) kB)")))
        << out;
    const long settled = std::stol(m[1]), end = std::stol(m[2]);
    EXPECT_LE(end - settled, 10 * 1024) << out;
}

} // namespace
} // namespace rh
