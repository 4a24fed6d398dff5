/*
 * Runs a game as a sequence of frames, each made of zero or more fixed steps, the scene's updates,
 * the systems' passes and the resumed routines. Scene loads are built completely before the
 * running scene is touched, then parked in pendingLoad_ and swapped in only when no frame or swap
 * is on the stack, which busy_ counts. Asynchronous loads are built a few objects per frame and
 * end in the same swap. Public entry points that run scene code first make this engine's context
 * current, so several engines can take turns on one thread.
 */
#include "platform/engine/Engine.h"

#include "platform/assets/ObjectBuilder.h"
#include "platform/engine/TweenSystem.h"
#include "platform/io/Log.h"
#include "platform/text/Printable.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rh {

namespace {
// Counts a nested frame or swap for as long as it runs, even when a callback throws out of it.
struct BusyScope {
    explicit BusyScope(int& n) : count(n) { ++count; }
    ~BusyScope() { --count; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    int& count;
};

// Kahan summation: hours of 1/60 s frames add up to the exact total instead of drifting by
// microseconds, so waits and delays keep landing on the frame that reaches them.
void AddCompensated(double& sum, double& error, double x) {
    // `error` holds what rounding added beyond y last time, and the next call takes it off x. On
    // paper it is zero, so a build that lets the compiler reorder floating-point sums would remove
    // the correction.
    double y = x - error;
    double t = sum + y;
    error = (t - sum) - y;
    sum = t;
}
} // namespace

Engine::Engine(EngineOptions options)
    : context_(std::make_shared<EngineContext>(this, options.seed)), options_(std::move(options)),
      time_(context_->ownTime()) {
    // The context that was current is kept only weakly, so it may die before this engine does.
    if (EngineContext* before = EngineContext::SwapCurrent(context_.get()))
        previousContext_ = before->weak_from_this();
    // A step of zero would keep the fixed-step loop in RunFrame from ever ending, so values that
    // are not positive fall back to 0.02 s.
    time_.fixedDeltaTime = options_.fixedDeltaTime > 0 ? options_.fixedDeltaTime : 0.02f;
    if (options_.simulatedClock) {
        DateTime start = options_.simulatedStartUtc ? *options_.simulatedStartUtc : SystemClock().UtcNow();
        simClock_ = std::make_unique<SimulatedClock>(start);
        time_.clock = simClock_.get();
    }
    assets_ = std::make_unique<AssetDatabase>(options_.contentDir);
    scene_ = std::make_unique<Scene>(this, "Untitled", &routines_);
    AddSystem(std::make_unique<TweenSystem>());
}

std::size_t Engine::NextSystemLookupSlot() {
    // One counter serves the whole process, so no two calls get the same slot. Relaxed order is
    // enough because only the number's uniqueness matters.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Engine::~Engine() {
    {
        ContextScope scope(*context_);
        // Scene objects go first, while the systems and assets still exist and this context is
        // current, because their teardown code may use them.
        scene_->Clear(false);
        routines_.Clear();
        scene_.reset();
        systemLookups_.clear();
        systems_.clear();
        assets_.reset();
    }
    // The thread goes back to what was current before this engine (unless another engine is current now).
    EngineContext& now = EngineContext::Current();
    if (&now == context_.get())
        EngineContext::SwapCurrent(previousContext_.lock().get());
}

bool Engine::SceneExists(const std::string& name) const {
    std::string error;
    auto f = assets_->ContentFile("scenes", name, error);
    return f && std::filesystem::exists(*f);
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code passed in, a missing folder gives an empty list instead of an exception.
    // Directory order is unspecified, hence the sort below, which goes by text: "a10" comes before
    // "a2".
    for (auto& e : std::filesystem::directory_iterator(options_.contentDir / "scenes", ec))
        if (e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

LoadResult Engine::LoadScene(const std::string& name) {
    ContextScope scope(*context_);
    std::string error;
    auto file = assets_->ContentFile("scenes", name, error);
    if (!file)
        return {{error}};
    return LoadSceneFile(*file, name);
}

LoadResult Engine::LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName) {
    ContextScope scope(*context_);
    std::string error;
    auto doc = AssetDatabase::ReadJsonFile(file, error);
    if (!doc)
        return {{error}};
    return LoadSceneJson(*doc, file.string(), sceneName);
}

LoadResult Engine::LoadSceneJson(const Json& doc, const std::string& fileLabel,
                                 const std::string& sceneName) {
    ContextScope scope(*context_);
    SceneBuild build(sceneName, doc, fileLabel, assets_.get());
    build.Finish();
    // A document that fails to build returns here, leaving the running scene, a pending load and
    // an asynchronous load untouched.
    if (build.Failed())
        return {build.errors()};
    CancelAsyncLoad("replaced by loading \"" + sceneName + "\" at once");
    // A later request replaces an earlier one that has not been applied yet.
    pendingLoad_ = PendingLoad{build.TakeRoots(), sceneName};
    // Inside a frame or swap the caller may belong to the scene about to be cleared, so the load
    // waits for the outermost Frame or for the running ApplyPendingLoads. An empty result
    // therefore means the scene was built, not that it is already in place.
    if (busy_ == 0)
        ApplyPendingLoads();
    return {};
}

std::vector<std::string> Engine::BuildScenes() const {
    if (!options_.buildScenes.empty())
        return options_.buildScenes;
    std::vector<std::string> out;
    if (SceneExists(kLoaderSceneName))
        out.push_back(kLoaderSceneName);
    // Numbers are tried until the first gap: with levels 0, 1 and 3 present, only 0 and 1 are
    // listed.
    for (int i = 0;; ++i) {
        std::string name = kLevelScenePrefix + std::to_string(i);
        if (!SceneExists(name))
            break;
        out.push_back(std::move(name));
    }
    return out;
}

int Engine::LevelScenesInBuild() const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that adds 1 or 0.
    for (const std::string& s : BuildScenes())
        n += s.rfind(kLevelScenePrefix, 0) == 0;
    return n;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
    ContextScope scope(*context_);
    std::string error;
    auto file = assets_->ContentFile("scenes", name, error);
    std::error_code ec;
    if (file && !std::filesystem::is_regular_file(*file, ec))
        error = "there is no scene " + Quoted(name) + " (" + file->string() + ")";
    // A failed lookup still gets a build, cancelled with the reason, so the caller receives an
    // operation to query and never null.
    auto build = std::make_unique<SceneBuild>(name, file.value_or(std::filesystem::path()), assets_.get());
    if (!error.empty())
        build->Cancel(error);
    auto op = std::make_shared<SceneLoadOperation>(std::move(build));
    // Returning before CancelAsyncLoad lets a load already under way continue when the new name is
    // bad.
    if (op->Failed()) {
        for (const std::string& e : op->errors())
            Log::Error("LoadSceneAsync: " + e);
        return op;
    }
    CancelAsyncLoad("replaced by loading \"" + name + "\"");
    asyncLoad_ = op;
    return op;
}

void Engine::CancelAsyncLoad(const std::string& why) {
    if (!asyncLoad_)
        return;
    asyncLoad_->build_->Cancel(why);
    Log::Warning("LoadSceneAsync: the load of \"" + asyncLoad_->sceneName() + "\" was " + why);
    asyncLoad_.reset();
}

void Engine::StepAsyncLoad() {
    if (!asyncLoad_)
        return;
    // This local owner keeps the operation, and with it the `build` reference, alive after
    // asyncLoad_ is reset below.
    std::shared_ptr<SceneLoadOperation> op = asyncLoad_;
    ++op->frames_;
    SceneBuild& build = *op->build_;
    if (!build.Finished())
        build.Step(options_.asyncLoadObjectsPerFrame);
    if (build.Failed()) {
        for (const std::string& e : build.errors())
            Log::Error("LoadSceneAsync: " + e);
        asyncLoad_.reset();
        return;
    }
    // A finished build may wait here for many frames until the caller allows activation; it is
    // checked again each frame.
    if (!build.Finished() || !op->allowSceneActivation)
        return;
    // Cleared before the swap, so an asynchronous load requested while the new scene wakes does
    // not find this finished one and cancel it.
    asyncLoad_.reset();
    pendingLoad_ = PendingLoad{build.TakeRoots(), build.sceneName()};
    op->activated_ = true;
    ApplyPendingLoads();
}

void Engine::ApplyPendingLoads() {
    // Awake of the new scene may ask for yet another scene; a scene that always does would never settle.
    for (int round = 0; pendingLoad_; ++round) {
        if (round == 16) {
            Log::Error("LoadScene: scenes keep loading other scenes while waking; stopped after 16");
            pendingLoad_.reset();
            return;
        }
        // Taken out and cleared before the swap, because a load requested during it fills
        // pendingLoad_ again and must survive for the next round.
        PendingLoad load = std::move(*pendingLoad_);
        pendingLoad_.reset();
        SwapScene(std::move(load.roots), load.sceneName);
    }
}

void Engine::SwapScene(std::vector<std::unique_ptr<GameObject>> roots, const std::string& sceneName) {
    // Counts as busy so that loads requested by callbacks below are only queued and do not start a
    // swap inside this one.
    BusyScope busy(busy_);
    scene_->Clear(true);
    // Systems are told between the two scenes, after the old objects are cleared and before the
    // new roots are adopted.
    for (auto& s : systems_)
        s->SceneCleared(*this);
    scene_->SetName(sceneName);
    scene_->BeginLoad();
    for (auto& r : roots)
        scene_->Adopt(std::move(r));
    scene_->EndLoad();
}

GameObject* Engine::Place(std::unique_ptr<GameObject> copy, GameObject* parent, const Vector3* position,
                          const Quaternion* rotation) {
    // The pose is set before the copy joins the scene, so its components wake where they belong.
    Transform* pt = parent ? &parent->transform() : nullptr;
    // The given pose is in world space but is stored relative to the parent: under an unrotated,
    // unscaled parent at x = 10, a position of x = 12 becomes a local 2. A null position or
    // rotation keeps the source's local value.
    if (position)
        copy->transform().SetLocalPosition(pt ? pt->InverseTransformPoint(*position) : *position);
    if (rotation)
        copy->transform().SetLocalRotation(pt ? Quaternion::Inverse(pt->rotation()) * *rotation : *rotation);
    copy->SetName(copy->name() + "(Clone)");
    return scene_->Adopt(std::move(copy), parent, false);
}

GameObject* Engine::Instantiate(const Template& tpl, GameObject* parent) {
    ContextScope scope(*context_);
    // Callers must be ready for null, which is what a template without a prototype gives after the
    // error line.
    if (!tpl.prototype()) {
        Log::Error("Instantiate: template \"" + tpl.name() + "\" is not loaded");
        return nullptr;
    }
    return Place(CloneHierarchy(*tpl.prototype()), parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const Template& tpl, Vector3 position, Quaternion rotation,
                                GameObject* parent) {
    ContextScope scope(*context_);
    if (!tpl.prototype()) {
        Log::Error("Instantiate: template \"" + tpl.name() + "\" is not loaded");
        return nullptr;
    }
    return Place(CloneHierarchy(*tpl.prototype()), parent, &position, &rotation);
}

GameObject* Engine::Instantiate(const GameObject& source, GameObject* parent) {
    ContextScope scope(*context_);
    return Place(CloneHierarchy(source), parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& source, Vector3 position, Quaternion rotation,
                                GameObject* parent) {
    ContextScope scope(*context_);
    return Place(CloneHierarchy(source), parent, &position, &rotation);
}

void Engine::Frame(double realDelta) {
    ContextScope scope(*context_);
    if (realDelta < 0)
        realDelta = 0;
    {
        BusyScope busy(busy_);
        RunFrame(realDelta);
    }
    // A Frame called from inside a callback still finds busy_ above 0 and leaves loads to the
    // outermost one. Pending loads go first, since StepAsyncLoad may overwrite pendingLoad_.
    if (busy_ == 0) {
        ApplyPendingLoads();
        StepAsyncLoad();
    }
}

void Engine::RunFrame(double realDelta) {
    const float fixed = time_.fixedDeltaTime;
    // A time scale of 0 stops scaled time and adds no fixed steps, yet Update and the systems
    // still run with a delta of 0. Unscaled time and the simulated clock keep moving by the real
    // delta.
    const double scaled = realDelta * time_.timeScale;
    if (simClock_)
        simClock_->Advance(realDelta);
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    AddCompensated(time_.unscaledTime, unscaledTimeError_, realDelta);
    fixedAccumulator_ += scaled;
    // At this point unscaled time is already new, but deltaTime and time are still those of the
    // previous frame.
    for (auto& s : systems_)
        s->EarlyFrame(*this);

    // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= fixed) {
        // A 0.05 s frame with a 0.02 s step runs two steps and carries about 0.01 s over. The
        // tolerance can leave the remainder just below zero, which the next frame makes up.
        fixedAccumulator_ -= fixed;
        time_.inFixedStep = true;
        time_.deltaTime = fixed;
        time_.fixedTime += fixed;
        scene_->RunPendingStarts();
        scene_->FixedUpdate();
        for (auto& s : systems_)
            s->FixedStep(*this);
        routines_.ResumeFixed();
        // Scaled time moves only after all fixed steps, so delayed destroys are measured here
        // against the previous frame's time.
        scene_->FlushDestroys(time_.time);
    }
    time_.inFixedStep = false;
    // Fixed steps set deltaTime to their own length, so the frame's scaled delta must be put back
    // before Update.
    time_.deltaTime = static_cast<float>(scaled);
    AddCompensated(time_.time, timeError_, scaled);

    scene_->RunPendingStarts();
    scene_->Update();
    for (auto& s : systems_)
        s->Frame(*this);
    scene_->LateUpdate();
    routines_.ResumeFrame(time_.time, time_.unscaledTime);
    // Destroys are flushed before LateFrame so the systems work on what survived the frame, and
    // again below for those requested by LateFrame or the end-of-frame routines.
    scene_->FlushDestroys(time_.time);
    for (auto& s : systems_)
        s->LateFrame(*this);
    routines_.ResumeEndOfFrame();
    scene_->FlushDestroys(time_.time);
    ++time_.frameCount;
}

void Engine::Advance(double seconds, double frameDelta) {
    ContextScope scope(*context_);
    if (frameDelta <= 0)
        frameDelta = 1.0 / 60.0;
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0))
        return;
    // Whole frames counted up front: subtracting frame after frame drifts, and 90 s of 1/60 s frames would
    // end with an extra sliver of a frame.
    double whole = std::floor(seconds / frameDelta + 1e-9);
    // Advancing 1 s in 0.3 s frames gives three whole frames and one of about 0.1 s. The small
    // addend above keeps a quotient such as 5399.9999999999 from losing a frame.
    auto frames = static_cast<std::int64_t>(whole);
    for (std::int64_t i = 0; i < frames; ++i)
        Frame(frameDelta);
    double rest = seconds - whole * frameDelta;
    // The threshold grows with the total, since rounding error does; a slightly negative rest is
    // skipped as well.
    if (rest > 1e-9 * std::max(1.0, seconds))
        Frame(rest);
}

void Engine::SendApplicationFocus(bool hasFocus) {
    ContextScope scope(*context_);
    scene_->ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}
void Engine::SendApplicationPause(bool paused) {
    ContextScope scope(*context_);
    scene_->ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}
// Only notifies the active components; the scene stays loaded and frames can still be run
// afterwards.
void Engine::SendApplicationQuit() {
    ContextScope scope(*context_);
    scene_->ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

} // namespace rh
