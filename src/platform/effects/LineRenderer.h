#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <span>
#include <vector>

namespace rh {

// A polyline through its positions, in world space or (without `useWorldSpace`) in this object's space.
// No positions draws nothing.
class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float width = 0.1f;
    Color color = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New positions are at the origin; a negative count reads as 0.
    void SetPositionCount(int count);
    void SetPositions(std::span<const Vector3> points);
    // Out-of-range indices are an error line and change nothing.
    void SetPosition(int index, Vector3 point);
    // Out-of-range indices are an error line and read as the origin.
    Vector3 GetPosition(int index) const;
    // The positions in world space, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;

    template <class V> static void Fields(V& v) {
        v("positions", &LineRenderer::positions);
        v("useWorldSpace", &LineRenderer::useWorldSpace);
        v("width", &LineRenderer::width);
        v("color", &LineRenderer::color);
    }
};

} // namespace rh
