/*
 * Checks how a ShapeRenderer gets its shapes from scene JSON and what it works out from them. The
 * loading tests go through the engine fixture, either to the finished component or to the errors
 * of a refused scene. The bounds and alpha tests fill a renderer by hand and need no engine.
 */
#include "../platform/SceneTestKit.h"

#include "platform/PlatformTypes.h"
#include "platform/render/ShapeRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rh {
namespace {

class ShapeRendererTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Comes before the base set-up, so the platform's component types are registered by the
        // time a scene names one.
        RegisterPlatformComponents();
        EngineTest::SetUp();
    }
};

// Compares with a tolerance because rotated bounds carry rounding: the cosine of 90 degrees is not
// exactly zero in floats.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(ShapeRendererTest, ModelIsAuthoredAsAListOfShapes) {
    Load(R"({"objects": [{"name": "Tree", "components": [{"type": "ShapeRenderer", "castShadows": false,
        "shapes": [{"kind": "Cylinder", "color": "#6a4a2e", "offset": [0, 0.6, 0], "size": [0.3, 1.2, 0.3]},
                   {"kind": "Cone", "color": [0.2, 0.5, 0.2, 0.5], "rotation": [0, 45, 0]}]}]}]})");
    auto* sr = Get<ShapeRenderer>("Tree");
    ASSERT_NE(sr, nullptr);
    ASSERT_EQ(sr->shapes.size(), 2u);
    EXPECT_EQ(sr->shapes[0].kind, ShapeKind::Cylinder);
    EXPECT_NEAR(sr->shapes[0].color.r, 0x6a / 255.0f, 1e-6f);
    ExpectNear(sr->shapes[0].offset, {0, 0.6f, 0});
    EXPECT_EQ(sr->shapes[1].kind, ShapeKind::Cone);
    ExpectNear(sr->shapes[1].size, Vector3::one()); // defaults fill what is left out
    EXPECT_FALSE(sr->castShadows);
    EXPECT_EQ(sr->alpha, 1.0f);
}

TEST_F(ShapeRendererTest, UnknownShapeKindIsReportedWithWhereItIs) {
    // Keeps the result because its errors are what is checked. Indices in the reported path count
    // from zero, so /shapes/1 is the Torus.
    auto r = engine->LoadSceneJson(Json::parse(R"({"objects": [{"name": "A", "components": [
        {"type": "ShapeRenderer", "shapes": [{"kind": "Box"}, {"kind": "Torus"}]}]}]})"),
                                   "test.json", "Test");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors.front().find("/shapes/1/kind"), std::string::npos) << r.errors.front();
    EXPECT_NE(r.errors.front().find("ShapeKind"), std::string::npos) << r.errors.front();
}

TEST(ShapeRendererBoundsTest, BoundsCoverEveryShapeWithItsRotation) {
    ShapeRenderer sr;
    EXPECT_EQ(sr.LocalBounds(), Bounds()) << "no shapes: empty at the origin";

    Shape box;
    box.offset = {1, 0.5f, 0};
    box.size = {2, 1, 1};
    // Around the centre (1, 0.5, 0) the half sizes (1, 0.5, 0.5) become (0.5, 0.5, 1), so x spans
    // 0.5 to 1.5 and z spans -1 to 1.
    box.rotation = {0, 90, 0}; // long side turned onto z
    sr.shapes.push_back(box);
    Bounds b = sr.LocalBounds();
    ExpectNear(b.min(), {0.5f, 0, -1});
    ExpectNear(b.max(), {1.5f, 1, 1});

    Shape ground;
    ground.kind = ShapeKind::Plane;
    // If the 5 counted, the lowest y would be -4.5 instead of -2. The top at y 1 still comes from
    // the box.
    ground.size = {10, 5, 10}; // a plane has no thickness, whatever its size says
    ground.offset = {0, -2, 0};
    sr.shapes.push_back(ground);
    b = sr.LocalBounds();
    ExpectNear(b.min(), {-5, -2, -5});
    ExpectNear(b.max(), {5, 1, 5});
}

TEST(ShapeRendererBoundsTest, DrawnAlphaCombinesShapeAndModelWithinRange) {
    struct Case {
        float shapeAlpha, modelAlpha, drawn;
    };
    // Comparisons with NaN are false, so a plain range check can let it through; here it must draw
    // as 0, whichever of the two alphas holds it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{1, 1, 1}, Case{0.5f, 0.5f, 0.25f}, Case{1, 2, 1}, Case{1, -1, 0}, Case{nan, 1, 0},
                   Case{1, nan, 0}}) {
        ShapeRenderer sr;
        sr.alpha = c.modelAlpha;
        Shape s;
        s.color.a = c.shapeAlpha;
        EXPECT_FLOAT_EQ(sr.DrawnAlpha(s), c.drawn) << c.shapeAlpha << " x " << c.modelAlpha;
    }
}

} // namespace
} // namespace rh
