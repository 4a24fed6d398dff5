#pragma once
#include "platform/assets/AssetDatabase.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/SceneLoad.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/time/Time.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace rh {

class Engine;
class Template;

// A piece of the engine that runs beside the components each tick (tweens, physics, navigation, audio,
// the UI event system). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void EarlyFrame(Engine&) {} // before the frame's fixed steps and Update: input
    virtual void FixedStep(Engine&) {}
    virtual void Frame(Engine&) {}     // after every component's Update, before LateUpdate
    virtual void LateFrame(Engine&) {} // after LateUpdate and the routines: drawing, audio mixing
    virtual void SceneCleared(Engine&) {}
};

struct EngineOptions {
    std::filesystem::path contentDir;
    float fixedDeltaTime = 0.02f;
    // Headless runs and tests: a simulated clock that moves only with the loop, starting here.
    bool simulatedClock = false;
    std::optional<DateTime> simulatedStartUtc;
    // Seeds the engine's random numbers (Random::Global() while it runs).
    std::uint64_t seed = 0;
    // The scenes in the build, the loader first; empty: found in the content folder (BuildScenes()).
    std::vector<std::string> buildScenes;
    // How many objects an asynchronous load builds in one frame.
    std::size_t asyncLoadObjectsPerFrame = 400;
};

struct LoadResult {
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The loop: owns the scene, the time, the routines, the content and the systems, and the context through
// which its code reaches what it shares (EngineContext). The newest engine made on a thread is that
// thread's current one between frames; every entry point below makes its own engine current while it
// runs, so engines can take turns on one thread. An engine is used from one thread at a time.
//
// One frame: the clock advances; the systems' early frame (input) runs; the fixed steps that are due run
// (starts, FixedUpdate, systems' fixed step, fixed-step routines, destroys); then starts, Update, systems'
// frame, LateUpdate, routines and timed calls, destroys, systems' late frame (render), end-of-frame routines.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the calling thread's current context (null when none).
    static Engine* Current();

    EngineContext& context() { return *context_; }
    Input& input() { return context_->input(); }
    ServiceLocator& services() { return context_->services(); }
    Random& random() { return context_->random(); }
    Scene& scene() { return *scene_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    AssetDatabase& assets() { return *assets_; }
    SimulatedClock* simulatedClock() { return simClock_.get(); }
    // The preference store: in memory unless the game installs the player's file.
    IPreferences& preferences() { return *preferences_; }
    void SetPreferences(std::unique_ptr<IPreferences> p) {
        if (p)
            preferences_ = std::move(p);
    }
    const EngineOptions& options() const { return options_; }
    // The player's own folder (saves live there); empty when the game has none, and then nothing the
    // player owns is read or written.
    const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
    void SetPersistentDataPath(std::filesystem::path dir) { persistentDataPath_ = std::move(dir); }

    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        systemLookups_.clear();
        return ref;
    }
    // Components ask for their systems every frame: each type's answer is kept until a system is added.
    template <class T> T* GetSystem() const {
        const std::size_t slot = SystemLookupSlot<T>();
        if (slot < systemLookups_.size() && systemLookups_[slot].known)
            return static_cast<T*>(systemLookups_[slot].system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get())))
                break;
        if (slot >= systemLookups_.size())
            systemLookups_.resize(slot + 1);
        systemLookups_[slot] = {found, true};
        return found;
    }

    // Replaces the scene with content/scenes/<name>.json (objects marked to survive loads stay). On any
    // problem nothing changes and every problem is returned. The file is read and built at once; when
    // this is called from inside a frame (a component's tick, a routine, a callback) the old scene is
    // torn down and the new one woken at the end of that frame, so no caller is freed under its feet.
    LoadResult LoadScene(const std::string& name);
    LoadResult LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName);
    LoadResult LoadSceneJson(const Json& doc, const std::string& fileLabel, const std::string& sceneName);
    bool SceneExists(const std::string& name) const;
    std::vector<std::string> SceneNames() const;

    // The loader scene and the level scenes of the game, by these names in the content folder's scenes.
    static constexpr const char* kLoaderSceneName = "Loading Scene";
    static constexpr const char* kLevelScenePrefix = "Scene_";
    // The scenes in the build: the options' list when given, else the loader scene (when there is one)
    // followed by the level scenes "Scene_0", "Scene_1", ... up to the first index without a file.
    std::vector<std::string> BuildScenes() const;
    // How many of them are level scenes.
    int LevelScenesInBuild() const;

    // Starts replacing the scene with content/scenes/<name>.json over the next frames: the file is read,
    // built a part a frame, and swapped in at the end of the frame that finishes it (when the operation
    // allows activation); objects marked to survive loads stay. The old scene plays on meanwhile. A load
    // that cannot be built leaves the scene as it is, is done and failed, and logs every problem. A newer
    // load, asynchronous or not, replaces one still running.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // The asynchronous load still running, if any.
    const std::shared_ptr<SceneLoadOperation>& asyncLoad() const { return asyncLoad_; }

    // Copies of templates or of live objects, woken at once and started before their first tick.
    GameObject* Instantiate(const Template& tpl, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& tpl, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);

    // One frame of `realDelta` unscaled seconds.
    void Frame(double realDelta);
    // Runs frames of `frameDelta` until `seconds` of unscaled time have passed.
    void Advance(double seconds, double frameDelta = 1.0 / 60.0);

    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

private:
    GameObject* Place(std::unique_ptr<GameObject> copy, GameObject* parent, const Vector3* position,
                      const Quaternion* rotation);
    void RunFrame(double realDelta);
    void SwapScene(std::vector<std::unique_ptr<GameObject>> roots, const std::string& sceneName);
    void ApplyPendingLoads();
    void StepAsyncLoad();
    void CancelAsyncLoad(const std::string& why);

    struct PendingLoad {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::string sceneName;
    };

    // First, so that it outlives everything the engine owns: their teardown still reads it.
    std::shared_ptr<EngineContext> context_;
    std::weak_ptr<EngineContext> previousContext_; // current on this thread before this engine
    EngineOptions options_;
    TimeState& time_;
    std::unique_ptr<SimulatedClock> simClock_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<IPreferences> preferences_ = std::make_unique<MemoryPreferences>();
    std::filesystem::path persistentDataPath_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    struct SystemLookup {
        void* system = nullptr; // the T* GetSystem<T> answered
        bool known = false;
    };
    mutable std::vector<SystemLookup> systemLookups_; // by SystemLookupSlot<T>()
    static std::size_t NextSystemLookupSlot();
    template <class T> static std::size_t SystemLookupSlot() {
        static const std::size_t slot = NextSystemLookupSlot();
        return slot;
    }
    std::unique_ptr<Scene> scene_;
    double fixedAccumulator_ = 0.0;
    double timeError_ = 0.0, unscaledTimeError_ = 0.0; // compensation of the time sums
    int busy_ = 0;                                     // inside a frame or a scene swap: scene swaps wait
    std::optional<PendingLoad> pendingLoad_;
    std::shared_ptr<SceneLoadOperation> asyncLoad_;
};

} // namespace rh
