#pragma once
#include "platform/reflect/Codec.h"
#include "platform/reflect/ReadContext.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rh {

class AssetDatabase;

// A scene document turned into objects in steps: the file read, its objects counted against the scene
// budget, its root objects built a batch at a time, the references between them resolved. A synchronous
// load runs every step at once; an asynchronous one runs a step a frame, so a loader can show how far
// it got. Nothing here touches the live scene: the built roots are handed over whole.
class SceneBuild {
public:
    // From a scene file, read by the first step.
    SceneBuild(std::string sceneName, std::filesystem::path file, AssetDatabase* assets);
    // From a document already in memory, which must outlive the build; `fileLabel` names it in problems.
    SceneBuild(std::string sceneName, const Json& doc, std::string fileLabel, AssetDatabase* assets);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // One step, building at most about `objectBudget` objects; false once nothing remains (built or
    // failed).
    bool Step(std::size_t objectBudget);
    // Every remaining step.
    void Finish();
    bool Finished() const { return stage_ == Stage::built || stage_ == Stage::failed; }
    bool Failed() const { return stage_ == Stage::failed; }
    // How far the build is, 0 to 1, weighted by the work each step does.
    float Progress() const;
    const std::string& sceneName() const { return sceneName_; }
    const std::vector<std::string>& errors() const { return errors_; }
    // The built roots (once, after a successful build).
    std::vector<std::unique_ptr<GameObject>> TakeRoots() { return std::move(roots_); }
    // Fails the build with `why` (a newer load replaced it).
    void Cancel(const std::string& why);

private:
    enum class Stage { read, count, build, resolve, built, failed };
    void Fail(std::vector<std::string> errors);
    void Read();
    void Count();
    void Build(std::size_t objectBudget);
    void Resolve();

    Stage stage_;
    std::string sceneName_;
    std::filesystem::path file_;
    std::string fileLabel_;
    Json ownDoc_; // the file's document, when the build read it
    const Json* doc_ = &ownDoc_;
    std::unique_ptr<ReadContext> ctx_;
    std::vector<std::size_t> rootSizes_; // objects of each root, counted before building
    std::size_t totalObjects_ = 0, builtObjects_ = 0, nextRoot_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::string> errors_;
};

// The engine's asynchronous scene load (Engine::LoadSceneAsync). Its progress runs to 0.9 while the
// scene is built and stays there until activation is allowed; it is done, at 1, once the new scene has
// replaced the old one, or done and failed when the scene cannot be built.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::unique_ptr<SceneBuild> build) : build_(std::move(build)) {}

    // When cleared, the built scene waits (at 0.9) until it is set again.
    bool allowSceneActivation = true;

    bool IsDone() const override { return activated_ || build_->Failed(); }
    float Progress() const override;
    bool Failed() const { return build_->Failed(); }
    const std::vector<std::string>& errors() const { return build_->errors(); }
    const std::string& sceneName() const { return build_->sceneName(); }
    // Frames the build took (the activation's frame included).
    int frames() const { return frames_; }

private:
    friend class Engine;
    std::unique_ptr<SceneBuild> build_;
    bool activated_ = false;
    int frames_ = 0;
};

} // namespace rh
