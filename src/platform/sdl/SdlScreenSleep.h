#pragma once
#include "platform/services/ScreenSleep.h"

namespace rh {

// Keeps the display awake through SDL's screensaver switch while asked to.
class SdlScreenSleep final : public IScreenSleep {
public:
    void SetKeepAwake(bool keepAwake) override;
    bool keepAwake() const override { return keepAwake_; }

private:
    bool keepAwake_ = false;
};

} // namespace rh
