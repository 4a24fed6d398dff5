#pragma once
#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace rh {

// Tweens laid out on one timeline and driven by it. Each appended tween gets a fixed place (its delay
// plus its plays, an infinite loop count counting as one play), taken when it is appended. A nested
// tween reads its start value the first time the timeline reaches it and keeps it over the sequence's
// loops: a restart rewinds it to that value. The sequence's own time runs linearly unless given an ease.
class SequenceTween final : public Tween {
public:
    SequenceTween();

    // Each returns false (and changes nothing) when the tween cannot be taken: it is inactive, already
    // playing or in a sequence, or this sequence has begun or
    // is itself nested (its place in the outer timeline is already fixed).
    bool Append(const std::shared_ptr<Tween>& tween);
    // At the start of the last appended tween or interval.
    bool Join(const std::shared_ptr<Tween>& tween);
    bool AppendInterval(float seconds);

protected:
    void Apply(std::int64_t loop, double fraction, bool forward) override;
    void OnPlayEnded(std::int64_t loop) override;
    void OnEnded(bool completed) override;

private:
    struct Item {
        std::shared_ptr<Tween> tween;
        double start = 0.0;
        double span = 0.0;
        bool atEnd = false;
    };

    bool CanTake(const std::shared_ptr<Tween>& tween) const;
    void Insert(const std::shared_ptr<Tween>& tween, double start);
    void RenderAt(double position, bool forward);
    void Seek(Item& item, double position, bool forward);

    std::vector<Item> items_;
    double length_ = 0.0;
    double lastStart_ = 0.0;
};

} // namespace rh
