/*
 * Computes the walkable way from the lobby to a point and draws it with two lines. CreateFootSteps
 * asks the navigation for the corners, then tests one segment after another with CheckPathBlock
 * until a block is met. The hit point splits the corners between the lines, and pathBlock keeps
 * the block until the next call resets it.
 */
#include "survivors/FootStepPath.h"

#include "core/world/Main.h"
#include "platform/effects/LineRenderer.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace rh {

namespace {

// Moves a path end onto walkable ground of the same agent type. With none inside the radius the
// point goes into the query unchanged.
Vector3 Snapped(Vector3 p, const NavMeshQueryFilter& filter) {
    if (auto hit = NavMesh::SamplePosition(p, FootStepPath::kSampleRadius, filter))
        return hit->position;
    return p;
}

} // namespace

void FootStepPath::Awake() {
    if (!lineRenderer)
        if (auto* own = GetComponent<LineRenderer>())
            lineRenderer = RefTo(own);
}

// Looks for the component again while the line is unset, so drawing also works before Awake.
LineRenderer* FootStepPath::FirstLine() {
    if (!lineRenderer)
        if (auto* own = GetComponent<LineRenderer>())
            lineRenderer = RefTo(own);
    return lineRenderer.Get();
}

void FootStepPath::CreateFootSteps(Vector3 point, GameObject* caller) {
    // A block found for an earlier container must not close the way to this one, whatever happens below.
    pathBlock.Reset();
    Main* m = Get<Main>();
    GameObject* lobby = m ? m->lobbyPoint.Get() : nullptr;
    if (!lobby) {
        Log::Error(gameObject().name() + ": no lobby point to draw the footsteps from");
        return;
    }
    const Vector3 lobbyPos = lobby->transform().position();
    const NavMeshQueryFilter filter(NavMesh::AllAreas, navMeshSurface ? navMeshSurface->agentTypeID : 0);
    auto path = NavMesh::CalculatePath(Snapped(lobbyPos, filter), Snapped(point, filter), filter);
    if (!path || path->empty()) {
        Log::Info("Path fail");
        return;
    }
    std::vector<Vector3> corners = std::move(*path);
    for (Vector3& c : corners)
        c.y += kLineHeight;

    std::vector<Vector3> first;
    std::optional<Vector3> blockHit;
    // Index of the first corner beyond the block. With corners 0 to 3 and a hit between 1 and 2,
    // the first line gets 0, 1, hit and the second gets hit, 2, 3.
    size_t behind = corners.size();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        first.push_back(corners[i]);
        if (auto hit = CheckPathBlock(corners[i], corners[i + 1], caller)) {
            first.push_back(*hit);
            blockHit = hit;
            behind = i + 1;
            break;
        }
    }
    if (!blockHit)
        first.push_back(corners.back());
    // The first corner was snapped and raised, so the line is put back to start exactly at the
    // lobby point.
    first.front() = lobbyPos;

    if (LineRenderer* line = FirstLine()) {
        line->SetPositions(first);
        line->transform().SetLocalEulerAngles({90, 0, 0});
    }
    if (LineRenderer* rest = lineRenderer1.Get()) {
        // Stays empty on a free way, which wipes the rest drawn for an earlier path.
        std::vector<Vector3> second;
        if (blockHit) {
            second.push_back(*blockHit);
            second.insert(second.end(), corners.begin() + static_cast<std::ptrdiff_t>(behind), corners.end());
        }
        rest->SetPositions(second);
    }
}

void FootStepPath::DestroyFootSteps() {
    if (LineRenderer* line = FirstLine())
        line->SetPositionCount(0);
    if (LineRenderer* rest = lineRenderer1.Get())
        rest->SetPositionCount(0);
}

std::optional<Vector3> FootStepPath::CheckPathBlock(Vector3 start, Vector3 end, GameObject* caller) {
    pathBlock.Reset();
    const Vector3 along = end - start;
    const float length = along.Magnitude();
    // A segment without length gives the ray no direction.
    if (length <= 0)
        return std::nullopt;
    const Ray ray{start, along};
    // Every hit in order, so that the container's own collider in front of a block does not hide it.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, length, LayerMask::Bit(kPathBlockLayer))) {
        GameObject* obj = hit.gameObject;
        if (!obj || obj->layer() != kPathBlockLayer || (caller && obj->IsChildOf(*caller)))
            continue;
        debugRay = ray;
        // The component may sit above or below the collider, so both ways are searched.
        IRemovablePathBlock* block = obj->GetComponentInParent<IRemovablePathBlock>();
        if (!block)
            block = obj->GetComponentInChildren<IRemovablePathBlock>();
        pathBlock = PathBlockRef(block);
        return hit.point;
    }
    return std::nullopt;
}

} // namespace rh
