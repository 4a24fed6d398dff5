/*
 * Spends surplus food on at most one skill level per step. Food above the goal's needs sets the
 * budget, the least developed skills are tried first, and the purchase itself runs through the
 * runner's `skill` command. Refusals are remembered between steps and forgotten when the summed
 * craft levels change. An empty string tells the caller that nothing was bought.
 */
#include "app/runner/SkillsPolicy.h"

#include "app/runner/BotQueries.h"
#include "app/runner/Runner.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "survivors/HumanCraft.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace rh {

std::string SkillsPolicy::Step(Runner& runner) {
    Main* m = SharedService<Main>();
    auto* skills = m ? dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)) : nullptr;
    if (!skills || !skills->IsEnable())
        return {};
    int levels = 0;
    for (auto& ref : m->craftObjectsList)
        if (ItemImprovement* i = ref.Get())
            levels += i->level;
    if (levels != craftsSeen_) {
        refused_.clear();
        craftsSeen_ = levels;
    }
    const AbstractStorage* store = m->GetStorageWithThisResource(ResourceType::food);
    // Without a food store the surplus is zero or less, so a skill with a positive price is passed
    // over.
    const float spare = (store ? store->GetStorageFillingSpace(ResourceType::food) : 0.0f) -
                        bot::GoalNeeds(*m)[ResourceType::food];
    // The skills this camp's work uses: walking, building, looting, prying containers open, carrying fuel.
    std::vector<CollectAnimationType> order{
        CollectAnimationType::Movement, CollectAnimationType::Craft, CollectAnimationType::Looting,
        CollectAnimationType::CrowbarWorking, CollectAnimationType::CanisterWorking};
    // Stability keeps the listed priority between equal levels: with Movement 2, Craft 1 and
    // Looting 1, Craft goes first.
    std::stable_sort(order.begin(), order.end(), [&](CollectAnimationType a, CollectAnimationType b) {
        return skills->collectorCraftData.GetItemLevel(a) < skills->collectorCraftData.GetItemLevel(b);
    });
    for (CollectAnimationType type : order) {
        const int level = skills->collectorCraftData.GetItemLevel(type);
        // A skill that is merely too expensive is not marked as refused, so it is considered again
        // once food has grown.
        if (refused_.count(static_cast<int>(type)) || level >= HumanCraft::kMaxSkillLevel ||
            skills->GetSkillPrice(level) > spare)
            continue;
        std::ostringstream out, err;
        // Through the panel, as the player buys it: the panel's own checks decide.
        if (runner.Execute("skill " + std::string(EnumName(type)), out, err)) {
            std::string line = out.str();
            while (!line.empty() && line.back() == '\n')
                line.pop_back();
            return "skill " + line;
        }
        refused_.insert(static_cast<int>(type));
    }
    return {};
}

} // namespace rh
