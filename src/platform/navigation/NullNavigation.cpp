/*
 * Answers each navigation query from its arguments alone and keeps no state of its own, so the
 * calls need no order and none of them waits.
 */
#include "platform/navigation/NullNavigation.h"

namespace rh {

namespace {
class CompletedOperation final : public AsyncOperation {
public:
    bool IsDone() const override { return true; }
};
} // namespace

std::optional<NavMeshHit> NullNavigation::SamplePosition(Vector3 source, float maxDistance,
                                                         const NavMeshQueryFilter&) {
    // Written as a negation so that NaN is refused along with negative distances; a distance of 0
    // is accepted.
    if (!(maxDistance >= 0.0f))
        return std::nullopt;
    return NavMeshHit{source, 0.0f};
}

std::optional<std::vector<Vector3>> NullNavigation::CalculatePath(Vector3 from, Vector3 to,
                                                                  const NavMeshQueryFilter&) {
    // Both ends are kept even when they are equal, so a caller gets two corners and never nullopt.
    return std::vector<Vector3>{from, to};
}

std::vector<NavMeshBuildSource> NullNavigation::CollectSources(const NavMeshCollectRequest&) {
    return {};
}

std::shared_ptr<NavMeshData> NullNavigation::BuildNavMeshData(const NavMeshBuildSettings&,
                                                              const std::vector<NavMeshBuildSource>&,
                                                              const Bounds&) {
    return std::make_shared<NavMeshData>();
}

std::shared_ptr<AsyncOperation> NullNavigation::UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData>,
                                                                       const NavMeshBuildSettings&,
                                                                       std::vector<NavMeshBuildSource>,
                                                                       const Bounds&) {
    // Already done when the caller first asks, so polling it ends at once; the data passed in is
    // left untouched.
    return std::make_shared<CompletedOperation>();
}

NavMeshBuildSettings NullNavigation::GetSettingsByID(int agentTypeID) {
    NavMeshBuildSettings s;
    // Any ID is accepted and echoed back; the other settings keep their defaults.
    s.agentTypeID = agentTypeID;
    return s;
}

} // namespace rh
