/*
 * Turns a scene document into root objects through a state machine: read, count, build, resolve,
 * then built or failed. Each Step runs the handler of the current stage, and that handler moves
 * stage_ on. Problems from counting onwards gather in one ReadContext shared by the stages, and
 * Fail is the common exit that drops partial work.
 */
#include "platform/engine/SceneLoad.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLimits.h"
#include "platform/assets/ObjectBuilder.h"

#include <algorithm>

namespace rh {

namespace {
// Shares of the whole load: reading and parsing the text, counting, building, resolving references.
constexpr float kReadShare = 0.1f, kCountShare = 0.05f, kBuildShare = 0.8f;
} // namespace

// The initialisers lean on the member order in the header: file_ is set before fileLabel_ reads
// it, and fileLabel_ before ctx_.
SceneBuild::SceneBuild(std::string sceneName, std::filesystem::path file, AssetDatabase* assets)
    : stage_(Stage::read), sceneName_(std::move(sceneName)), file_(std::move(file)),
      fileLabel_(file_.string()), ctx_(std::make_unique<ReadContext>(fileLabel_, assets)) {}

SceneBuild::SceneBuild(std::string sceneName, const Json& doc, std::string fileLabel, AssetDatabase* assets)
    : stage_(Stage::count), sceneName_(std::move(sceneName)), fileLabel_(std::move(fileLabel)), doc_(&doc),
      ctx_(std::make_unique<ReadContext>(fileLabel_, assets)) {}

SceneBuild::~SceneBuild() = default;

// Pointing doc_ back at the emptied ownDoc_ means a failed build no longer refers to a caller's
// document.
void SceneBuild::Fail(std::vector<std::string> errors) {
    errors_ = std::move(errors);
    roots_.clear();
    ownDoc_ = Json();
    doc_ = &ownDoc_;
    stage_ = Stage::failed;
}

// A build already finished ignores this, so built roots are kept.
void SceneBuild::Cancel(const std::string& why) {
    if (!Finished())
        Fail({fileLabel_.empty() ? why : fileLabel_ + ": " + why});
}

bool SceneBuild::Step(std::size_t objectBudget) {
    switch (stage_) {
    case Stage::read:
        Read();
        break;
    case Stage::count:
        Count();
        break;
    case Stage::build:
        Build(std::max<std::size_t>(objectBudget, 1));
        break;
    case Stage::resolve:
        Resolve();
        break;
    case Stage::built:
    case Stage::failed:
        break;
    }
    return !Finished();
}

void SceneBuild::Finish() {
    // The cast gives the largest size_t, so the build stage takes all its roots in one step.
    while (Step(static_cast<std::size_t>(-1))) {
    }
}

float SceneBuild::Progress() const {
    switch (stage_) {
    case Stage::read:
        return 0.0f;
    case Stage::count:
        return kReadShare;
    case Stage::build:
        // With 50 of 200 objects built this is 0.1 + 0.05 + 0.8 * 0.25 = 0.35; a scene without
        // objects counts as fully built here.
        return kReadShare + kCountShare +
               kBuildShare * (totalObjects_ ? static_cast<float>(builtObjects_) / totalObjects_ : 1.0f);
    case Stage::resolve:
        return kReadShare + kCountShare + kBuildShare;
    case Stage::built:
        return 1.0f;
    case Stage::failed:
        break;
    }
    return 0.0f;
}

void SceneBuild::Read() {
    std::string error;
    auto doc = AssetDatabase::ReadJsonFile(file_, error);
    if (!doc)
        return Fail({error});
    ownDoc_ = std::move(*doc);
    stage_ = Stage::count;
}

void SceneBuild::Count() {
    ReadContext& ctx = *ctx_;
    const Json& doc = *doc_;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.ErrorAt("/objects", "a scene is an object with an \"objects\" array");
        return Fail(ctx.errors());
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name") {
            ReadContext::PathScope s(ctx, it.key());
            // Counting goes on after an unknown key, so several can be reported; the ok() check in
            // Resolve is what fails the build.
            ctx.Error("unknown key \"" + it.key() + "\" in a scene");
        }
    ReadContext::PathScope s(ctx, "objects");
    const Json& objects = doc["objects"];
    // Counted in full before anything is built: a scene past its budget is refused without building.
    ObjectCensus census;
    rootSizes_.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        ReadContext::PathScope si(ctx, i);
        const std::size_t before = census.objects;
        // The census runs on across the roots, so the budget applies to the whole scene and a
        // root's size is the difference. Totals of 3, 3 and 10 give sizes 3, 1 and 7, the 1 being
        // the minimum.
        if (!CountObjects(objects[i], ctx, kSceneBudget, census))
            return Fail(ctx.errors());
        rootSizes_.push_back(std::max<std::size_t>(census.objects - before, 1));
    }
    totalObjects_ = 0;
    for (std::size_t n : rootSizes_)
        totalObjects_ += n;
    roots_.reserve(objects.size());
    stage_ = Stage::build;
}

// With sizes 3, 4 and 10 and a budget of 8, one step builds the first two and the next builds the
// third alone.
void SceneBuild::Build(std::size_t objectBudget) {
    ReadContext& ctx = *ctx_;
    const Json& objects = (*doc_)["objects"];
    ReadContext::PathScope s(ctx, "objects");
    std::size_t built = 0;
    // At least one root a step, however big, so that every step moves on.
    while (nextRoot_ < objects.size() && (built == 0 || built + rootSizes_[nextRoot_] <= objectBudget)) {
        ReadContext::PathScope si(ctx, nextRoot_);
        if (auto o = BuildObject(objects[nextRoot_], ctx))
            roots_.push_back(std::move(o));
        // The counted size is added even when BuildObject returned null, so progress still reaches
        // its full share.
        built += rootSizes_[nextRoot_];
        ++nextRoot_;
    }
    builtObjects_ += built;
    if (nextRoot_ >= objects.size())
        stage_ = Stage::resolve;
}

void SceneBuild::Resolve() {
    // References can point from one root to another, so they wait until all roots exist.
    ctx_->ResolveDeferred(RootsScope(roots_));
    if (!ctx_->ok())
        return Fail(ctx_->errors());
    ownDoc_ = Json();
    doc_ = &ownDoc_;
    stage_ = Stage::built;
}

float SceneLoadOperation::Progress() const {
    if (activated_)
        return 1.0f;
    // A finished build waiting for activation reads 0.9; a failed one reads 0.
    return 0.9f * build_->Progress();
}

} // namespace rh
