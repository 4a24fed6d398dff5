/*
 * Makes at most one move per Step and returns its log line, or an empty string when there was
 * nothing to do. Both policies look up the live camp on each call and keep only their settings.
 */
#include "app/runner/CampPolicies.h"

#include "app/runner/BotQueries.h"
#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/scene/GameObject.h"
#include "sources/ClickablesContainersHandler.h"

namespace rh {

std::string OpenContainersPolicy::Step(Runner&) {
    ClickablesContainersHandler* h = SharedService<ClickablesContainersHandler>();
    if (!h)
        return {};
    for (const auto& ref : h->GetLootContainers()) {
        ILootContainer* c = ref.Get();
        if (!c || !c->IsNeedTap() || c->IsHacked() || c->IsInHackProcess() || !c->IsVisible())
            continue;
        // As a player: tap it; an ignored tap shows no panel, a shown one says whether it can be opened.
        h->CloseLootPanel();
        c->OnPlayerTapObject();
        // Read before the panel is closed again, and matched to this container, since an ignored
        // tap leaves no panel for it.
        const bool offered = h->lootContainer.Get() == c && h->lootRequirement.met;
        h->CloseLootPanel();
        if (!offered)
            continue;
        c->CreateOpenContainerTask();
        return "open " + c->GetTransform().gameObject().name();
    }
    return {};
}

std::string CampCraftPolicy::Step(Runner&) {
    Main* m = SharedService<Main>();
    if (!m || bot::AnyCraftRunning(*m))
        return {};
    const bot::Amounts reserve = spareGoal_ ? bot::GoalNeeds(*m) : bot::Amounts{};
    ItemImprovement* pick = nullptr;
    for (auto& ref : m->craftObjectsList) {
        ItemImprovement* i = ref.Get();
        if (!i || i->level >= maxLevel_ || bot::IsTrainPiece(bot::CraftTypeOf(*i)))
            continue;
        // The strict comparison keeps the first of several equally low items, and it runs first to
        // spare the longer check.
        if ((!pick || i->level < pick->level) && bot::CanStartNextLevel(*m, *i, reserve))
            pick = i;
    }
    return pick ? bot::StartCraft(*pick) : std::string();
}

} // namespace rh
