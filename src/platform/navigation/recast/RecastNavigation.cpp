/*
 * Turns source lists into tiled Detour meshes, keeps them up to date and answers position and path
 * queries on them. StartJob gives the pool one task per tile, and the main thread later swaps the
 * results into a RecastMeshData. BuildNavMeshData waits for its job at once, while StartUpdate
 * queues an operation in pending_, which CompleteThrough applies oldest first. Each mesh remembers
 * its latest request, so an update can rebuild just the tiles whose sources or carves differ.
 * Frame drives the rest in order: missing meshes, due updates, moved obstacles, then agents.
 */
#include "platform/navigation/recast/RecastNavigation.h"

#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/recast/BuildPool.h"
#include "platform/navigation/recast/RecastMeshData.h"

#include <DetourAssert.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <RecastAssert.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// The shipped libraries keep their asserts whatever our build does; with NDEBUG the headers hide the
// hooks, so they are declared here as the libraries export them.
#ifdef NDEBUG
typedef void(rcAssertFailFunc)(const char* expression, const char* file, int line);
void rcAssertFailSetCustom(rcAssertFailFunc* assertFailFunc);
typedef void(dtAssertFailFunc)(const char* expression, const char* file, int line);
void dtAssertFailSetCustom(dtAssertFailFunc* assertFailFunc);
#endif

namespace rh {

namespace recast {

// One rebuild's tiles, shared by the workers (each writes only its own slot) and the main thread.
struct BuildJob {
    std::shared_ptr<const BuildInput> input;
    // Tile numbers run along x first: number = z * tilesX + x. The result for tiles[i] is stored
    // in results[i].
    std::vector<int> tiles;
    std::vector<TileData> results;
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by the mutex, as is workerSeconds. At zero all results are written and the main
    // thread may take them.
    size_t remaining = 0;
    double workerSeconds = 0.0;

    void Wait() {
        std::unique_lock lock(mutex);
        // A job without tiles starts with nothing remaining, so this returns at once for it.
        done.wait(lock, [this] { return remaining == 0; });
    }
    bool Finished() {
        std::lock_guard lock(mutex);
        return remaining == 0;
    }
};

} // namespace recast

using namespace recast;

namespace {

// The libraries were built with their asserts on. A failed one must not abort the game: it is queued
// (it may fire on a worker) and written to the log by the main thread.
std::mutex& LibraryMessageMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& LibraryMessages() {
    static std::vector<std::string> v;
    return v;
}
// Runs on whichever thread hit the assert, so it only appends under the lock and leaves the
// logging to DrainLibraryMessages.
void OnLibraryAssert(const char* expression, const char* file, int line) {
    std::lock_guard lock(LibraryMessageMutex());
    LibraryMessages().push_back(std::string("Navigation library check failed: ") +
                                (expression ? expression : "?") + " at " + (file ? file : "?") + ":" +
                                std::to_string(line));
}
void InstallAssertHandlers() {
    static std::once_flag once;
    // The handlers are global to the process, so one installation serves every navigation object.
    std::call_once(once, [] {
        rcAssertFailSetCustom(&OnLibraryAssert);
        dtAssertFailSetCustom(&OnLibraryAssert);
    });
}

int DefaultThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // One core is left for the main thread. Eight cores give 4 workers and three give 2;
    // hardware_concurrency may report 0, which still gives 1.
    return std::clamp(cores - 1, 1, 4);
}

bool IsEmpty(const Bounds& b) {
    // Only the extents count: a box of no size means "no bounds given", wherever its centre is.
    return b.extents == Vector3::zero();
}

std::int64_t CurrentFrame() {
    Engine* e = Engine::Current();
    return e ? e->time().frameCount : 0;
}

// Order-independent identity of a source for finding what changed between two lists.
size_t SourceKey(const NavMeshBuildSource& s) {
    auto mix = [](size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
    auto f = [](float x) { return std::hash<float>()(x); };
    size_t h = std::hash<int>()(static_cast<int>(s.shape));
    for (float x : {s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z,
                    s.rotation.w, s.scale.x, s.scale.y, s.scale.z, s.size.x, s.size.y, s.size.z})
        h = mix(h, f(x));
    h = mix(h, std::hash<int>()(s.area));
    // The component's identity is mixed in, so equal shapes from two colliders get keys of their
    // own.
    return mix(h, std::hash<const void*>()(s.component.Identity()));
}

// The sources in one list and not in the other (as multisets), both ways.
std::vector<const NavMeshBuildSource*> ChangedSources(const std::vector<NavMeshBuildSource>& a,
                                                      const std::vector<NavMeshBuildSource>& b) {
    // Points into the caller's list, as do the results of ChangedSources, so both lists must stay
    // unmoved while the results are in use.
    struct Keyed {
        size_t key;
        const NavMeshBuildSource* s;
    };
    auto keyed = [](const std::vector<NavMeshBuildSource>& v) {
        std::vector<Keyed> out;
        out.reserve(v.size());
        for (const auto& s : v)
            out.push_back({SourceKey(s), &s});
        std::sort(out.begin(), out.end(), [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
        return out;
    };
    std::vector<Keyed> ka = keyed(a), kb = keyed(b);
    std::vector<const NavMeshBuildSource*> changed;
    size_t i = 0, j = 0;
    // Merges the two sorted lists. With keys 1, 3, 3 against 3, 4 the 1 is changed, one pair of 3s
    // cancels, and the second 3 and the 4 are changed. A collider that moved shows up twice, with
    // its old and its new record, which is what gets the tiles under both places rebuilt.
    while (i < ka.size() || j < kb.size()) {
        if (j == kb.size() || (i < ka.size() && ka[i].key < kb[j].key)) {
            changed.push_back(ka[i++].s);
        } else if (i == ka.size() || kb[j].key < ka[i].key) {
            changed.push_back(kb[j++].s);
        } else {
            // Same key: equal records cancel; a hash collision of different records counts as both changed.
            if (!(*ka[i].s == *kb[j].s)) {
                changed.push_back(ka[i].s);
                changed.push_back(kb[j].s);
            }
            ++i;
            ++j;
        }
    }
    return changed;
}

} // namespace

RecastNavigation::RecastNavigation() : RecastNavigation(Options{}) {}

RecastNavigation::RecastNavigation(Options o) : options(o) {
    // Comes before the pool, so that no worker can reach a library assert while the default
    // handler is still in place.
    InstallAssertHandlers();
    pool_ = std::make_unique<BuildPool>(options.workerThreads > 0 ? options.workerThreads : DefaultThreads());
}

RecastNavigation::~RecastNavigation() {
    // Workers finish what they hold before the pool goes; nothing they touch belongs to this object.
    pool_.reset();
    // Operations may outlive this object. They watch this token, and once it has expired they no
    // longer call back through nav_.
    alive_.reset();
}

int RecastNavigation::workerThreads() const {
    return pool_->threadCount();
}

Engine* RecastNavigation::CurrentEngine() const {
    Engine* e = Engine::Current();
    // Without a running engine, the one last seen by a frame, a surface, an obstacle or a scene
    // change is used.
    return e ? e : engine_;
}

void RecastNavigation::DrainLibraryMessages() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(LibraryMessageMutex());
        // The swap empties the queue under the lock and the logging happens after it, so a worker
        // that hits an assert does not wait for the log.
        lines.swap(LibraryMessages());
    }
    for (auto& l : lines)
        Log::Error(l);
}

// --- settings and data ---------------------------------------------------------------------------------

NavMeshBuildSettings RecastNavigation::GetSettingsByID(int agentTypeID) {
    for (auto& s : settings_)
        if (s.agentTypeID == agentTypeID)
            return s;
    // Half the agent radius per voxel is as fine as the erosion needs: a radius of 0.5 erodes exactly two
    // voxels (0.2-unit voxels eroded 0.6, at 1.6 times the voxel count).
    // 14-unit tiles are smaller than the struct's default so that a building of about 10 x 10, with the
    // border a tile reads around itself, touches at most 2 x 2 tiles of a millisecond or so each.
    NavMeshBuildSettings s;
    s.agentTypeID = agentTypeID;
    s.voxelSize = 0.25f;
    s.tileSize = 56;
    return s;
}

void RecastNavigation::SetSettings(const NavMeshBuildSettings& settings) {
    // One entry is kept per agent type. Meshes that exist already keep the settings they were
    // built with.
    for (auto& s : settings_)
        if (s.agentTypeID == settings.agentTypeID) {
            s = settings;
            return;
        }
    settings_.push_back(settings);
}

std::vector<std::shared_ptr<RecastMeshData>> RecastNavigation::LiveData(int agentTypeID, bool anyType) {
    std::vector<std::shared_ptr<RecastMeshData>> out;
    // data_ holds weak references, so a mesh lives only as long as someone outside holds it. The
    // returned strong pointers keep the meshes alive while the caller loops over them.
    std::erase_if(data_, [](const std::weak_ptr<RecastMeshData>& w) { return w.expired(); });
    // Data whose reset failed has no mesh and is passed over.
    for (auto& w : data_)
        if (auto d = w.lock(); d && d->mesh && (anyType || d->settings.agentTypeID == agentTypeID))
            out.push_back(std::move(d));
    return out;
}

bool RecastNavigation::HasMesh() {
    // This may build the missing meshes and block until they are ready.
    EnsureMeshes();
    return !LiveData(0, true).empty();
}

// Only registers the surface; the build itself waits for the next EnsureMeshes. Registering twice
// is harmless, as a known surface is not added again.
void RecastNavigation::SurfaceEnabled(NavMeshSurface& surface) {
    engine_ = &surface.engine();
    for (auto& s : surfaces_)
        if (s.Get() == &surface)
            return;
    surfaces_.push_back(surface.RefAs<NavMeshSurface>());
}

void RecastNavigation::EnsureMeshes() {
    std::erase_if(surfaces_, [](const Ref<NavMeshSurface>& s) { return !s; });
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        NavMeshSurface* s = surfaces_[i].Get();
        // Having data is what marks a surface as built. Clearing navMeshData makes the next call
        // build it again, and a build that returned null is tried again as well.
        if (!s || !s->isActiveAndEnabled() || s->navMeshData)
            continue;
        s->navMeshData = BuildNavMeshData(GetSettingsByID(s->agentTypeID),
                                          CollectSources(s->CollectRequest()), s->BuildBounds());
    }
}

std::shared_ptr<BuildInput> RecastNavigation::MakeInput(const NavMeshBuildSettings& settings,
                                                        const std::vector<NavMeshBuildSource>& sources,
                                                        std::vector<CarveVolume> carves,
                                                        const Bounds& bounds) {
    auto in = std::make_shared<BuildInput>();
    in->settings = settings;
    in->solids.reserve(sources.size());
    Bounds around;
    bool first = true;
    for (const auto& src : sources) {
        SolidShape s;
        if (!SolidFromSource(src, s))
            continue;
        // The first solid replaces the default box instead of growing it; otherwise the origin
        // would count as part of the geometry.
        if (first)
            around = s.bounds;
        else
            around.Encapsulate(s.bounds);
        first = false;
        in->solids.push_back(s);
    }
    Bounds b = bounds;
    // Given bounds win over the geometry. With none, the grid covers the solids.
    if (IsEmpty(b))
        b = around;
    else if (b.size().y <= 0.0f && !first) // a flat volume: take the heights from the geometry
        b = Bounds::FromMinMax({b.min().x, around.min().y, b.min().z},
                               {b.max().x, around.max().y, b.max().z});
    in->grid = MakeGrid(settings, b);
    in->carves = std::move(carves);
    return in;
}

std::shared_ptr<BuildJob> RecastNavigation::StartJob(std::shared_ptr<const BuildInput> input,
                                                     std::vector<int> tiles) {
    auto job = std::make_shared<BuildJob>();
    job->input = std::move(input);
    job->tiles = std::move(tiles);
    // All slots exist before the first task is posted, so the vector does not move while workers
    // write into it.
    job->results.resize(job->tiles.size());
    // The full count is set before posting as well. Counting up along the way could let a fast
    // worker reach zero while tiles are still being added.
    job->remaining = job->tiles.size();
    for (size_t i = 0; i < job->tiles.size(); ++i)
        pool_->Post([job, i] {
            // The task holds the job by shared pointer, so input and results stay alive until the
            // last worker is through, even if the operation was dropped.
            const auto start = std::chrono::steady_clock::now();
            const int t = job->tiles[i];
            // Splits the tile number into its cell: with 3 tiles along x, number 7 is x 1, z 2.
            TileData tile = BuildTile(*job->input, t % job->input->grid.tilesX, t / job->input->grid.tilesX);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The tile was built without the lock; only storing it and counting down need it, so
            // workers do not hold each other up.
            std::lock_guard lock(job->mutex);
            job->results[i] = std::move(tile);
            job->workerSeconds += took;
            if (--job->remaining == 0)
                job->done.notify_all();
        });
    return job;
}

std::shared_ptr<NavMeshData>
RecastNavigation::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                   const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds) {
    auto data = std::make_shared<RecastMeshData>();
    // The carves are read once, so the set that is cut and the set that is remembered below are
    // the same.
    std::vector<CarveVolume> carves = CurrentCarves();
    auto input = MakeInput(settings, sources, carves, bounds);
    if (!data->Reset(settings, input->grid, 128))
        return nullptr;
    std::vector<int> tiles(static_cast<size_t>(input->grid.TileCount()));
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = static_cast<int>(i);
    auto job = StartJob(input, std::move(tiles));
    // Blocks the caller until each tile is built, so the returned mesh is ready for use.
    job->Wait();
    data->ApplyTiles(job->results);
    // The remembered request is the base for the diff in StartUpdate; without it the first update
    // would rebuild everything.
    data->requested = true;
    data->requestedSources = sources;
    data->requestedCarves = std::move(carves);
    // Only a weak reference is kept here. The caller owns the mesh.
    data_.push_back(data);
    DrainLibraryMessages();
    return data;
}

std::shared_ptr<AsyncOperation>
RecastNavigation::UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data,
                                         const NavMeshBuildSettings& settings,
                                         std::vector<NavMeshBuildSource> sources, const Bounds& bounds) {
    auto mine = std::dynamic_pointer_cast<RecastMeshData>(data);
    // A null pointer ends up here too, as the cast of an empty pointer is empty.
    if (!mine) {
        Log::Error("Navigation: UpdateNavMeshDataAsync needs mesh data this navigation built");
        return nullptr;
    }
    return StartUpdate(mine, settings, std::move(sources), CurrentCarves(), bounds);
}

std::shared_ptr<RecastBuildOperation>
RecastNavigation::StartUpdate(const std::shared_ptr<RecastMeshData>& data,
                              const NavMeshBuildSettings& settings, std::vector<NavMeshBuildSource> sources,
                              std::vector<CarveVolume> carves, const Bounds& bounds) {
    auto input = MakeInput(settings, sources, carves, bounds);
    auto op = std::make_shared<RecastBuildOperation>();
    op->nav_ = this;
    op->navAlive_ = alive_;
    op->data_ = data;
    // CompleteDue and IsDone compare with this frame, so an update is normally not swapped in
    // during the frame that started it.
    op->startFrame_ = CurrentFrame();

    // The diff is taken against the latest request, not the mesh in use: earlier pending rebuilds are
    // swapped in first, so together they give the state of this request.
    std::vector<int> tiles;
    op->newMesh_ =
        !data->requested || !(input->grid == data->grid) || !SameSettings(settings, data->settings);
    // A new mesh starts empty, so each tile of its grid has to be built.
    if (op->newMesh_) {
        tiles.resize(static_cast<size_t>(input->grid.TileCount()));
        for (size_t i = 0; i < tiles.size(); ++i)
            tiles[i] = static_cast<int>(i);
    } else {
        for (const NavMeshBuildSource* s : ChangedSources(data->requestedSources, sources)) {
            SolidShape solid;
            // Old and new records are treated alike: a removed solid needs the tiles it leaves
            // rebuilt just as an added one needs those it enters.
            if (SolidFromSource(*s, solid))
                TilesTouching(input->grid, settings, solid.bounds, tiles);
        }
        // Finds the volumes of a that have no exact equal in b. It runs both ways, first for
        // carves that went and then for those that came, so a moved obstacle touches the tiles at
        // both its places.
        auto carveChanged = [&](const std::vector<CarveVolume>& a, const std::vector<CarveVolume>& b) {
            for (const auto& c : a)
                if (std::find(b.begin(), b.end(), c) == b.end())
                    TilesTouching(input->grid, settings, c.bounds, tiles);
        };
        carveChanged(data->requestedCarves, carves);
        carveChanged(carves, data->requestedCarves);
        // Neighbouring changes often touch the same tile. Without removing the duplicates two
        // workers would build it and it would be swapped in twice.
        std::sort(tiles.begin(), tiles.end());
        tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    }
    data->requested = true;
    // Must follow the diff, which still reads both lists. It is recorded before the tiles are
    // ready so that the next update compares with this request.
    data->requestedSources = std::move(sources);
    data->requestedCarves = std::move(carves);
    op->job_ = StartJob(std::move(input), std::move(tiles));
    pending_.push_back(op);
    return op;
}

// Applies from the front because a later operation may hold only what differs from an earlier
// request; out of order, older tiles would overwrite newer ones. With a null `last`, or one that
// is not queued, the whole queue is completed.
void RecastNavigation::CompleteThrough(const RecastBuildOperation* last) {
    while (!pending_.empty()) {
        // The local pointer keeps the operation alive once it has left the queue.
        std::shared_ptr<RecastBuildOperation> op = pending_.front();
        pending_.pop_front();
        Apply(*op);
        if (op.get() == last)
            break;
    }
    DrainLibraryMessages();
}

void RecastNavigation::CompletePendingUpdates() {
    CompleteThrough(nullptr);
}

void RecastNavigation::CompleteDue(std::int64_t frame) {
    const RecastBuildOperation* last = nullptr;
    // Finds the newest operation from an earlier frame and completes everything up to it. With
    // updates started in frames 10, 11 and 12, frame 12 swaps in the first two.
    for (auto& op : pending_)
        if (op->startFrame_ < frame)
            last = op.get();
    if (last)
        CompleteThrough(last);
}

void RecastNavigation::Apply(RecastBuildOperation& op) {
    // If workers are still busy, the main thread waits for them here.
    op.job_->Wait();
    // Set before the early returns, so the operation counts as done even when its mesh is gone or
    // the reset fails.
    op.applied_ = true;
    auto data = op.data_.lock();
    if (!data)
        return; // its surface went away meanwhile
    if (op.newMesh_) {
        if (!data->Reset(op.job_->input->settings, op.job_->input->grid, data->crowdCapacity))
            return;
    }
    const SwappedTiles swapped = data->ApplyTiles(op.job_->results);
    // If the tiles came out the same there is nothing to check again. After a new mesh there is,
    // even without any tiles, since the old polygon references are dead.
    if (!swapped.empty() || op.newMesh_)
        Revalidate(data, op.newMesh_, swapped);
}

// --- obstacles -----------------------------------------------------------------------------------------

void RecastNavigation::ObstacleChanged(NavMeshObstacle& obstacle) {
    engine_ = &obstacle.engine();
    // Set for known obstacles as well. The work itself is left to UpdateCarves, so several changes
    // in a frame lead to one round of updates.
    carvesDirty_ = true;
    for (auto& o : obstacles_)
        if (o.Get() == &obstacle)
            return;
    obstacles_.push_back(obstacle.RefAs<NavMeshObstacle>());
}

std::vector<CarveVolume> RecastNavigation::CurrentCarves() {
    // Dead references have to go first, since the loop below uses each one without a check.
    std::erase_if(obstacles_, [](const Ref<NavMeshObstacle>& o) { return !o; });
    std::vector<CarveVolume> out;
    for (auto& o : obstacles_)
        if (o->isActiveAndEnabled())
            out.push_back(CarveFromBox(o->WorldBox()));
    return out;
}

void RecastNavigation::UpdateCarves() {
    // The flag matters even with no obstacles left: the hole cut by the last one still has to be
    // filled.
    if (obstacles_.empty() && !carvesDirty_)
        return;
    std::vector<CarveVolume> now = CurrentCarves();
    // A moving obstacle is cut again only once it has moved a little, not every frame.
    bool changed = carvesDirty_ || now.size() != carves_.size();
    // The comparison is with the carves last cut, not with the last frame, so slow movement adds
    // up. The limits are 0.1 units (0.01 squared) and 2 degrees: an obstacle drifting 0.04 a frame
    // is cut again on the third frame, at 0.12. The sizes are known to be equal here, so the index
    // fits both lists.
    for (size_t i = 0; !changed && i < now.size(); ++i)
        changed = (now[i].box.center - carves_[i].box.center).SqrMagnitude() > 0.01f ||
                  Quaternion::Angle(now[i].box.rotation, carves_[i].box.rotation) > 2.0f ||
                  !(now[i].box.halfExtents == carves_[i].box.halfExtents);
    carvesDirty_ = false;
    if (!changed)
        return;
    carves_ = now;
    for (auto& data : LiveData(0, true)) {
        // A mesh whose latest request already holds exactly these carves, such as one just built,
        // needs no update.
        if (data->requestedCarves.size() == now.size() &&
            std::equal(now.begin(), now.end(), data->requestedCarves.begin()))
            continue;
        // The same sources and grid: only the tiles under the obstacles that changed are rebuilt.
        Bounds b = Bounds::FromMinMax(
            {data->grid.originX, data->grid.minY, data->grid.originZ},
            {data->grid.originX + data->grid.tileWorld * static_cast<float>(data->grid.tilesX),
             data->grid.maxY,
             data->grid.originZ + data->grid.tileWorld * static_cast<float>(data->grid.tilesZ)});
        // The box spans the mesh's whole grid so that MakeInput arrives at the same grid again. A
        // different one would make StartUpdate rebuild the entire mesh.
        StartUpdate(data, data->settings, data->requestedSources, now, b);
    }
}

// --- operation -----------------------------------------------------------------------------------------

bool RecastBuildOperation::IsDone() const {
    if (applied_)
        return true;
    if (navAlive_.expired()) {
        // The navigation is gone, so nobody will swap the tiles in. The wait only makes sure that
        // the workers have finished.
        job_->Wait();
        return true;
    }
    // Within the starting frame the answer is no, even if the workers are through. Without a
    // running engine there are no frames to wait for, so the update is completed at once.
    if (CurrentFrame() <= startFrame_ && Engine::Current())
        return false;
    nav_->CompleteThrough(this);
    return true;
}

float RecastBuildOperation::Progress() const {
    if (applied_)
        return 1.0f;
    std::lock_guard lock(job_->mutex);
    const size_t total = job_->tiles.size();
    // Built tiles reach at most 0.99, as 1 is kept for the moment the update is applied. Three of
    // four tiles give 0.7425.
    return total == 0 ? 0.99f
                      : 0.99f * static_cast<float>(total - job_->remaining) / static_cast<float>(total);
}

double RecastBuildOperation::WorkerSeconds() const {
    std::lock_guard lock(job_->mutex);
    // Adds up the time of all workers, so it can be more than the time that passed.
    return job_->workerSeconds;
}

void RecastBuildOperation::WaitForWorkers() const {
    // Waits for the tiles only; swapping them in still takes IsDone or a later frame.
    job_->Wait();
}

size_t RecastBuildOperation::TileCount() const {
    // Needs no lock, because the tile list is fixed before the first worker starts.
    return job_->tiles.size();
}

// --- queries -------------------------------------------------------------------------------------------

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "32-bit polygon references");

bool RecastNavigation::FindNearest(RecastMeshData& data, Vector3 pos, float radius, int areaMask,
                                   FoundPoint& out, bool widen) const {
    // Written as a negated comparison so that NaN is refused along with negative radii.
    if (!data.query || !(radius >= 0.0f))
        return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(FilterFlags(areaMask));
    filter.setExcludeFlags(0);
    const float p[3] = {pos.x, pos.y, pos.z};
    // Widening the search upwards step by step prefers the ground an agent stood on to a roof above it.
    const float heights[3] = {data.settings.agentClimb + 0.1f, data.settings.agentHeight, radius};
    // Without widening only the last step runs, one search with the full radius.
    for (int step = widen ? 0 : 2; step < 3; ++step) {
        // No step reaches higher than the radius. With a climb of 0.4, a height of 1.8 and a
        // radius of 2 the half heights are 0.5, 1.8 and 2.
        const float ext[3] = {radius, std::min(heights[step], radius), radius};
        dtPolyRef ref = 0;
        float nearest[3];
        // Success with ref 0 means nothing was found; the point may also lie outside the box's sphere.
        if (dtStatusFailed(data.query->findNearestPoly(p, ext, &filter, &ref, nearest)) || ref == 0)
            continue;
        Vector3 at(nearest[0], nearest[1], nearest[2]);
        const float d = Vector3::Distance(at, pos);
        // The corners of the box lie beyond the radius: for radius 2 up to about 3.46 away. A hit
        // out there does not end the search, and the next taller box is still tried.
        if (d > radius)
            continue;
        out = {ref, at, d};
        return true;
    }
    return false;
}

std::optional<NavMeshHit> RecastNavigation::SamplePosition(Vector3 source, float maxDistance,
                                                           const NavMeshQueryFilter& filter) {
    if (!(maxDistance >= 0.0f))
        return std::nullopt;
    EnsureMeshes();
    // Takes meshes of any agent type, since this only asks whether there is navigation at all.
    auto all = LiveData(filter.agentTypeID, true);
    if (all.empty())
        return NavMeshHit{source, 0.0f}; // no mesh in this scene: every point stands where it is
    std::optional<NavMeshHit> best;
    // Now only meshes for this agent type count. If just other types have one, the result is empty
    // rather than the source point.
    for (auto& d : LiveData(filter.agentTypeID)) {
        FoundPoint f;
        if (FindNearest(*d, source, maxDistance, filter.areaMask, f, false) &&
            (!best || f.distance < best->distance))
            best = NavMeshHit{f.point, f.distance};
    }
    return best;
}

std::optional<std::vector<Vector3>> RecastNavigation::CalculatePath(Vector3 from, Vector3 to,
                                                                    const NavMeshQueryFilter& filter) {
    EnsureMeshes();
    // With no mesh at all the way is a straight line, in keeping with SamplePosition, which then
    // accepts every point.
    if (LiveData(filter.agentTypeID, true).empty())
        return std::vector<Vector3>{from, to};
    constexpr float kEndSearch = 2.0f;
    // The first mesh that holds both ends and gives a path is used; the results of several meshes
    // are not compared.
    for (auto& d : LiveData(filter.agentTypeID)) {
        FoundPoint a, b;
        if (!FindNearest(*d, from, kEndSearch, filter.areaMask, a, true) ||
            !FindNearest(*d, to, kEndSearch, filter.areaMask, b, true))
            continue;
        dtQueryFilter qf;
        qf.setIncludeFlags(FilterFlags(filter.areaMask));
        qf.setExcludeFlags(0);
        constexpr int kMaxPolys = 2048;
        std::vector<dtPolyRef> polys(kMaxPolys);
        int npolys = 0;
        const float pa[3] = {a.point.x, a.point.y, a.point.z}, pb[3] = {b.point.x, b.point.y, b.point.z};
        if (dtStatusFailed(d->query->findPath(a.ref, b.ref, pa, pb, &qf, polys.data(), &npolys, kMaxPolys)) ||
            npolys == 0)
            continue;
        // Detour also reports success when it only got closer to the goal, so the status is not
        // enough: the last polygon must be the one the end stands on.
        if (polys[static_cast<size_t>(npolys - 1)] != b.ref)
            return std::nullopt; // only part of the way: the end cannot be reached
        constexpr int kMaxCorners = 512;
        std::vector<float> corners(kMaxCorners * 3);
        int ncorners = 0;
        // Pulls the chain of polygons tight into corner points. They start and end at the points
        // found on the mesh, which can differ from `from` and `to` by up to the search radius.
        if (dtStatusFailed(d->query->findStraightPath(pa, pb, polys.data(), npolys, corners.data(), nullptr,
                                                      nullptr, &ncorners, kMaxCorners)) ||
            ncorners == 0)
            continue;
        std::vector<Vector3> out;
        out.reserve(static_cast<size_t>(ncorners));
        for (int i = 0; i < ncorners; ++i)
            out.emplace_back(corners[static_cast<size_t>(i * 3)], corners[static_cast<size_t>(i * 3 + 1)],
                             corners[static_cast<size_t>(i * 3 + 2)]);
        return out;
    }
    return std::nullopt;
}

// --- frame ---------------------------------------------------------------------------------------------

void RecastNavigation::Frame(Engine& engine) {
    engine_ = &engine;
    DrainLibraryMessages();
    EnsureMeshes();
    // Runs before UpdateCarves, so updates that the obstacles start below wait for a later frame
    // and give the workers time.
    CompleteDue(engine.time().frameCount);
    UpdateCarves();
    // Without any mesh there is no crowd to step, so the agents are moved directly.
    if (LiveData(0, true).empty()) {
        MoveAgents(engine, engine.time().deltaTime);
        return;
    }
    StepCrowds(engine, engine.time().deltaTime);
}

void RecastNavigation::SceneCleared(Engine& engine) {
    engine_ = &engine;
    // Agents that survive the load keep their slots; those of the old scene are gone.
    for (size_t i = slots_.size(); i-- > 0;)
        if (!slots_[i].ref)
            EraseSlot(i);
    // Surfaces and obstacles that survive the load stay registered, as they would not necessarily
    // announce themselves again.
    std::erase_if(surfaces_, [](const Ref<NavMeshSurface>& s) { return !s; });
    std::erase_if(obstacles_, [](const Ref<NavMeshObstacle>& o) { return !o; });
    // Makes the next UpdateCarves run even if no obstacle is left, so that surviving meshes lose
    // the holes of those that went.
    carvesDirty_ = true;
}

} // namespace rh
