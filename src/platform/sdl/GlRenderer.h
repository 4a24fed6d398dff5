#pragma once
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/sdl/Mat4.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rh {

class GameObject;

// The world drawn with OpenGL 3.3 core: every ShapeRenderer's primitives as lit, instanced meshes (one
// draw call per mesh and pass), soft round shadows under shadow casters, the Outline highlight, translucent
// models and shapes sorted back to front, particles as small puffs and LineRenderers as flat strips.
// An overlay (the UI) is drawn over the world at the end of each frame.
//
// Needs a current OpenGL 3.3 core context with a depth and a stencil buffer for its whole life.
class GlRenderer final : public IRenderer {
public:
    struct Stats {
        int instances = 0;
        int drawCalls = 0;
    };

    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false, with the reason, when the context cannot.
    bool Init(std::string& error);
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    void BeginFrame(int width, int height) override;
    void DrawScene(Scene& scene, const Camera* camera) override;
    void EndFrame() override;
    // Reads the frame in the back buffer: call it after a frame and before the buffers are swapped.
    bool SaveScreenshot(const std::filesystem::path& file) override;

    const Stats& stats() const { return stats_; }
    long long framesDrawn() const { return framesDrawn_; }

private:
    static constexpr int kMeshCount = 5; // box, cylinder, cone, sphere, plane
    struct Instance {
        std::array<float, 16> model;
        std::array<float, 4> color;
    };
    struct Translucent {
        float distance;
        int mesh;
        Instance instance;
    };
    using Batch = std::array<std::vector<Instance>, kMeshCount>;
    enum class Pass { Opaque, Outlined, Hull, Translucent };

    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };

    void Collect(Scene& scene, const Camera& camera, double time);
    void AddShape(ShapeKind kind, const Mat4& frame, Vector3 size, Color color, Pass pass);
    void AddInstance(int mesh, const Mat4& model, Color color, Pass pass);
    void AddShadow(const ShapeRenderer& shapes, const Mat4& objectMatrix, float alpha);
    void AddLines(Scene& scene);
    void AddParticles(Scene& scene, double time);
    void DrawBatch(const Batch& batch);
    void DrawInstances(int mesh, const Instance* data, size_t count);
    void ClearBatches();

    Mesh meshes_[kMeshCount];
    unsigned program_ = 0, instanceVbo_ = 0;
    int uViewProj_ = -1, uLightDir_ = -1, uMode_ = -1;
    Batch opaque_, outlined_, hulls_, shadows_;
    std::vector<Translucent> translucent_;
    Vector3 cameraPosition_;
    std::function<void()> overlay_;
    int width_ = 1, height_ = 1;
    long long framesDrawn_ = 0;
    Stats stats_;
    bool ready_ = false;
};

} // namespace rh
