#pragma once
#include <functional>

namespace rh {

// The privacy-consent state of the player's region, as the consent service reports it.
namespace ConsentState {
inline constexpr int Undetermined = 0;
inline constexpr int Required = 1;
inline constexpr int NotRequired = 2;
} // namespace ConsentState

class IConsent {
public:
    virtual ~IConsent() = default;
    // Answers once through `callback`, possibly later.
    virtual void RequestState(std::function<void(int state)> callback) = 0;
    virtual void RecordConsent() = 0;
};

// Answers a fixed state at once and remembers whether consent was recorded. The desktop build cannot
// tell the region, so it starts undetermined.
class FixedConsent final : public IConsent {
public:
    explicit FixedConsent(int state = ConsentState::Undetermined) : state_(state) {}
    void RequestState(std::function<void(int)> callback) override {
        ++requests_;
        if (callback)
            callback(state_);
    }
    void RecordConsent() override { recorded_ = true; }

    void SetState(int state) { state_ = state; }
    bool consentRecorded() const { return recorded_; }
    int requests() const { return requests_; }

private:
    int state_;
    bool recorded_ = false;
    int requests_ = 0;
};

} // namespace rh
