// The desktop build draws a small fixture scene offscreen; the test reads back pixels it can predict from
// the scene: flat ground and box tops show their authored colours exactly, a half-transparent box blends
// half and half with the ground, the outline shows its colour just outside its box, the debug panel
// has its colour and some text, and the fixture's canvas (at twice its reference size) draws its widgets
// where their rectangles are: fills, masks, button tints, icons and a label.
#include "../TestTempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

// The game built with this suite, unless RH_GAME_EXE names another.
fs::path GameExecutable() {
    if (const char* g = std::getenv("RH_GAME_EXE"); g && *g)
        return g;
    return RH_GAME_EXE;
}

struct Rgb {
    int r, g, b;
};

class Image {
public:
    explicit Image(const fs::path& file) {
        data_.reset(stbi_load(file.string().c_str(), &w_, &h_, &channels_, 3));
    }
    bool ok() const { return data_ != nullptr; }
    int width() const { return w_; }
    int height() const { return h_; }
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        const unsigned char* p =
            data_.get() + (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> data_;
    int w_ = 0, h_ = 0, channels_ = 0;
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// One run of the game draws the fixture scene into `dir`: out.png, the game's output in log.txt and its
// exit code in exit.txt. False when the game is not built.
bool DrawFixtureScene(const fs::path& dir) {
    const fs::path exe = GameExecutable();
    if (exe.empty() || !fs::exists(exe))
        return false;
    const fs::path content = fs::path(RH_TEST_FIXTURES).parent_path() / "desktop" / "content";
    std::ostringstream cmd;
    // The offscreen driver needs no display; the dummy audio driver no sound card. The software GL
    // driver keeps allocations until the process ends, so a sanitizer build checks the game's
    // memory errors here but leaves leak checking to the engine's own tests.
    cmd << "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" SDL_VIDEODRIVER=offscreen "
           "SDL_AUDIODRIVER=dummy '"
        << exe.string() << "' --content '" << content.string()
        << "' --scene RenderFixture --size 960x540 --frames 3 --debug-hud --screenshot '"
        << (dir / "out.png").string() << "' --data-dir '" << (dir / "data").string() << "' > '"
        << (dir / "log.txt").string() << "' 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ofstream(dir / "exit.txt") << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << "\n";
    return true;
}

// Where CTest keeps the one drawing every case of the suite reads (see CMakeLists.txt); empty when the
// suite is run on its own, and then it draws the scene once for itself.
fs::path SharedDrawingFolder() {
    const char* dir = std::getenv("RH_RENDER_SHOT_DIR");
    return dir && *dir ? fs::path(dir) : fs::path();
}

// CTest's set-up step for the render suite: the game runs once, and each case, run by CTest in a
// process of its own, reads what this run drew instead of starting the game again.
TEST(DesktopRenderShot, TheGameDrawsTheFixtureSceneOnceForEveryCase) {
    const fs::path dir = SharedDrawingFolder();
    if (dir.empty())
        GTEST_SKIP() << "RH_RENDER_SHOT_DIR is not set (CTest sets it); the suite draws for itself";
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_TRUE(fs::create_directories(dir)) << dir;
    if (!DrawFixtureScene(dir))
        GTEST_SKIP() << "the game is not built";
    EXPECT_TRUE(fs::exists(dir / "exit.txt"));
}

class DesktopRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::path dir = SharedDrawingFolder();
        if (dir.empty() || !fs::exists(dir / "exit.txt")) {
            own_ = std::make_unique<test::TestTempDir>("render");
            dir = own_->path();
            if (!DrawFixtureScene(dir))
                return;
        }
        dir_ = dir;
        std::ifstream(dir / "exit.txt") >> exitCode_;
        image_ = std::make_unique<Image>(dir / "out.png");
    }
    static void TearDownTestSuite() {
        image_.reset();
        own_.reset();
    }
    void SetUp() override {
        if (!image_)
            GTEST_SKIP() << "the game is not built";
        if (exitCode_ == kBuiltWithoutWindow)
            GTEST_SKIP() << "the game was built without its desktop window";
        std::ifstream log(dir_ / "log.txt");
        log_.assign((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        ASSERT_EQ(exitCode_, 0) << log_;
        ASSERT_TRUE(image_->ok()) << log_;
        ASSERT_EQ(image_->width(), 960);
        ASSERT_EQ(image_->height(), 540);
    }
    const Image& image() const { return *image_; }
    const std::string& log() const { return log_; }

    // The fixture's camera looks straight down over 10 world units of height: 54 pixels a unit, world
    // x to the right and z up, the origin in the middle.
    static constexpr int kPixelsPerUnit = 54;
    static constexpr int kBuiltWithoutWindow = 69;
    static int X(float worldX) { return 480 + static_cast<int>(worldX * kPixelsPerUnit); }
    static int Y(float worldZ) { return 270 - static_cast<int>(worldZ * kPixelsPerUnit); }

    static inline std::unique_ptr<test::TestTempDir> own_;
    static inline fs::path dir_;
    static inline int exitCode_ = -1;
    static inline std::unique_ptr<Image> image_;
    std::string log_;
};

TEST_F(DesktopRenderTest, GroundAndBoxTopsShowTheirAuthoredColours) {
    const Rgb ground{0x3c, 0x8c, 0x50};
    for (auto [x, z] : {std::pair{6.0f, 3.5f}, {-6.0f, -3.5f}, {1.5f, -2.0f}})
        EXPECT_TRUE(Near(image().At(X(x), Y(z)), ground)) << "ground at " << x << ", " << z;
    EXPECT_TRUE(Near(image().At(X(0), Y(0)), {0xd0, 0x30, 0x30})) << "the crate's top";
}

TEST_F(DesktopRenderTest, HalfTransparentBoxBlendsWithTheGround) {
    // Half the ghost's colour over half the ground's.
    EXPECT_TRUE(Near(image().At(X(-3), Y(0)), {(0x20 + 0x3c) / 2, (0x40 + 0x8c) / 2, (0xff + 0x50) / 2}, 5));
}

TEST_F(DesktopRenderTest, OutlineSurroundsOnlyTheHighlightedBox) {
    // Two pixels past the box's edge lies the four-pixel outline; the box itself keeps its colour.
    int edge = X(3.5f);
    EXPECT_TRUE(Near(image().At(edge + 2, Y(0)), {0xff, 0xff, 0x00}, 6));
    EXPECT_TRUE(Near(image().At(X(3), Y(0)), {0x80, 0x80, 0x80}));
    EXPECT_TRUE(Near(image().At(edge + 12, Y(0)), {0x3c, 0x8c, 0x50}));
    // The crate has no outline.
    EXPECT_TRUE(Near(image().At(X(0.5f) + 2, Y(0)), {0x3c, 0x8c, 0x50}, 20));
}

TEST_F(DesktopRenderTest, DebugPanelHasItsColourAndText) {
    // The panel spans x 8..218, y 8.. in the top left corner; its padding is plain panel colour.
    EXPECT_TRUE(Near(image().At(208, 10), {23, 28, 38}, 3));
    int bright = 0;
    for (int y = 10; y < 34; ++y)
        for (int x = 12; x < 150; ++x) {
            Rgb p = image().At(x, y);
            bright += (p.r + p.g + p.b) > 450;
        }
    EXPECT_GT(bright, 30) << "the scene's name is written in the panel";
}

// The fixture's canvas: 480 x 270 units on the 960 x 540 screen, so two pixels a unit; the panel spans
// x 600..940 and y 300..530 (from the top) and holds one widget of each kind.
constexpr Rgb kPanel{0x20, 0x50, 0xa0};

TEST_F(DesktopRenderTest, CanvasWidgetsDrawWhereTheirRectanglesAre) {
    struct Case {
        const char* what;
        int x, y;
        Rgb want;
    };
    const Case cases[] = {
        {"the panel", 610, 400, kPanel},
        {"the panel's rounded corner shows the ground", 601, 529, {0x3c, 0x8c, 0x50}},
        {"the bar's filled half", 670, 334, {0xe0, 0xc0, 0x20}},
        {"the bar's empty half", 770, 334, kPanel},
        {"the dial's first quarter (clockwise from the top)", 893, 325, {0x20, 0xe0, 0x40}},
        {"the dial's last quarter", 871, 325, kPanel},
        {"the dial's second quarter", 893, 347, kPanel},
        {"the plus icon's centre, tinted", 744, 450, {0x00, 0xff, 0x00}},
        {"the plus icon's empty corner", 726, 432, kPanel},
        {"an unknown sprite draws its rectangle", 660, 450, {0x00, 0xff, 0xff}},
        {"the mask's own image", 840, 445, {0x30, 0x30, 0x30}},
        {"the masked child inside the mask", 900, 474, {0xff, 0x00, 0xff}},
        {"the masked child past the mask's edge", 930, 474, kPanel},
        {"the disabled button in its disabled tint (over an inactive sibling)", 680, 498, {204, 51, 51}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(image().At(c.x, c.y), c.want, 6)) << c.what << " at " << c.x << ", " << c.y;
}

TEST_F(DesktopRenderTest, LabelIsWrittenInsideItsRectangleAtItsScaledSizeAndAlignment) {
    // The label's rectangle is x 620..920, y 372..420; its text is centred and 14 units (28 pixels) tall.
    int count = 0, top = 540, bottom = 0;
    long sumX = 0;
    for (int y = 366; y < 426; ++y)
        for (int x = 610; x < 930; ++x) {
            const Rgb p = image().At(x, y);
            if (p.r < 200 || p.g < 200 || p.b < 200)
                continue;
            ASSERT_TRUE(x >= 620 && x < 920 && y >= 372 && y < 420)
                << "text outside its rectangle at " << x << ", " << y;
            ++count;
            sumX += x;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GT(count, 150) << "the label's text colour is drawn";
    EXPECT_NEAR(static_cast<double>(sumX) / count, 770.0, 12.0) << "centred in its rectangle";
    EXPECT_NEAR((top + bottom) / 2.0, 396.0, 6.0) << "centred vertically";
    // Capitals and ascenders of a 28-pixel DejaVu Sans stand about 20 pixels tall.
    EXPECT_GE(bottom - top, 16);
    EXPECT_LE(bottom - top, 28);
}

TEST_F(DesktopRenderTest, UnknownSpriteIsReportedOnceWithItsImage) {
    const std::string line = "no icon named \"noSuchIcon\" (image Canvas/Panel/Missing)";
    const size_t first = log().find(line);
    ASSERT_NE(first, std::string::npos) << log();
    EXPECT_EQ(log().find(line, first + 1), std::string::npos) << "three frames, one report";
}

} // namespace
} // namespace rh
