#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"

#include <vector>

namespace rh {

class AbstractTransport;
class HumanCraft;

// Expedition tuning: duration and yield; its node is the expedition point.
class ExpeditionHandler : public MainRefs {
public:
    static inline ServiceSlot<ExpeditionHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    float expeditionTimePerPerson = 60; // seconds
    float fuelToPersSpendCount = 5;     // fuel per survivor
    Ref<HumanCraft> humanCraft;

    void Awake() override;

    // `seconds` shortened by the survivors' expedition skill; never below zero.
    float CalculateTime(float seconds);
    float CalculateExpeditionTime(int survivors) {
        return CalculateTime(expeditionTimePerPerson * survivors);
    }
    // What `survivors` bring back: per line of the expedition loot's source, its maximum × survivors.
    std::vector<CollectablesItemCount> CalculateResources(int survivors) const;
    // Puts the loot of the survivors seated in `vehicle` on it, not yet handed to the camp.
    void GenerateResources(AbstractTransport& vehicle);

    template <class V> static void Fields(V& v) {
        v("expeditionTimePerPerson", &ExpeditionHandler::expeditionTimePerPerson);
        v("fuelToPersSpendCount", &ExpeditionHandler::fuelToPersSpendCount);
        v("humanCraft", &ExpeditionHandler::humanCraft);
    }

private:
    HumanCraft* SkillItem();
};

} // namespace rh
