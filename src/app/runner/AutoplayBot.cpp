#include "app/runner/AutoplayBot.h"

#include "app/runner/EconomyCommands.h"
#include "app/runner/Runner.h"
#include "core/Main.h"
#include "core/config/IScriptableObjectData.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/ResourceManager.h"

#include <algorithm>
#include <sstream>

namespace rh {
namespace {

bool AnyCraftRunning(const Main& m) {
    for (auto& ref : m.craftObjectsList)
        if (ItemImprovement* i = ref.Get(); i && (i->isInImproveProgress || i->craftTimer.isTimerActive()))
            return true;
    return false;
}

// The prerequisites the craft panel checks before it offers an item.
bool PrerequisitesMet(const Main& m, ItemImprovement& item) {
    IScriptableObjectData* so = item.GetSOData();
    if (!so)
        return false;
    for (const auto& other : so->GetNeedOtherResourceList()) {
        if (other.forCraftLevel != item.level + 1)
            continue;
        ItemImprovement* need = m.GetCraftItemImprovement(other.needResource);
        if (!need || need->level < other.needResourceLevel)
            return false;
    }
    const int levels = item.GetLevelsCount();
    if (levels > 0 && item.level >= levels)
        return false;
    // Only what some source or storage can give: a job waiting for the unobtainable holds survivors for ever.
    for (const auto& line : so->GetNeedResourceList()) {
        if (!line || !line->collectablesItemCount || item.level < line->fromLevel)
            continue;
        const ResourceType t = line->collectablesItemCount->resourceType;
        if (m.HaveAnyStorageThisResource(t, 1.0f))
            continue;
        const auto& live = AbstractResourceProducer::Live();
        if (std::none_of(live.begin(), live.end(), [&](AbstractResourceProducer* p) {
                return p->isActiveAndEnabled() && p->CanProduce(t);
            }))
            return false;
    }
    return true;
}

} // namespace

std::string AutoplayBot::Step(Runner& runner) {
    Main* m = Main::shared.Get();
    ResourceManager* rm = ResourceManager::shared.Get();
    if (!m || !rm)
        return {};
    (void)runner;
    if (ClickablesContainersHandler* h = ClickablesContainersHandler::shared.Get()) {
        for (const auto& ref : h->GetLootContainers()) {
            ILootContainer* c = ref.Get();
            if (!c)
                continue;
            if (!c->IsNeedTap() || c->IsHacked() || c->IsInHackProcess() || !c->IsVisible())
                continue;
            IScriptableObjectData* so = c->GetSOData();
            if (!so || h->CheckConditions(so) == ResourceType::unacceptable ||
                h->CheckOtherConditions(so) == ResourceType::unacceptable)
                continue;
            c->CreateOpenContainerTask();
            ++openings_;
            return "bot: open " + c->GetTransform().gameObject().name();
        }
    }
    if (!AnyCraftRunning(*m)) {
        ItemImprovement* pick = nullptr;
        for (auto& ref : m->craftObjectsList) {
            ItemImprovement* i = ref.Get();
            if (i && i->gameObject().activeInHierarchy() && PrerequisitesMet(*m, *i) &&
                (!pick || i->level < pick->level))
                pick = i;
        }
        if (pick) {
            StartCraftJob(*pick);
            ++crafts_;
            return "bot: craft " + pick->gameObject().name() + " to level " + std::to_string(pick->level + 1);
        }
    }
    return {};
}

std::string AutoplayBot::Progress(Runner& runner) {
    std::ostringstream out;
    Main* m = Main::shared.Get();
    if (!m)
        return "no camp in scene " + runner.engine().scene().name();
    int busy = 0, people = 0;
    for (auto& ref : m->resourceCollectorsList)
        if (AbstractResourceCollector* s = ref.Get()) {
            ++people;
            busy += s->isBusy;
        }
    out << "survivors " << people << " (" << busy << " busy) |";
    for (auto& ref : m->storageList)
        if (AbstractStorage* s = ref.Get(); s && s->level > 0) {
            float held = 0;
            for (ResourceType t : s->resourceTypeList)
                held += s->GetStorageFillingSpace(t);
            out << " " << s->gameObject().name() << " " << FormatGeneral(held) << "/"
                << FormatGeneral(s->GetStorageCapacity());
        }
    out << " |";
    for (auto& ref : m->craftObjectsList)
        if (ItemImprovement* i = ref.Get(); i && !dynamic_cast<AbstractStorage*>(i))
            out << " " << i->gameObject().name() << " " << i->level;
    return out.str();
}

} // namespace rh
