// The game at a window keeps the window alive while its --script runs: SIGTERM (as a desktop session
// ending sends it) stops a script that would play for a day of game time, and the game quits as from its
// window, saving the camp.
#include "../TestTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

fs::path GameExecutable() {
    if (const char* g = std::getenv("RH_GAME_EXE"); g && *g)
        return g;
    return RH_GAME_EXE;
}

bool HasText(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec) && fs::file_size(file, ec) > 0;
}

TEST(WindowScript, SigtermEndsALongScriptAndTheGameSavesAsItQuits) {
    const fs::path exe = GameExecutable();
    if (!fs::exists(exe))
        GTEST_SKIP() << "the game is not built";
    test::TestTempDir dir("window-script");
    const fs::path script = dir / "long.txt", out = dir / "out.txt", data = dir / "data";
    // `scene` prints at once, so the test knows the script runs; the day of game time would take the
    // game many minutes of CPU if the script did not look up.
    std::ofstream(script) << "scene\ntutorial end\nadvance 86400\n";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string asan =
            std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") + ":detect_leaks=0";
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        const std::string redirect = out.string();
        if (!freopen(redirect.c_str(), "w", stdout) || !freopen((redirect + ".err").c_str(), "w", stderr))
            _exit(120);
        execl(exe.c_str(), exe.c_str(), "--content", RH_DEFAULT_CONTENT_DIR, "--scene", "Scene_0",
              "--data-dir", data.c_str(), "--script", script.c_str(), "--size", "270x480",
              static_cast<char*>(nullptr));
        _exit(121);
    }
    auto reap = [&](std::chrono::seconds limit) -> std::optional<int> {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    };
    for (int i = 0; i < 3000 && !HasText(out); ++i) // the level loads (slowly under sanitizers)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(HasText(out)) << "the script did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well into the long advance
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // A generous bound: what is checked is that the script gives way at all.
    const std::optional<int> status = reap(std::chrono::seconds(30));
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the game ignored SIGTERM while its script ran";
    }
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by the signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(HasText(data / "SavedData")) << "the camp is saved on the way out";
}

} // namespace
} // namespace rh
