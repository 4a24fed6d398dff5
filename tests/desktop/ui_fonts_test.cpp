// The UI fonts are added to an ImGui font atlas, which needs no window; a missing file is reported once
// by name and its text falls back to what is there.
#ifdef RH_HAS_DESKTOP
#include "../TestTempDir.h"
#include "platform/sdl/UiFonts.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace rh {
namespace {

namespace fs = std::filesystem;

// Gives each test its own ImGui context and with it a fresh font atlas. The UiFonts objects are
// locals of the test bodies, so they are gone before TearDown destroys the context.
class UiFontsTest : public ::testing::Test {
protected:
    void SetUp() override { ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(); }
    // Both faces have to be there, since a machine with only one would fail the comparison of bold
    // with regular instead of skipping it.
    static bool Installed() {
        return fs::exists(UiFonts::DefaultDirectory() / UiFonts::kRegularFile) &&
               fs::exists(UiFonts::DefaultDirectory() / UiFonts::kBoldFile);
    }
    // Each missing file is reported on a line of its own, so the newlines count the reports.
    static int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }
    test::TestTempDir temp_{"fonts"};
};

TEST_F(UiFontsTest, InstalledFacesGiveTheNearestSizeAtOrAboveTheWantedOne) {
    if (!Installed())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::ostringstream log;
    UiFonts fonts(*ImGui::GetIO().Fonts, UiFonts::DefaultDirectory(), 15.0f, log);
    EXPECT_EQ(log.str(), "");
    EXPECT_FALSE(fonts.builtIn());
    // Glyphs can be looked up only once the atlas is built, which the Cyrillic check below relies
    // on.
    ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
    struct Case {
        float pixels;
        float baked;
    };
    // A size just above a baked one still takes it, 14 getting 13, while 15 moves up to 18. Beyond
    // the largest face the answer stays 56.
    const Case cases[] = {{1, 13}, {14, 13}, {15, 18}, {20, 26}, {30, 38}, {56, 56}, {200, 56}};
    for (const Case& c : cases) {
        ASSERT_NE(fonts.Pick(c.pixels, false), nullptr);
        EXPECT_EQ(fonts.Pick(c.pixels, false)->FontSize, c.baked) << c.pixels;
        EXPECT_EQ(fonts.Pick(c.pixels, true)->FontSize, c.baked) << c.pixels;
        EXPECT_NE(fonts.Pick(c.pixels, true), fonts.Pick(c.pixels, false)) << "bold is its own face";
    }
    // Cyrillic is in the atlas.
    EXPECT_NE(fonts.Pick(20, false)->FindGlyphNoFallback(0x0416), nullptr);
}

TEST_F(UiFontsTest, MissingFilesAreNamedOnceAndTextFallsBack) {
    struct Case {
        const char* what;
        bool withRegular;
        int lines;
        bool builtIn;
    };
    const Case cases[] = {{"neither face", false, 2, true}, {"no bold face", true, 1, false}};
    for (const Case& c : cases) {
        temp_.Clear();
        if (c.withRegular) {
            // Skips this case alone; the one with neither face needs no installed fonts and has
            // already run.
            if (!Installed())
                continue;
            // Puts the real regular face into the emptied folder, leaving bold as the one missing
            // file.
            fs::create_symlink(UiFonts::DefaultDirectory() / UiFonts::kRegularFile,
                               temp_ / UiFonts::kRegularFile);
        }
        // The cases share one context, so fonts added by the case before would otherwise stay in
        // the atlas.
        ImGui::GetIO().Fonts->Clear();
        std::ostringstream log;
        UiFonts fonts(*ImGui::GetIO().Fonts, temp_.path(), 15.0f, log);
        EXPECT_EQ(Lines(log.str()), c.lines) << c.what << ": " << log.str();
        // Bold is missing in both cases, so its full path has to appear each time.
        EXPECT_NE(log.str().find((temp_ / UiFonts::kBoldFile).string()), std::string::npos) << c.what;
        EXPECT_EQ(fonts.builtIn(), c.builtIn) << c.what;
        // Asking for bold without a bold face still yields a font, so the text can be drawn.
        EXPECT_NE(fonts.Pick(20, true), nullptr) << c.what;
        EXPECT_NE(fonts.hud(), nullptr) << c.what;
        EXPECT_TRUE(ImGui::GetIO().Fonts->Build()) << c.what;
    }
}

} // namespace
} // namespace rh
#endif
