#pragma once
#include "core/Enums.h"

#include <map>

namespace rh {

// Running totals of what enters and leaves the camp's holdings (storage stocks, deliveries to items, the
// survivors' backpacks), so that what is held can be checked against what came and went. Loot thrown on
// the ground is still in a source: it counts when a survivor picks it up.
class ResourceLedger {
public:
    struct Totals {
        double taken = 0; // handed out by sources to survivors
        double lent = 0;  // handed out of a storage's stock to survivors
        double spent = 0; // gone from stocks and deliveries: prices, costs, a storage's lending
        double made = 0;  // built items stored as units

        // What the holdings gained by these flows.
        double Net() const { return taken + lent + made - spent; }
    };

    // The ledger of the scene's camp; null without one.
    static ResourceLedger* OfCamp();

    void Taken(ResourceType type, double amount) { totals_[type].taken += amount; }
    void Lent(ResourceType type, double amount) { totals_[type].lent += amount; }
    void Spent(ResourceType type, double amount) { totals_[type].spent += amount; }
    void Made(ResourceType type, double amount) { totals_[type].made += amount; }

    const std::map<ResourceType, Totals>& All() const { return totals_; }
    Totals Of(ResourceType type) const {
        auto it = totals_.find(type);
        return it == totals_.end() ? Totals{} : it->second;
    }

private:
    std::map<ResourceType, Totals> totals_;
};

} // namespace rh
