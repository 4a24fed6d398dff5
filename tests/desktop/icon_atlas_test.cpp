// The icon sheet is drawn on the CPU, so it is checked without a window: every resource type has an icon
// of its own, names are found however they are spelled, and the rasteriser's edges are smooth.
#ifdef RH_HAS_DESKTOP
#include "core/Enums.h"
#include "platform/sdl/IconArt.h"
#include "platform/sdl/IconAtlas.h"
#include "platform/sdl/IconRaster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace rh {
namespace {

class IconAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas_ = std::make_unique<IconAtlas>(); }
    static void TearDownTestSuite() { atlas_.reset(); }
    static const IconAtlas& atlas() { return *atlas_; }

    // The share of the cell's pixels that are mostly opaque.
    static double Coverage(int cell) {
        const IconAtlas::Cell c = atlas().CellAt(cell);
        int covered = 0;
        for (int y = c.y; y < c.y + c.size; ++y)
            for (int x = c.x; x < c.x + c.size; ++x)
                covered += atlas().sheet().At(x, y).a > 128;
        return static_cast<double>(covered) / (c.size * c.size);
    }

    // The cell shrunk to 8 x 8 pixel blocks, colour weighted by coverage: enough to tell icons apart.
    static std::vector<std::array<int, 4>> Signature(int cell) {
        const IconAtlas::Cell c = atlas().CellAt(cell);
        constexpr int kBlock = 8;
        std::vector<std::array<int, 4>> s;
        for (int by = c.y; by < c.y + c.size; by += kBlock)
            for (int bx = c.x; bx < c.x + c.size; bx += kBlock) {
                std::array<int, 4> sum{};
                for (int y = by; y < by + kBlock; ++y)
                    for (int x = bx; x < bx + kBlock; ++x) {
                        const Rgba p = atlas().sheet().At(x, y);
                        sum[0] += p.r * p.a / 255, sum[1] += p.g * p.a / 255, sum[2] += p.b * p.a / 255;
                        sum[3] += p.a;
                    }
                for (int& v : sum)
                    v /= kBlock * kBlock;
                s.push_back(sum);
            }
        return s;
    }

    static inline std::unique_ptr<IconAtlas> atlas_;
};

TEST_F(IconAtlasTest, EveryResourceTypeHasAVisibleIconUnderItsName) {
    for (const auto& e : EnumTraits<ResourceType>::Entries()) {
        const auto cell = atlas().Find(e.name);
        ASSERT_TRUE(cell) << e.name;
        EXPECT_GT(Coverage(*cell), 0.08) << e.name << " is drawn";
    }
    for (const auto& e : EnumTraits<PathBlockType>::Entries())
        EXPECT_TRUE(atlas().Find(e.name)) << e.name;
}

TEST_F(IconAtlasTest, IconsAreDistinct) {
    const int n = atlas().count();
    std::vector<std::vector<std::array<int, 4>>> sig;
    for (int i = 0; i < n; ++i)
        sig.push_back(Signature(i));
    const auto names = IconRecipes();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // Distinct: a clear difference in at least one block in twenty.
            int differing = 0;
            for (size_t k = 0; k < sig[i].size(); ++k)
                for (int ch = 0; ch < 4; ++ch)
                    if (std::abs(sig[i][k][ch] - sig[j][k][ch]) > 40) {
                        ++differing;
                        break;
                    }
            EXPECT_GT(differing, static_cast<int>(sig[i].size()) / 20)
                << names[static_cast<size_t>(i)].name << " and " << names[static_cast<size_t>(j)].name;
        }
}

TEST_F(IconAtlasTest, NamesAreFoundWhateverTheirSpellingAndAliases) {
    const int material = atlas().Find("buildingMaterial").value_or(-1);
    ASSERT_GE(material, 0);
    struct Case {
        const char* name;
        const char* same; // null: no icon
    };
    const Case cases[] = {
        {"BuildingMaterial", "buildingMaterial"},
        {"building_material", "buildingMaterial"},
        {"Building material", "buildingMaterial"},
        {"cross", "close"},
        {"arrow", "arrowRight"},
        {"bonusSpeed", "doubleSpeed"},
        {"noSuchIcon", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        if (!c.same) {
            EXPECT_FALSE(atlas().Find(c.name)) << c.name;
            continue;
        }
        ASSERT_TRUE(atlas().Find(c.same)) << c.same;
        EXPECT_EQ(atlas().Find(c.name), atlas().Find(c.same)) << c.name;
    }
    // The cells lie inside the texture, one after another without overlapping.
    const IconUv a = atlas().Uv(0), b = atlas().Uv(1);
    EXPECT_GE(a.u0, 0.0f);
    EXPECT_LE(atlas().Uv(atlas().count() - 1).v1, 1.0f);
    EXPECT_LE(a.u1, b.u0);
}

TEST(IconRasterTest, EdgesAreAntiAliasedAndTheMarginTakesTheShapesColour) {
    IconRaster r(40, 40);
    r.SetCell(0, 0, 40);
    const Rgba red = Rgba::Hex(0xd04020);
    r.Circle({50, 50}, 25, red); // 10 pixels across the middle of the 40-pixel cell
    EXPECT_EQ(r.At(20, 20), red);
    EXPECT_EQ(r.At(2, 2).a, 0);
    // Along a row through the centre the coverage falls from full to none over about one pixel.
    int partial = 0;
    for (int x = 20; x < 40; ++x)
        partial += r.At(x, 20).a > 0 && r.At(x, 20).a < 255;
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
    // The first fully transparent pixel outside the edge carries the colour for filtering.
    int x = 20;
    while (r.At(x, 20).a > 0)
        ++x;
    EXPECT_EQ((Rgba{r.At(x, 20).r, r.At(x, 20).g, r.At(x, 20).b, 0}), (Rgba{red.r, red.g, red.b, 0}));
}

TEST(IconRasterTest, OutlineLiesUnderTheShapesAndAroundThemOnly) {
    IconRaster r(40, 40);
    r.SetCell(0, 0, 40);
    const Rgba fill = Rgba::Hex(0xf0f0f0), rim = Rgba::Hex(0x102030);
    r.BeginOutline(3.0f);
    r.Box({25, 25}, {75, 75}, 0, fill); // pixels 10..30
    r.EndOutline(rim);
    struct Case {
        int x, y;
        Rgba want;
    };
    const Case cases[] = {
        {20, 20, fill},  // inside: the shape covers its rim
        {8, 20, rim},    // two pixels out: rim
        {3, 20, Rgba{}}, // beyond the rim: nothing
        {20, 37, Rgba{}},
    };
    for (const Case& c : cases) {
        const Rgba got = r.At(c.x, c.y);
        if (c.want.a == 0)
            EXPECT_EQ(got.a, 0) << c.x << ", " << c.y;
        else
            EXPECT_EQ(got, c.want) << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace rh
#endif
