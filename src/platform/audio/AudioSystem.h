#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"

#include <memory>

namespace rh {

// Owns the audio back end, advances it in unscaled time after the frame's late work, and keeps the
// sources' voices in step with their volume and mute flags.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& backend() { return *backend_; }
    void LateFrame(Engine& engine) override;

private:
    std::unique_ptr<IAudioBackend> backend_;
};

} // namespace rh
