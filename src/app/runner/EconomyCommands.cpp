// Runner commands that drive the camp the way the player's taps and the craft panel do, and a summary
// of who does what.
#include "app/runner/EconomyCommands.h"

#include "app/runner/AutoplayBot.h"
#include "platform/text/Printable.h"

#include "app/runner/Runner.h"
#include "app/runner/WorldTap.h"
#include "audio/ISoundMusic.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/CampInvariants.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"
#include "tutorial/Tutorial.h"
#include "ui/BigLootContainerUI.h"

#include <nlohmann/json.hpp>

namespace rh {
namespace {

using Json = nlohmann::json;

// Walks from the object up through its parents, so a child part of a container counts as the
// container. It reports nothing, which lets Tap ask without printing an error.
bool IsContainer(GameObject* o) {
    for (GameObject* at = o; at; at = at->parent())
        if (at->GetComponent<ILootContainer>())
            return true;
    return false;
}

// Finds the nearest container at or above the object. It writes the error itself, so callers only
// return false on null.
ILootContainer* ContainerAt(Runner& r, const std::string& path) {
    GameObject* o = r.engine().scene().FindByPath(path);
    if (!o) {
        r.err() << "error: no object at " << Quoted(path) << "\n";
        return nullptr;
    }
    for (GameObject* at = o; at; at = at->parent())
        if (auto* c = at->GetComponent<ILootContainer>())
            return c;
    r.err() << "error: " << Quoted(path) << " is not a container\n";
    return nullptr;
}

bool Craft(Runner& r, const std::vector<std::string>& a) {
    // a[0] exists because the command declares its one word to the reader, which refuses a call
    // without it.
    auto type = EnumFromName<ResourceType>(a[0]);
    Main* m = SharedService<Main>();
    ResourceManager* rm = SharedService<ResourceManager>();
    if (!type || !m || !rm) {
        r.err() << "error: " << Quoted(a[0]) << " is not a craft item type of this scene\n";
        return false;
    }
    ItemImprovement* item = m->GetCraftItemImprovement(*type);
    if (!item) {
        r.err() << "error: the scene has no craft item " << Quoted(a[0]) << "\n";
        return false;
    }
    // Keeps a second job from being started for an item that is being fetched for or assembled.
    // Price, prerequisites and the existence of a next level are not asked here, unlike in the
    // bot's CanStartNextLevel.
    if (item->isInImproveProgress || item->craftTimer.isTimerActive()) {
        r.err() << "error: " << item->gameObject().name() << " is already being built\n";
        return false;
    }
    // StartCraftJob returns null only without a ResourceManager, which was ruled out above, so the
    // task can be read directly. Its counts are taken after the manager has received it.
    auto task = StartCraftJob(*item);
    r.out() << "craft " << a[0] << ": " << task->CollectorsCount() << " survivors, "
            << task->needCollectablesQueue.size() << " portions waiting\n";
    return true;
}

bool Tap(Runner& r, const std::vector<std::string>& a) {
    // Another world object (the train, a tree) is touched where it stands on the screen.
    if (GameObject* o = r.engine().scene().FindByPath(a[0]); o && !IsContainer(o))
        return TapObjectOnScreen(r, *o, a[0]);
    // Reached for a container, or for a path that names nothing; in the second case ContainerAt
    // prints the error.
    ILootContainer* c = ContainerAt(r, a[0]);
    if (!c)
        return false;
    // A touch tells the lesson what it hit before the container reacts.
    if (Tutorial* t = SharedService<Tutorial>(); t && t->isTutorialActive)
        if (auto* component = dynamic_cast<Component*>(c))
            t->SetGoal(&component->gameObject());
    c->OnPlayerTapObject();
    // The click sound is an extra: without a Main or a sound service the tap still succeeds.
    if (Main* m = SharedService<Main>())
        if (ISoundMusic* sound = m->Get<ISoundMusic>())
            sound->PlaySound(SoundType::clickBtn);
    return true;
}

// The loot panel's open button: only for the container the last tap selected, as the panel allows.
bool Open(Runner& r, const std::vector<std::string>& a) {
    ILootContainer* c = ContainerAt(r, a[0]);
    if (!c)
        return false;
    // An opened container, or one being opened, is refused before any order, so repeating the
    // command does not order the opening twice.
    if (c->IsHacked() || c->IsInHackProcess()) {
        r.err() << "error: " << Quoted(a[0]) << " is " << (c->IsHacked() ? "open already" : "being opened")
                << "\n";
        return false;
    }
    // The panel's own button when the container's panel is up: the opening is ordered and the panel
    // closes, so no live Open button is left on the screen.
    for (BigLootContainerUI* panel : r.engine().scene().FindObjectsOfType<BigLootContainerUI>())
        if (panel->lootContainer.Get() == c) {
            panel->OnClickOpenBtn();
            return c->IsInHackProcess();
        }
    // With no panel up for this container, the order goes to it directly. As in the panel's case,
    // the result is whether the container is now being opened, not merely that the call was made.
    c->CreateOpenContainerTask();
    return c->IsInHackProcess();
}

// Builds the snapshot afresh from Main's lists, skipping references whose object is gone. Without
// a Main the result is a JSON null, which `camp` prints while still succeeding.
Json Camp() {
    Json out;
    Main* m = SharedService<Main>();
    if (!m)
        return out;
    Json& people = out["survivors"] = Json::array();
    for (auto& ref : m->resourceCollectorsList) {
        AbstractResourceCollector* s = ref.Get();
        if (!s)
            continue;
        Json j;
        j["name"] = s->gameObject().name();
        j["state"] = EnumName(s->collectorActionType);
        j["busy"] = s->isBusy;
        j["enabled"] = s->isEnable;
        // The assignment keys appear only for a survivor with managerParams, so a reader of the
        // output must treat them as optional. "state" is the survivor's own action type, while
        // "assignment" is the one in those params, and the two are reported separately.
        if (s->managerParams) {
            j["assignment"] = EnumName(s->managerParams->collectorActionType);
            if (auto* item = s->managerParams->itemImprovement.Get())
                j["item"] = item->gameObject().name();
            if (auto* storage = s->managerParams->storage.Get())
                j["storage"] = storage->gameObject().name();
        }
        // "left" is the count held by the survivor's current portion; the key is absent when there
        // is none.
        if (s->requiredItemCount)
            j["portion"] = {{"type", EnumName(s->requiredItemCount->resourceType)},
                            {"left", s->requiredItemCount->count}};
        if (auto* p = s->resourceProducer.Get())
            j["source"] = p->gameObject().name();
        // An empty backpack is left out, because its resource type would say nothing about a load.
        if (s->backpackCollectedCount > 0)
            j["backpack"] = {{"type", EnumName(s->backpackCollectedResource)},
                             {"count", s->backpackCollectedCount}};
        people.push_back(std::move(j));
    }
    Json& storages = out["storages"] = Json::array();
    for (auto& ref : m->storageList) {
        AbstractStorage* s = ref.Get();
        if (!s)
            continue;
        // Starts as an object so that a storage without resource types prints {} and not null.
        Json stock = Json::object();
        for (ResourceType t : s->resourceTypeList)
            stock[std::string(EnumName(t))] = s->GetStorageFillingSpace(t);
        storages.push_back({{"name", s->gameObject().name()},
                            {"level", s->level},
                            {"capacity", s->GetStorageCapacity()},
                            {"stock", std::move(stock)}});
    }
    Json& items = out["items"] = Json::array();
    for (auto& ref : m->craftObjectsList) {
        ItemImprovement* i = ref.Get();
        if (!i)
            continue;
        Json j{{"name", i->gameObject().name()}, {"level", i->level}, {"inProgress", i->isInImproveProgress}};
        // The key is present only while the timer runs; an item can be in progress without it.
        if (i->craftTimer.isTimerActive())
            j["assemblingSecondsLeft"] = i->craftTimer.GetRemainSeconds();
        items.push_back(std::move(j));
    }
    if (ResourceManager* rm = SharedService<ResourceManager>()) {
        // DumpState fills a whole JSON value, of which only the waiting list is passed on. If that
        // key were absent, the lookup would give null.
        Json tasks;
        rm->DumpState(tasks);
        out["waitingTasks"] = tasks["uncomplectedTasksList"];
    }
    return out;
}

// `check` runs the camp's invariants once now and prints the verdict; `check on` and `check off` switch
// the checks after every fixed tick (on by default in debug and sanitizer builds).
bool Check(Runner& r, const std::vector<std::string>& a) {
    // This command is registered without params, so the reader leaves the number and spelling of
    // its arguments to this test.
    if (a.size() > 1 || (a.size() == 1 && a[0] != "on" && a[0] != "off")) {
        r.err() << "error: check takes nothing, on or off\n";
        return false;
    }
    CampInvariantsSystem& system = AddCampInvariants(r.engine());
    // Only an argument changes the switch; a bare `check` leaves it as it was. The check below
    // runs in each case, so `check off` still gives one last verdict.
    if (a.size() == 1)
        system.everyTick = a[0] == "on";
    system.invariants.Check(r.engine());
    Json verdict;
    system.invariants.Write(verdict);
    verdict["everyTick"] = system.everyTick;
    verdict["fixedSteps"] = system.fixedSteps;
    verdict["time"] = r.engine().time().time;
    // Printed before the result is tested, so a failing check still leaves its full verdict in the
    // output. The failure itself goes to the error stream and makes the command fail.
    r.out() << verdict.dump() << "\n";
    if (!verdict["ok"].get<bool>()) {
        r.err() << "error: the camp broke " << system.invariants.breakCount() << " invariant(s)\n";
        return false;
    }
    return true;
}

} // namespace

// Shared by the `craft` command and the bot's StartCraft. It does not test whether the item may
// rise; callers decide that first. Without a ResourceManager it returns null before touching the
// item.
std::shared_ptr<CollectResourceTask> StartCraftJob(ItemImprovement& item) {
    ResourceManager* rm = SharedService<ResourceManager>();
    if (!rm)
        return nullptr;
    // As the craft button does: an item not built yet shows its pre-construction stage.
    item.ImproveLevelWithResource(ResourceType::none);
    auto task = std::make_shared<CollectResourceTask>();
    // The task must name its asset, item, target and action before it is handed over, since the
    // manager receives it as it stands.
    task->SOData = item.GetSOData();
    task->itemImprovement = item.RefAs<ItemImprovement>();
    task->target = item.gameObject().ref();
    task->collectorActionType = CollectorActionType::collect;
    rm->AddNewResourceTask(task, {});
    // The caller shares ownership of the same task the manager was given, which is how Craft can
    // report its survivors and portions.
    return task;
}

// Each entry joins a usage text, a help text, a handler and the parameters the reader checks.
// Handlers index their arguments without testing the size, so the parameter list and the handler
// must be changed together.
void RegisterEconomyCommands() {
    const std::vector path{CommandParam::Word("OBJECT-PATH")};
    Runner::AddCommand("craft", {"craft TYPE",
                                 "starts building or upgrading the item of TYPE, as the craft panel does",
                                 Craft, std::vector{CommandParam::Word("TYPE")}});
    Runner::AddCommand("tap", {"tap OBJECT-PATH",
                               "taps the container at OBJECT-PATH, as a touch on it does; another world "
                               "object is touched where it stands on the screen",
                               Tap, path});
    Runner::AddCommand("open",
                       {"open OBJECT-PATH",
                        "orders the opening of a tapped container, as its open button does", Open, path});
    Runner::AddCommand("autoplay", {"autoplay SECONDS",
                                    "plays SECONDS of game time with the autoplay bot, printing its moves",
                                    [](Runner& r, const std::vector<std::string>& a) {
                                        // The number can be dereferenced because the reader has
                                        // already parsed it and held it within 0 to
                                        // kMaxScriptSeconds. A new bot is made for each command,
                                        // so two runs do not share one.
                                        AutoplayBot().Play(r, *ParseScriptNumber(a[0]), r.out());
                                        return true;
                                    },
                                    std::vector{CommandParam::Number("SECONDS", 0, kMaxScriptSeconds)}});
    Runner::AddCommand(
        "autoplay-stay",
        {"autoplay-stay SECONDS",
         "plays as autoplay does but never presses the level-complete button: the camp stays in its level (a "
         "soak of one level)",
         [](Runner& r, const std::vector<std::string>& a) {
             auto policies = DefaultAutoplayPolicies();
             // The policy is found by its name: if that name changed and this text did not,
             // nothing would be removed and the level could end.
             std::erase_if(policies, [](const auto& p) { return p->Name() == "end level"; });
             AutoplayBot(std::move(policies)).Play(r, *ParseScriptNumber(a[0]), r.out());
             return true;
         },
         std::vector{CommandParam::Number("SECONDS", 0, kMaxScriptSeconds)}});
    Runner::AddCommand("check",
                       {"check [on | off]",
                        "checks the camp's invariants and prints the verdict as JSON; on/off: also after "
                        "every fixed tick",
                        Check});
    // The empty parameter list differs from leaving it out: with it, the reader refuses `camp`
    // followed by any word.
    Runner::AddCommand("camp",
                       {"camp", "prints every survivor's work, every storage's stock, every item's level",
                        [](Runner& r, const std::vector<std::string>&) {
                            r.out() << Camp().dump(2) << "\n";
                            return true;
                        },
                        std::vector<CommandParam>{}});
}

} // namespace rh
