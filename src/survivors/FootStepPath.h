#pragma once
#include "core/MainRefs.h"
#include "navigation/IRemovablePathBlock.h"
#include "platform/effects/LineRenderer.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Ray.h"

#include <optional>

namespace rh {

// Previews on the ground the way survivors would walk from the lobby to a tapped container. When a
// removable block stands on the way, the first line ends at the block, the rest of the way is drawn by
// the second line, and the block is kept for the loot panel to read.
class FootStepPath : public MainRefs {
public:
    // Blocks are colliders on this layer only.
    static constexpr int kPathBlockLayer = 7;
    static constexpr float kSampleRadius = 10.0f;
    static constexpr float kLineHeight = 0.2f;

    Ref<LineRenderer> lineRenderer;     // up to the first block, or the whole way
    Ref<NavMeshSurface> navMeshSurface; // its agent type is used for the path queries
    Ref<LineRenderer> lineRenderer1;    // the way behind the block
    Ref<IRemovablePathBlock> pathBlock; // the block the last path met, or none
    Ray debugRay;                       // the segment that met the block

    void Awake() override;

    // Draws the way from the lobby point to `point`. `caller` (the tapped container) never counts as a
    // block. When no path exists the lines stay as they were.
    void CreateFootSteps(Vector3 point, GameObject* caller);
    // Hides both lines.
    void DestroyFootSteps();
    // The point where the segment meets a block (and `pathBlock` set to it), or none.
    std::optional<Vector3> CheckPathBlock(Vector3 start, Vector3 end, GameObject* caller);

    template <class V> static void Fields(V& v) {
        v("lineRenderer", &FootStepPath::lineRenderer);
        v("navMeshSurface", &FootStepPath::navMeshSurface);
        v("lineRenderer1", &FootStepPath::lineRenderer1);
    }

private:
    LineRenderer* FirstLine();
};

} // namespace rh
