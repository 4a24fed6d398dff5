#pragma once
#include <filesystem>

namespace rh {

class Scene;
class Camera;

// Draws the scene once per frame. The desktop build backs it with OpenGL; headless runs use
// NullRenderer.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void BeginFrame(int width, int height) = 0;
    // `camera` may be null (no main camera): the frame is cleared only.
    virtual void DrawScene(Scene& scene, const Camera* camera) = 0;
    virtual void EndFrame() = 0;
    // False for a renderer that makes no pixels (headless): the frame skips what only drawing needs.
    virtual bool drawsPixels() const { return true; }
    // Writes the last finished frame as an image; false when there is none.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

// Draws nothing; counts the frames it was asked for.
class NullRenderer final : public IRenderer {
public:
    void BeginFrame(int, int) override {}
    void DrawScene(Scene&, const Camera*) override {}
    void EndFrame() override { ++framesDrawn_; }
    bool drawsPixels() const override { return false; }
    // A null renderer has no pixels to save.
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }
    long long framesDrawn() const { return framesDrawn_; }

private:
    long long framesDrawn_ = 0;
};

} // namespace rh
