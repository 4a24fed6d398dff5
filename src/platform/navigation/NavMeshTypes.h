#pragma once
#include "platform/base/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Enum.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rh {

class Component;
class GameObject;

namespace NavMesh {
inline constexpr int AllAreas = -1;
inline constexpr int WalkableArea = 0;
} // namespace NavMesh

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
};

// Which part of the mesh a query may use. Converts from an area mask, so `SamplePosition(p, 5,
// NavMesh::AllAreas)` reads as it does in game code.
struct NavMeshQueryFilter {
    int areaMask = NavMesh::AllAreas;
    int agentTypeID = 0;

    NavMeshQueryFilter(int mask = NavMesh::AllAreas, int agentType = 0)
        : areaMask(mask), agentTypeID(agentType) {}
};

// Where a surface takes its sources from. The numbers are authored: never renumber.
enum class CollectObjects : int { All = 0, Volume = 1, Children = 2 };
enum class NavMeshCollectGeometry : int { RenderMeshes = 0, PhysicsColliders = 1 };
enum class NavMeshBuildSourceShape : int {
    Mesh = 0,
    Terrain = 1,
    Box = 2,
    Sphere = 3,
    Capsule = 4,
    ModifierBox = 5
};

template <> struct EnumTraits<CollectObjects> {
    static constexpr std::string_view typeName = "CollectObjects";
    static std::span<const EnumEntry<CollectObjects>> Entries();
};
template <> struct EnumTraits<NavMeshCollectGeometry> {
    static constexpr std::string_view typeName = "NavMeshCollectGeometry";
    static std::span<const EnumEntry<NavMeshCollectGeometry>> Entries();
};

// The agent a mesh is built for, and the voxel resolution it is built at.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentSlope = 45.0f; // degrees
    float agentClimb = 0.75f;
    float voxelSize = 0.1666667f;
    int tileSize = 256; // voxels per tile side
    float minRegionArea = 2.0f;
};

// One piece of geometry a build consumes, in world space. Equal sources give equal meshes, which lets
// an updater skip rebuilding when nothing changed.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    Vector3 size = Vector3::one(); // box size; sphere (diameter, -, -); capsule (diameter, height, -)
    int area = NavMesh::WalkableArea;
    Ref<Component> component; // the collider (or other component) the source was made from

    bool operator==(const NavMeshBuildSource& o) const {
        return shape == o.shape && position == o.position && rotation == o.rotation && scale == o.scale &&
               size == o.size && area == o.area && component == o.component;
    }
};

// A per-object override of a collection: everything under `root` gets `area` (when `overrideArea`), or
// is left out of the build.
struct NavMeshBuildMarkup {
    Ref<GameObject> root;
    bool overrideArea = false;
    int area = NavMesh::WalkableArea;
    bool ignoreFromBuild = false;
};

// What a collection of sources looks at.
struct NavMeshCollectRequest {
    GameObject* root = nullptr;   // only this hierarchy; null: the whole scene
    std::optional<Bounds> bounds; // only sources whose world bounds meet this box
    int layerMask = -1;
    NavMeshCollectGeometry geometry = NavMeshCollectGeometry::RenderMeshes;
    int defaultArea = NavMesh::WalkableArea;
    bool ignoreNavMeshAgent = true;
    bool ignoreNavMeshObstacle = true;
    std::vector<NavMeshBuildMarkup> markups;
};

// Built mesh data owned by the navigation back end; the layer passes it around without looking inside.
class NavMeshData {
public:
    virtual ~NavMeshData() = default;
};

} // namespace rh
