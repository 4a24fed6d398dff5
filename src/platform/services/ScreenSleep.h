#pragma once

namespace rh {

// Keeps the display from dimming or sleeping while the game runs.
class IScreenSleep {
public:
    virtual ~IScreenSleep() = default;
    virtual void SetKeepAwake(bool keepAwake) = 0;
    virtual bool keepAwake() const = 0;
};

// Remembers the request; there is no display to keep awake.
class NullScreenSleep final : public IScreenSleep {
public:
    void SetKeepAwake(bool on) override { keepAwake_ = on; }
    bool keepAwake() const override { return keepAwake_; }

private:
    bool keepAwake_ = false;
};

} // namespace rh
