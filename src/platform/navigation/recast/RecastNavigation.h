#pragma once
#include "platform/base/Ref.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/recast/TileBuild.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rh {

class NavMeshObstacle;
class NavMeshSurface;

namespace recast {
class BuildPool;
class RecastMeshData;
struct BuildJob;
struct SwappedTiles;
} // namespace recast

class RecastBuildOperation;

// Navigation on Recast/Detour: tiled meshes built from the scene's colliders, queries, and agents moved
// by a Detour crowd.
//
// Rebuilds run on worker threads from a copy of the sources; the tiles they touch are swapped in on the
// main thread, all together, at the first navigation step (or poll of the operation) of a later frame
// than the one that started them. If the workers are not finished by then the main thread waits for
// them: the frame of the swap never depends on thread timing, so the same inputs give the same agent
// positions. After a swap every agent is checked; one whose polygon is gone is placed on the nearest
// mesh point within `replaceRadius`.
//
// Until a scene has a mesh (no surface, or none built yet) this behaves like the straight-line base:
// points sample as themselves and agents walk straight. Surfaces that are enabled without mesh data
// are built at once when anything first needs the mesh (a sample, a path, an agent's step), which is
// after the whole scene has woken.
class RecastNavigation : public NavigationSystem {
public:
    struct Options {
        int workerThreads = 0; // 0: one fewer than the cores, at most 4, at least 1
        bool avoidance = true;
        int avoidanceQuality = 3; // 0..3
    };

    RecastNavigation();
    explicit RecastNavigation(Options options);
    ~RecastNavigation() override;

    std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance,
                                             const NavMeshQueryFilter& filter) override;
    std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to,
                                                      const NavMeshQueryFilter& filter) override;
    std::vector<NavMeshBuildSource> CollectSources(const NavMeshCollectRequest& request) override;
    std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                  const std::vector<NavMeshBuildSource>& sources,
                                                  const Bounds& bounds) override;
    std::shared_ptr<AsyncOperation> UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data,
                                                           const NavMeshBuildSettings& settings,
                                                           std::vector<NavMeshBuildSource> sources,
                                                           const Bounds& bounds) override;
    NavMeshBuildSettings GetSettingsByID(int agentTypeID) override;
    // Replaces the settings of `settings.agentTypeID` for later builds.
    void SetSettings(const NavMeshBuildSettings& settings);

    bool PlaceAgent(NavMeshAgent& agent) override;
    bool SetAgentDestination(NavMeshAgent& agent, Vector3 target) override;
    bool WarpAgent(NavMeshAgent& agent, Vector3 position) override;
    void ResetAgentPath(NavMeshAgent& agent) override;
    void RemoveAgent(NavMeshAgent& agent) override;
    void SurfaceEnabled(NavMeshSurface& surface) override;
    void ObstacleChanged(NavMeshObstacle& obstacle) override;

    void Frame(Engine& engine) override;
    void SceneCleared(Engine& engine) override;

    // Waits for every started rebuild and swaps them in now (loading screens, tools, benchmarks).
    void CompletePendingUpdates();
    bool HasMesh();
    size_t PendingUpdates() const { return pending_.size(); }
    int workerThreads() const;
    // Time the last step spent inside the Detour crowds, in seconds (for measurements only).
    double lastCrowdUpdateSeconds() const { return lastCrowdSeconds_; }
    // The velocities the crowds' avoidance sampled in their last update: none while every agent rests.
    int lastVelocitySamples() const { return lastVelocitySamples_; }

    float replaceRadius = 10.0f;
    Options options;

private:
    friend class RecastBuildOperation;
    struct FoundPoint {
        std::uint32_t ref = 0; // a Detour polygon reference
        Vector3 point;
        float distance = 0.0f;
    };
    // The mesh point last found for an agent's target. A swap re-requests the targets of every agent
    // whose path or pending request it touched, hundreds at once in a crowd: those whose search area the
    // swap left alone take the point from here, as the same search on the same tiles finds it again.
    struct TargetSnap {
        std::uint64_t generation = 0; // the mesh's generation it was found on; 0: none
        Vector3 target;
        float radius = 0.0f;
        int areaMask = 0;
        bool found = false;
        FoundPoint point;
    };
    // An enabled agent: where it is in which crowd, and what it was asked to do.
    struct AgentSlot {
        Ref<NavMeshAgent> ref;
        NavMeshAgent* agent = nullptr;
        std::weak_ptr<recast::RecastMeshData> data;
        int index = -1; // in the crowd; -1 while not on a mesh
        bool hasTarget = false;
        Vector3 target;
        Vector3 written; // the position last given to the transform
        bool stopped = false;
        float speed = -1.0f, acceleration = -1.0f, radius = -1.0f, height = -1.0f;
        TargetSnap snap;
    };

    std::vector<std::shared_ptr<recast::RecastMeshData>> LiveData(int agentTypeID, bool anyType = false);
    void EnsureMeshes();
    Engine* CurrentEngine() const;
    std::vector<recast::CarveVolume> CurrentCarves();
    std::shared_ptr<recast::BuildInput> MakeInput(const NavMeshBuildSettings& settings,
                                                  const std::vector<NavMeshBuildSource>& sources,
                                                  std::vector<recast::CarveVolume> carves,
                                                  const Bounds& bounds);
    std::shared_ptr<recast::BuildJob> StartJob(std::shared_ptr<const recast::BuildInput> input,
                                               std::vector<int> tiles);
    std::shared_ptr<RecastBuildOperation> StartUpdate(const std::shared_ptr<recast::RecastMeshData>& data,
                                                      const NavMeshBuildSettings& settings,
                                                      std::vector<NavMeshBuildSource> sources,
                                                      std::vector<recast::CarveVolume> carves,
                                                      const Bounds& bounds);
    // Applies every pending update up to and including `last` (all when null), in start order.
    void CompleteThrough(const RecastBuildOperation* last);
    void CompleteDue(std::int64_t frame);
    void Apply(RecastBuildOperation& op);
    void UpdateCarves();
    void DrainLibraryMessages();

    bool FindNearest(recast::RecastMeshData& data, Vector3 pos, float radius, int areaMask, FoundPoint& out,
                     bool widen) const;
    AgentSlot* Slot(const NavMeshAgent& agent);
    AgentSlot& EnsureSlot(NavMeshAgent& agent);
    bool Attach(AgentSlot& slot, float radius);
    void Detach(AgentSlot& slot);
    bool AddToCrowd(AgentSlot& slot, recast::RecastMeshData& data, const float* pos);
    void GrowCrowd(recast::RecastMeshData& data);
    bool RequestTarget(AgentSlot& slot);
    // FindNearest for the slot's target within `replaceRadius`, through the slot's snap.
    bool SnapTarget(AgentSlot& slot, recast::RecastMeshData& data, FoundPoint& out);
    void SyncParams(AgentSlot& slot, bool force);
    void ReadBack(AgentSlot& slot, float dt);
    // After a swap: agents on rebuilt tiles are placed again; the others keep walking, and those whose
    // path went through a rebuilt tile have it planned again.
    void Revalidate(const std::shared_ptr<recast::RecastMeshData>& mesh, bool crowdRebuilt,
                    const recast::SwappedTiles& swapped);
    void EraseSlot(size_t index);
    void StepCrowds(Engine& engine, float dt);

    std::unique_ptr<recast::BuildPool> pool_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Engine* engine_ = nullptr;
    std::vector<NavMeshBuildSettings> settings_;
    std::vector<std::weak_ptr<recast::RecastMeshData>> data_;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
    std::vector<recast::CarveVolume> carves_;
    bool carvesDirty_ = false;
    std::deque<std::shared_ptr<RecastBuildOperation>> pending_;
    std::vector<AgentSlot> slots_;
    std::unordered_map<const NavMeshAgent*, size_t> slotIndex_;
    double lastCrowdSeconds_ = 0.0;
    int lastVelocitySamples_ = 0;
};

// A rebuild started by UpdateNavMeshDataAsync. Done once its tiles are in the mesh.
class RecastBuildOperation : public AsyncOperation {
public:
    bool IsDone() const override;
    float Progress() const override;
    // Worker time summed over the tiles, in seconds (for measurements only, never for decisions).
    double WorkerSeconds() const;
    // Blocks until the workers are done, without swapping.
    void WaitForWorkers() const;
    size_t TileCount() const;

private:
    friend class RecastNavigation;
    RecastNavigation* nav_ = nullptr;
    std::weak_ptr<int> navAlive_;
    std::weak_ptr<recast::RecastMeshData> data_;
    std::shared_ptr<recast::BuildJob> job_;
    bool newMesh_ = false;
    std::int64_t startFrame_ = 0;
    bool applied_ = false;
};

} // namespace rh
