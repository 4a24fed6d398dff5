#pragma once

namespace rh {

// The badge over an opening that shows how far it has come (the hub makes it: UI::ShowOpeningBadge). The
// opened thing feeds it its progress every fixed tick.
class ICraftFiller {
public:
    virtual ~ICraftFiller() = default;
    // Progress 0..1; exactly 1 ends the badge.
    virtual void SetValue(float v) = 0;
    // Seconds left at the current pace, negative while nobody works on it.
    virtual void SetTimeLeft(float seconds) { (void)seconds; }
};

} // namespace rh
