/*
 * Holds the delivered stock, the level and the assembly countdown of a craft item. Deliveries
 * enter through ReceiveResource, which adds to the stock list and can lower the amount still on
 * its way. StartAssembling sets craftTimer running, and its end leads to AssemblingComplete, which
 * raises the level, lets the subclass hook settle the stock and then tells the listeners. Start
 * has to run first, because it connects the timer to that last step.
 */
#include "economy/ItemImprovement.h"

#include "core/ResourceLedger.h"
#include "core/world/Main.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace rh {

// Null entries in the list are passed over. The shared pointer refers to the listed entry itself,
// so a caller that changes its count changes the stock.
std::shared_ptr<CollectablesItemCount> ItemImprovement::FindEntry(ResourceType type) const {
    for (auto& e : collectedList_)
        if (e && e->resourceType == type)
            return e;
    return nullptr;
}

namespace {
bool IsLevelNode(const GameObject& child) {
    return child.name().find("Level") != std::string::npos;
}
} // namespace

// Clearing before adding keeps a repeated Start from raising the level twice for one countdown.
void ItemImprovement::Start() {
    MainRefs::Start();
    SetItemLevel(level);
    craftTimer.OnTimerReached.Clear();
    craftTimer.OnTimerReached.Add(RefAs<ItemImprovement>(), [this] { AssemblingComplete(); });
}

// The timer is started first, so the hook and the listeners already see it running.
void ItemImprovement::StartAssembling(float time, int count) {
    craftTimer.StartTimer(time, count);
    OnAssemblingStartProcedure();
    OnAssemblingStart.Invoke();
    OnAssemblingStartSendItem.Invoke(this);
}

void ItemImprovement::ChangeAssemblingTime(float time) {
    // Restarting with a single step would drop every worker's share of the speed-up.
    craftTimer.StartTimer(time, craftTimer.count);
}

void ItemImprovement::AssemblingComplete() {
    // The level must rise before the hook: a storage going from 0 to 1 has to pick its folder by
    // the new level.
    ImproveLevel();
    isInImproveProgress = false;
    if (Main* m = Get<Main>())
        m->AddItemToStorage(this, ResourceType::unknown);
    // Settled before the events, so listeners find the stock as the upgrade leaves it.
    OnAssemblingCompleteProcedure();
    OnAssemblingComplete.Invoke();
    OnAssemblingCompleteSendItem.Invoke(this);
}

// The whole stock goes, not just a price. With 5 of one type and 3 of another, the ledger is told
// of 5 and 3, while a single event carries the first type with 0. That type is read before the
// list is cleared.
void ItemImprovement::OnAssemblingCompleteProcedure() {
    if (collectedList_.empty())
        return;
    ResourceType first = collectedList_.front() ? collectedList_.front()->resourceType : ResourceType::none;
    if (ResourceLedger* ledger = ResourceLedger::OfCamp())
        for (auto& e : collectedList_)
            if (e)
                ledger->Spent(e->resourceType, e->count);
    collectedList_.clear();
    OnResourceCountChanged.Invoke(first, 0.0f);
}

void ItemImprovement::OnItemClick() {
    actionTutorial.Invoke();
}

void ItemImprovement::ImproveLevel() {
    level += 1;
    SetItemLevel(level);
}

void ItemImprovement::SetItemLevel(int shownLevel) {
    // Hiding comes first because the wanted model matches the name test too. A level without a
    // model of its own leaves all of them hidden.
    for (GameObject* child : gameObject().Children())
        if (IsLevelNode(*child))
            child->SetActive(false);
    if (GameObject* model = gameObject().FindChild("Level " + std::to_string(shownLevel)))
        model->SetActive(true);
}

int ItemImprovement::GetLevelsCount() const {
    // Child order decides, not the highest number: "Level 1", "Level 3", "Level 2" gives 2.
    const GameObject* last = nullptr;
    for (GameObject* child : gameObject().Children())
        if (IsLevelNode(*child))
            last = child;
    if (!last)
        return 0;
    const std::string& name = last->name();
    size_t blank = name.find(' ');
    int value = 0;
    // Without a blank the range to parse is empty, which makes from_chars fail and leads to the
    // error branch.
    const char* begin = blank == std::string::npos ? name.data() + name.size() : name.data() + blank + 1;
    auto [end, ec] = std::from_chars(begin, name.data() + name.size(), value);
    // The number must reach the end of the name: "Level 3b" parses as 3 but is refused.
    if (ec != std::errc() || end != name.data() + name.size()) {
        // A misnamed model must not stop the game: say so and count no levels.
        Log::Error("GetLevelsCount: \"" + name + "\" of " + gameObject().name() + " has no level number");
        return 0;
    }
    return value;
}

void ItemImprovement::CreateGhost(const TemplateRef& ghostTemplate) {
    if (!ghostTemplate || level > 0)
        return;
    // The preview stands at the item's position but does not take over its rotation.
    ghostItem_ =
        RefTo(engine().Instantiate(*ghostTemplate.get(), transform().position(), Quaternion::identity()));
}

bool ItemImprovement::IsIStorageItem() const {
    return dynamic_cast<const IStorageItem*>(this) != nullptr;
}

void ItemImprovement::SpendResource(const NeedResource& line, int lvl, IScriptableObjectData* SOData) {
    if (line.collectablesItemCount)
        SpendResource(line.collectablesItemCount->resourceType, lvl, SOData);
}

void ItemImprovement::SpendResource(ResourceType type, int lvl, IScriptableObjectData* SOData) {
    Main* m = Get<Main>();
    // Without a price nothing is taken and the stock stays as it is.
    if (!m) {
        Log::Error("SpendResource: " + gameObject().name() + " has no Main to price " + EnumName(type));
        return;
    }
    SpendResource(type, m->GetCraftPrice(type, SOData, lvl, nullptr));
}

void ItemImprovement::SpendResource(ResourceType type, float count) {
    auto entry = FindEntry(type);
    if (!entry)
        return;
    const float before = entry->count;
    entry->count = std::max(entry->count - count, 0.0f);
    // The ledger gets what really left the stock: spending 5 from an entry of 3 leaves 0 and
    // reports 3. The entry itself stays in the list.
    if (ResourceLedger* ledger = ResourceLedger::OfCamp())
        ledger->Spent(type, before - entry->count);
    OnResourceCountChanged.Invoke(type, entry->count);
}

void ItemImprovement::ShowConstructionStage(ResourceType type, bool keepDontHideOnStart) {
    GameObject* stages = gameObject().FindChild("Level 0");
    if (!stages)
        return;
    stages->SetActive(true);
    for (GameObject* child : stages->Children())
        if (!(keepDontHideOnStart && child->CompareTag("DontHideOnStart")))
            child->SetActive(false);
    // Has to follow the loop, which may have hidden this very child.
    if (GameObject* stage = stages->FindChild(type == ResourceType::none ? "PreCraftStage" : "CraftStage"))
        stage->SetActive(true);
}

void ItemImprovement::ReceiveResource(ResourceType type, float count, bool reduceInCollectingResource) {
    // An empty delivery leaves the preview standing.
    if (count > 0 && ghostItem_) {
        if (Scene* s = gameObject().scene())
            s->Destroy(ghostItem_.Get());
        ghostItem_.Reset();
    }
    auto entry = FindEntry(type);
    if (!entry) {
        entry = std::make_shared<CollectablesItemCount>();
        entry->resourceType = type;
        collectedList_.push_back(entry);
    }
    entry->count += count;
    if (reduceInCollectingResource) {
        auto it = inProcessCollectingResourcePair.find(type);
        if (it != inProcessCollectingResourcePair.end()) {
            // Stops at 0 when more arrives than was announced: 3 on the way and 5 delivered leaves
            // 0, not -2.
            it->second -= count;
            if (it->second < 0)
                it->second = 0;
        }
    }
    // The stock is already updated here, since hooks such as the train car's check for a full load
    // read it. The shared pointer keeps the entry valid for the last event even if a handler
    // empties the list.
    OnReceiveResourceProcedure(type, count);
    OnReceiveResource.Invoke();
    OnResourceCountChanged.Invoke(type, entry->count);
}

void ItemImprovement::RemoveInProcessCollectingResourceCount(ResourceType type, float count) {
    auto it = inProcessCollectingResourcePair.find(type);
    if (it == inProcessCollectingResourcePair.end())
        return;
    it->second -= count;
    if (it->second < 0)
        it->second = 0;
}

float ItemImprovement::GetInProcessCollectingResourceCount(ResourceType type) const {
    auto it = inProcessCollectingResourcePair.find(type);
    return it == inProcessCollectingResourcePair.end() ? 0.0f : it->second;
}

void ItemImprovement::AddInProcessCollectingResourceCount(ResourceType type, float count) {
    inProcessCollectingResourcePair[type] += count;
}

float ItemImprovement::GetAlreadyCollectedResource(ResourceType type) const {
    auto e = FindEntry(type);
    return e ? e->count : 0.0f;
}

void ItemImprovement::DumpState(nlohmann::json& out) const {
    nlohmann::json stock = nlohmann::json::object();
    for (auto& e : collectedList_)
        if (e)
            stock[EnumName(e->resourceType)] = e->count;
    out["collected"] = std::move(stock);
    out["timer"] = {{"active", craftTimer.isTimerActive()}, {"remain", craftTimer.GetRemainSeconds()}};
}

} // namespace rh
