#pragma once
#include "app/runner/AutoplayPolicy.h"

namespace rh {

// Buys at the checkpoint what keeps the next craft from starting: when an item the bot would build next
// (a train car or a camp item below `maxLevel`) lacks only building material or parts, and the stock, the
// storages' room and what the camp can spare of food or fuel beyond the level's goal allow it, the missing
// goods are bought, one pile at a time.
class TradePolicy final : public AutoplayPolicy {
public:
    explicit TradePolicy(int maxLevel) : maxLevel_(maxLevel) {}
    std::string Step(Runner&) override { return Trade(); }
    // The decision and the purchase of one round; the move's log line, or empty.
    std::string Trade();
    std::string Name() const override { return "trade"; }

private:
    int maxLevel_;
};

} // namespace rh
