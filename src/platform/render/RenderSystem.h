#pragma once
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace rh {

// Draws the scene through the main camera after the frame's late work, and keeps every camera's pixel
// size equal to the output's.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<IRenderer> renderer, int width = 540, int height = 960);

    void SetOutputSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    IRenderer& renderer() { return *renderer_; }

    void LateFrame(Engine& engine) override;

private:
    std::unique_ptr<IRenderer> renderer_;
    int width_;
    int height_;
};

} // namespace rh
