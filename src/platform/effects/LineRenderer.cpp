/*
 * Stores a line's points exactly as given and converts them to world space only when asked, so
 * switching useWorldSpace reinterprets the stored points without changing them.
 */
#include "platform/effects/LineRenderer.h"

#include "platform/io/Log.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace rh {

void LineRenderer::SetPositionCount(int count) {
    // Shrinking drops points from the end; growing keeps the existing ones in place.
    positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    positions.assign(points.begin(), points.end());
}

void LineRenderer::SetPosition(int index, Vector3 point) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer \"" + name() + "\": SetPosition index " + std::to_string(index) +
                   " out of range (count " + std::to_string(positionCount()) + ")");
        return;
    }
    positions[static_cast<size_t>(index)] = point;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer \"" + name() + "\": GetPosition index " + std::to_string(index) +
                   " out of range (count " + std::to_string(positionCount()) + ")");
        return Vector3::zero();
    }
    return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace)
        return positions;
    // Local points go through the transform as it stands at this call. The result is a separate
    // copy, so it does not follow the object when it moves later.
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (Vector3 p : positions)
        out.push_back(transform().TransformPoint(p));
    return out;
}

} // namespace rh
