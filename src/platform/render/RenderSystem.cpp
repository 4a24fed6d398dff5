/*
 * Passes each frame to the renderer: camera sizes first, then BeginFrame, DrawScene if pixels are
 * made, and EndFrame. A null renderer is replaced by a NullRenderer at construction.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"

#include <algorithm>

namespace rh {

RenderSystem::RenderSystem(std::unique_ptr<IRenderer> renderer, int width, int height)
    : renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {
    SetOutputSize(width, height);
}

void RenderSystem::SetOutputSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Camera::SetDefaultPixelSize(width_, height_);
}

void RenderSystem::LateFrame(Engine& engine) {
    // Done before drawing, because the drawn camera's aspect ratio comes from this size.
    for (Camera* c : engine.scene().FindObjectsOfType<Camera>(true))
        c->SetPixelSize(width_, height_);
    renderer_->BeginFrame(width_, height_);
    if (renderer_->drawsPixels()) // finding the main camera searches the scene
        renderer_->DrawScene(engine.scene(), Camera::MainIn(engine.scene()));
    renderer_->EndFrame();
}

} // namespace rh
