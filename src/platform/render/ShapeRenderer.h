#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Enum.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <span>
#include <string_view>
#include <vector>

namespace rh {

// The primitive meshes the world is drawn with. Each fills a unit cell (-0.5..0.5 on every axis) before
// its size scales it; a capsule keeps round ends whatever its size, a plane is flat in x and z.
enum class ShapeKind : int { Box = 0, Cylinder = 1, Cone = 2, Sphere = 3, Capsule = 4, Plane = 5 };

template <> struct EnumTraits<ShapeKind> {
    static constexpr std::string_view typeName = "ShapeKind";
    static std::span<const EnumEntry<ShapeKind>> Entries();
};

// One primitive of a model, placed in its object's space.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Color color = Color::white();
    Vector3 offset; // centre, in the object's space
    Vector3 size = Vector3::one();
    Vector3 rotation; // Euler degrees, about the shape's centre

    template <class V> static void Fields(V& v) {
        v("kind", &Shape::kind);
        v("color", &Shape::color);
        v("offset", &Shape::offset);
        v("size", &Shape::size);
        v("rotation", &Shape::rotation);
    }
};

// How an object looks: a list of primitives composing its model, drawn lit by the desktop renderer.
// `alpha` below 1 draws the whole model translucent (placement ghosts); shapes whose own colour has
// alpha below 1 are translucent on their own. Casters get a soft round shadow on the ground.
class ShapeRenderer : public Component {
public:
    std::vector<Shape> shapes;
    float alpha = 1.0f;
    bool castShadows = true;

    // The box around every shape in the object's space (rotations included); empty at the origin when
    // there are no shapes.
    Bounds LocalBounds() const;
    // Alpha of one shape as drawn: its colour's alpha times the model's, clamped to 0..1.
    float DrawnAlpha(const Shape& shape) const;

    template <class V> static void Fields(V& v) {
        v("shapes", &ShapeRenderer::shapes);
        v("alpha", &ShapeRenderer::alpha);
        v("castShadows", &ShapeRenderer::castShadows);
    }
};

} // namespace rh
