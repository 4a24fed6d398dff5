#include "app/runner/AutoplayBot.h"

#include "app/runner/AutoplayExpeditions.h"
#include "app/runner/EconomyCommands.h"
#include "app/runner/LessonPolicy.h"
#include "app/runner/Runner.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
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
    Main* m = SharedService<Main>();
    ResourceManager* rm = SharedService<ResourceManager>();
    if (!m || !rm)
        return {};
    (void)runner;
    if (std::string outside = AutoplayExpeditionsAndBonuses(); !outside.empty())
        return outside;
    if (ClickablesContainersHandler* h = SharedService<ClickablesContainersHandler>()) {
        for (const auto& ref : h->GetLootContainers()) {
            ILootContainer* c = ref.Get();
            if (!c)
                continue;
            // A container the player could not tap (its yard still closed, say) is not opened either.
            if (h->IsTapIgnored(*c) || !c->IsVisible())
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
    Main* m = SharedService<Main>();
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
            // The capacity holds per kept type, so each type is shown against it.
            out << " " << s->gameObject().name() << " (" << FormatGeneral(s->GetStorageCapacity())
                << " each):";
            bool any = false;
            for (ResourceType t : s->resourceTypeList)
                if (float held = s->GetStorageFillingSpace(t); held > 0) {
                    out << (any ? ", " : " ") << EnumName(t) << " " << FormatGeneral(held);
                    any = true;
                }
            if (!any)
                out << " empty";
        }
    out << " |";
    for (auto& ref : m->craftObjectsList)
        if (ItemImprovement* i = ref.Get(); i && !dynamic_cast<AbstractStorage*>(i))
            out << " " << i->gameObject().name() << " " << i->level;
    return out.str();
}

void AutoplayBot::Play(Runner& runner, double seconds, std::ostream& out) {
    constexpr double kDecide = 5, kLessonDecide = 0.5, kReport = 30;
    const double start = runner.engine().time().time;
    auto stamp = [&] {
        return "t=" + std::to_string(static_cast<long>(runner.engine().time().time)) + "s  ";
    };
    double nextReport = kReport;
    for (double t = 0; t < seconds;) {
        // The lesson first, answered as quickly as a player reads a tip; then free play.
        const bool lesson = LessonPlaying();
        const std::string action = lesson ? AnswerLessonStep(runner) : Step(runner);
        if (!action.empty())
            out << stamp() << action << "\n";
        const double step = std::min(lesson ? kLessonDecide : kDecide, seconds - t);
        runner.AdvanceTime(step);
        t += step;
        const double played = runner.engine().time().time - start;
        if (played + 1e-9 >= nextReport || t >= seconds) {
            nextReport += kReport;
            out << stamp() << Progress(runner) << "\n";
        }
        out.flush();
    }
}

} // namespace rh
