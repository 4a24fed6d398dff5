/*
 * Runs a resource source: what it may give, how much each timed trip yields and when it runs dry.
 * An enabled source waits for the save, then registers each line that passes CanProduce with the
 * ResourceManager. GetResource starts a routine that waits, books the amount in resourceGiven,
 * reports it and checks whether anything is left. Once nothing remains, the source is switched off
 * and its recovery method is scheduled. The remaining amount depends on level and resourceGiven,
 * so save and restore carry both.
 */
#include "sources/AbstractResourceProducer.h"

#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/EngineContext.h"
#include "platform/scene/Transform.h"
#include "sources/IResourceProducerExtention.h"
#include "survivors/ResourceManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rh {

namespace {

Vector3Serialized ToSerialized(Vector3 v) {
    return {v.x, v.y, v.z};
}

// The id of the nearest id-bearing component on `obj` or above it.
std::optional<std::string> NearestId(const GameObject* obj) {
    for (; obj; obj = obj->parent())
        if (auto* withId = obj->GetComponent<IIDExtention>())
            return withId->GetID();
    return std::nullopt;
}

} // namespace

namespace {
// One list per game, kept in its engine context.
struct LiveProducers {
    std::vector<AbstractResourceProducer*> list;
};
} // namespace

AbstractResourceProducer::AbstractResourceProducer()
    : live_(&EngineContext::Current().Local<LiveProducers>().list) {
    // The size before the push is this source's own index; the destructor relies on it staying
    // correct through other removals.
    liveIndex_ = live_->size();
    live_->push_back(this);
}

// Works on the list joined at construction, even if another engine context is current by now. With
// A, B, C listed, destroying A moves C to place 0 and updates C's index; destroying the last one
// assigns it to itself and then pops it.
AbstractResourceProducer::~AbstractResourceProducer() {
    auto& live = *live_;
    // Swap-remove keeps construction and destruction constant-time in camps with thousands of sources.
    live[liveIndex_] = live.back();
    live[liveIndex_]->liveIndex_ = liveIndex_;
    live.pop_back();
}

const std::vector<AbstractResourceProducer*>& AbstractResourceProducer::Live() {
    return EngineContext::Current().Local<LiveProducers>().list;
}

void AbstractResourceProducer::Start() {
    MainRefs::Start();
    if (isEnable)
        SetEnable(true);
}

void AbstractResourceProducer::SetEnable(bool b) {
    isEnable = b;
    if (!b)
        return;
    // A second enable before the save is loaded would register every line twice.
    registration_.Stop();
    registration_ = StartRoutine(RegisterWhenLoaded());
}

bool AbstractResourceProducer::IsSaveLoaded() {
    Main* m = SharedService<Main>();
    if (!m || !m->IsInitialized())
        return false;
    // Without a saving service the camp starts as authored: nothing is ever going to be loaded.
    const ICampSaver* saving = m->GetCampSaver();
    return !saving || saving->IsSavingDataLoadComplete();
}

// The lines are tested only after the wait, since the save may change the level, the given amounts
// or isEnable. Without a manager or an asset it ends with nothing registered.
Routine AbstractResourceProducer::RegisterWhenLoaded() {
    co_await WaitUntil([] { return IsSaveLoaded(); });
    ResourceManager* manager = Get<ResourceManager>();
    if (!manager || !SOData)
        co_return;
    for (const ProduceResource& item : SOData->itemsList)
        if (CanProduce(item.produceResourceType))
            manager->AddResourceProducerToList(item.produceResourceType, this);
}

std::optional<ProduceResource> AbstractResourceProducer::GetCurrentItem(ResourceType type) {
    if (!SOData)
        return std::nullopt;
    for (const ProduceResource& line : SOData->itemsList) {
        if (line.produceResourceType != type)
            continue;
        ProduceResource copy = line.Clone();
        // Only the copy's total is scaled; the amount per trip stays as authored. Without a Main
        // the scale is linear: level 3 and a total of 10 give 30.
        if (isMaxCountDependsOnLevel) {
            Main* m = Get<Main>();
            copy.maxProduceCount = m ? m->HowMuchProducerCanGive(line.maxProduceCount, level)
                                     : static_cast<float>(level) * line.maxProduceCount;
        }
        return copy;
    }
    return std::nullopt;
}

bool AbstractResourceProducer::CanProduce(ResourceType requiredResourceType) {
    if (!isEnable || !SOData)
        return false;
    Main* m = Get<Main>();
    if (!m || !m->IsInWalkableArea(transform().position()))
        return false;
    if (GetRemainResourceCount(requiredResourceType) == 0)
        return false;
    // Every line up to the requested one must have its requirement met.
    for (const ProduceResource& item : SOData->itemsList) {
        // A line without a requirement passes straight on. The level test applies only when a
        // craft item exists for the resource, and the amount must lie in one enabled storage, not
        // be spread over several.
        if (const NeedResource* need = item.needResource.get()) {
            const ResourceType r = need->collectablesItemCount->resourceType;
            const float n = need->collectablesItemCount->count;
            if (ItemImprovement* craft = m->GetCraftItemImprovement(r);
                craft && craft->level < need->needResourceLevel)
                return false;
            // An amount of 0 asks for nothing on hand (a level requirement alone).
            if (r != ResourceType::none && n > 0) {
                const bool held = std::any_of(m->storageList.begin(), m->storageList.end(), [&](auto& s) {
                    return s && s->IsEnable() && s->HaveStorageResource(r, n);
                });
                if (!held)
                    return false;
            }
        }
        // The walk stops at the requested line, so requirements of later lines do not block it.
        if (item.produceResourceType == requiredResourceType)
            return true;
    }
    return false;
}

void AbstractResourceProducer::GetResource(ResourceType requiredResourceType, float needCount,
                                           Callback callback, AbstractResourceCollector* collector) {
    std::optional<ProduceResource> item = GetCurrentItem(requiredResourceType);
    if (!item) {
        // Nothing of this type is ever given here; the caller must still hear back to move on.
        if (callback)
            callback(0.0f, 0.0f);
        return;
    }
    Ref<AbstractResourceCollector> who;
    if (collector)
        who = collector->RefAs<AbstractResourceCollector>();
    // The line is copied now, so a level change during the wait does not alter this trip's total,
    // whereas the given amount is read after it. The collector travels as a Ref and is looked up
    // again once the wait is over.
    StartRoutine(GetResourceRoutine(*item, needCount, std::move(callback), who));
}

Routine AbstractResourceProducer::GetResourceRoutine(ProduceResource item, float needCount, Callback callback,
                                                     Ref<AbstractResourceCollector> collector) {
    co_await Wait(item.produceTime);
    // From here to the end nothing waits: trips running side by side book one after the other.
    needCount = std::clamp(needCount, 0.0f, std::max(item.produceCount, 0.0f));
    float& given = GivenEntry(item.produceResourceType);
    // A trip that would reach the total gets just the rest. With a total of 4 and two trips asking
    // 3, the first gets 3 and leaves 1; for the second 4 - (3 + 3) is below 0, so it gets 1 and
    // leaves 0.
    const float canGive = item.maxProduceCount - (given + needCount) > 0
                              ? needCount
                              : std::max(item.maxProduceCount - given, 0.0f);
    given += canGive;
    const float remain = item.maxProduceCount - given;
    if (remain <= 0)
        if (ResourceManager* manager = Get<ResourceManager>())
            manager->RemoveResourceProducerFromList(item.produceResourceType, this);
    GetResourceProcedure(item, canGive, collector.Get());
    if (callback)
        callback(canGive, remain);
    // The callback has already run by now, so the taker hears its amounts before the object is
    // deactivated.
    if (remain <= 0)
        EmptyIfNothingLeft();
}

// Retires the source only when each line is used up; one line with something left keeps it
// running. The flag is cleared before the virtual ResourceIsEmpty, so an override need not do it.
// Without an asset the recovery is scheduled with no delay.
void AbstractResourceProducer::EmptyIfNothingLeft() {
    if (SOData)
        for (const ProduceResource& line : SOData->itemsList)
            if (GetRemainResourceCount(line.produceResourceType) > 0)
                return;
    isEnable = false;
    ResourceIsEmpty();
    Invoke("RecoverResource", SOData ? SOData->recoveryTime : 0.0f);
}

void AbstractResourceProducer::ResourceIsEmpty() {
    gameObject().SetActive(false);
    isEnable = false;
}

void AbstractResourceProducer::GetResourceProcedure(const ProduceResource&, float,
                                                    AbstractResourceCollector*) {}

// A type seen for the first time starts at 0. The count relies on insert leaving an existing entry
// as it is.
float& AbstractResourceProducer::GivenEntry(ResourceType type) {
    resourceGiven.insert(type, 0.0f);
    return resourceGiven.find(type)->second;
}

// Not const, because asking adds a zero entry for a type not given yet; such entries then go into
// the saved state too.
float AbstractResourceProducer::GetRemainResourceCount(ResourceType type) {
    std::optional<ProduceResource> item = GetCurrentItem(type);
    if (!item)
        return 0;
    return item->maxProduceCount - GivenEntry(type);
}

float AbstractResourceProducer::GetStopDistance(ResourceType type) {
    std::optional<ProduceResource> item = GetCurrentItem(type);
    return item ? item->stopDistance : kDefaultStopDistance;
}

float AbstractResourceProducer::GetResourceProduceCount(ResourceType type) const {
    if (SOData)
        for (const ProduceResource& line : SOData->itemsList)
            if (line.produceResourceType == type)
                return line.produceCount;
    return 0;
}

bool AbstractResourceProducer::IsReservedByOther(const AbstractResourceCollector* collector) const {
    const AbstractResourceCollector* holder = reservedCollector.Get();
    return holder && holder != collector;
}

// Off the reserved layer this does nothing. On it, a new claim replaces an earlier one, so ask
// IsReservedByOther first.
void AbstractResourceProducer::Reserve(AbstractResourceCollector& collector) {
    if (gameObject().layer() == kReservedLayer)
        reservedCollector = collector.RefAs<AbstractResourceCollector>();
}

void AbstractResourceProducer::ReleaseReservation(const AbstractResourceCollector& collector) {
    if (reservedCollector.Get() == &collector)
        reservedCollector = {};
}

ResourceProducerState AbstractResourceProducer::GetProducerState() {
    ResourceProducerState s;
    s.id = id;
    s.isEnable = isEnable;
    s.isVisible = gameObject().activeSelf();
    s.level = level;
    s.resourceGiven = resourceGiven;
    s.pos = ToSerialized(transform().position());
    s.rot = ToSerialized(transform().eulerAngles());
    s.name = gameObject().name();
    if (auto* spawned = dynamic_cast<IResourceProducerExtention*>(this)) {
        s.producerType = spawned->GetProducerType();
        s.resourcesList = spawned->GetResourceList();
        // The search starts at the parent, because this source bears an id itself and a search
        // from its own object would stop there.
        if (gameObject().parent())
            s.producerContainerId = NearestId(gameObject().parent());
    } else {
        s.producerType = ResourceProducerType::onScene;
    }
    return s;
}

void AbstractResourceProducer::DumpState(nlohmann::json& out) const {
    nlohmann::json given = nlohmann::json::object();
    for (const auto& [type, count] : resourceGiven)
        given[EnumName(type)] = count;
    out["resourceGiven"] = std::move(given);
}

// Level and given amounts go in before SetEnable, because the registration it starts reads both
// through CanProduce. The id, position and rotation in the state are not applied here.
void AbstractResourceProducer::RestoreProducerState(const ResourceProducerState& state) {
    level = state.level;
    resourceGiven = state.resourceGiven;
    gameObject().SetActive(state.isVisible);
    // Through SetEnable, so that a source enabled by the save registers even when it started disabled.
    SetEnable(state.isEnable);
}

} // namespace rh
