/*
 * Turns a container's contents into loose piles on the ground, one object per started unit, pushed
 * out from a spawn point with random turns and forces. Which goods can be thrown depends on the
 * templates in SharedObjects; for the others the takes are handed over through the callback, and
 * the lack is logged. InstantLootContainer throws its goods when it is opened, with no survivor as
 * taker. Whatever it could not throw stays booked as remaining, and the container is then enabled
 * as a source for it.
 */
#include "sources/LootThrowingContainer.h"

#include "core/SharedObjects.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Enum.h"
#include "platform/services/Random.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
// An entry of the right type without a template does not end the search, so a later entry of that
// type can still supply one.
const Template* LootTemplate(ResourceType type) {
    const SharedObjects* shared = SharedService<SharedObjects>();
    if (!shared)
        return nullptr;
    for (const ResourceGOPrefab& prefab : shared->lootPrefabsList)
        if (prefab.resourceType == type && prefab.gameObject)
            return prefab.gameObject.get();
    return nullptr;
}
} // namespace

bool LootThrowingContainer::CanThrowLoot(ResourceType type) const {
    return LootTemplate(type) != nullptr;
}

// With no asset, or an empty list, nothing is lacking and the answer is true.
bool LootThrowingContainer::CanThrowAllLoot() const {
    if (!SOData)
        return true;
    return std::all_of(
        SOData->itemsList.begin(), SOData->itemsList.end(),
        [this](const ProduceResource& line) { return CanThrowLoot(line.produceResourceType); });
}

// Reports once per requested type, so repeated takes do not flood the log. The requested type may
// have a template itself; the message then names the first listed good that has none, while the
// memory of what was reported still holds the requested type.
void LootThrowingContainer::LogMissingTemplate(ResourceType type) {
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), type) != reportedMissing_.end())
        return;
    reportedMissing_.push_back(type);
    ResourceType missing = type;
    if (CanThrowLoot(type) && SOData)
        for (const ProduceResource& line : SOData->itemsList)
            if (!CanThrowLoot(line.produceResourceType)) {
                missing = line.produceResourceType;
                break;
            }
    Log::Error(gameObject().name() + ": no loot template for " + EnumName(missing) +
               " in SharedObjects.lootPrefabsList; its takes of " + EnumName(type) +
               " are handed over as plain trips");
}

void LootThrowingContainer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                 AbstractResourceCollector* collector) {
    // Without a template the booked amount still reaches the survivor through the trip's callback, as
    // from any plain source, so nothing it collects is lost; only the piles on the ground are missing.
    if (!ThrowsTakesOf(item.produceResourceType)) {
        // A take that yields nothing is no reason to report, and reporting it would use up the one
        // message for this type.
        if (canGive > 0)
            LogMissingTemplate(item.produceResourceType);
        return;
    }
    ThrowLoot(item.produceResourceType, canGive, collector);
}

// The amount is rounded up, so 2.3 throws three piles and 0 throws none. This only creates
// objects; the caller must already have booked the amount.
void LootThrowingContainer::ThrowLoot(ResourceType type, float amount, AbstractResourceCollector* taker) {
    const int n = static_cast<int>(std::ceil(amount));
    const Template* tpl = LootTemplate(type);
    if (n <= 0 || !tpl)
        return;
    Transform& point = lootSpawnPoint ? lootSpawnPoint->transform() : transform();
    const Vector3 forward = point.forward();
    const Vector3 right = point.right();
    const Vector3 up = point.up();
    Random& random = Random::Global();
    // The piles of a survivor's take are marked for that survivor. Loot thrown on opening has no
    // taker, so its mark stays empty.
    Ref<AbstractResourceCollector> reserved = taker ? taker->RefAs<AbstractResourceCollector>() : nullptr;
    for (int i = 0; i < n; ++i) {
        const Quaternion rotation = Quaternion::Euler(static_cast<float>(random.RangeInt(0, 360)),
                                                      static_cast<float>(random.RangeInt(0, 360)),
                                                      static_cast<float>(random.RangeInt(0, 360)));
        GameObject* loot = engine().Instantiate(*tpl, point.position(), rotation);
        if (!loot)
            continue;
        if (auto* body = loot->GetComponent<Rigidbody>()) {
            // The push is taken along the spawn point's own axes, so turning that point turns the
            // throw. The XY range serves both the sideways and the upward push, with a separate
            // draw for each.
            body->AddForce(forward * random.RangeFloat(spawnForceRangeZ.x, spawnForceRangeZ.y));
            body->AddForce(right * random.RangeFloat(spawnForceRangeXY.x, spawnForceRangeXY.y));
            body->AddForce(up * random.RangeFloat(spawnForceRangeXY.x, spawnForceRangeXY.y));
        }
        if (auto* pile = loot->GetComponent<AbstractResourceProducer>())
            pile->reservedCollector = reserved;
    }
}

// Books the take, throws it, closes an emptied source and reports to the callback last, so the
// callback sees the finished state. A good the container does not list answers 0 given and 0 left.
void InstantLootContainer::GetResource(ResourceType requiredResourceType, float needCount, Callback callback,
                                       AbstractResourceCollector* collector) {
    std::optional<ProduceResource> item = GetCurrentItem(requiredResourceType);
    if (!item) {
        if (callback)
            callback(0.0f, 0.0f);
        return;
    }
    resourceGiven.insert(item->produceResourceType, 0.0f);
    // A reference into resourceGiven: adding to it below is what books the take.
    float& given = resourceGiven.find(item->produceResourceType)->second;
    needCount = std::max(needCount, 0.0f);
    // Cuts the take to what is left. With a maximum of 10 and 7 given, asking for 2 gives 2, while
    // asking for 5 gives 10 - 7 = 3. A good already used up gives 0, not a negative amount.
    float canGive = item->maxProduceCount - (given + needCount) > 0
                        ? needCount
                        : std::max(item->maxProduceCount - given, 0.0f);
    // Thrown out on opening with nobody to hand it to and no pile to throw: it stays in the container,
    // to be taken by survivors' trips (see OnContainerOpened).
    if (!collector && !CanThrowLoot(item->produceResourceType)) {
        if (canGive > 0)
            LogMissingTemplate(item->produceResourceType);
        canGive = 0;
    }
    given += canGive;
    const float remain = item->maxProduceCount - given;
    // An emptied good leaves the manager's list before its loot is thrown, so that survivors are
    // no longer sent here for it.
    if (remain <= 0)
        if (ResourceManager* manager = Get<ResourceManager>())
            manager->RemoveResourceProducerFromList(item->produceResourceType, this);
    GetResourceProcedure(*item, canGive, collector);
    // Emptying comes after the throw, which still needs this object's spawn point.
    if (remain <= 0) {
        isEnable = false;
        ResourceIsEmpty();
    }
    if (callback)
        callback(canGive, remain);
}

void InstantLootContainer::ResourceIsEmpty() {
    ProducerLootContainer::ResourceIsEmpty();
    // The search starts at the parent object, so it finds a container around this one and not this
    // one itself.
    if (GameObject* parent = gameObject().parent())
        if (auto* enclosing = parent->GetComponentInParent<ILootContainer>(true))
            enclosing->SetEnableState(false, this);
}

void InstantLootContainer::OnContainerOpened() {
    isInHackProcess = false;
    // The release is only scheduled here. The hacked state, the throwing and the enabling below
    // are done before the openers are freed.
    ReleaseOpenersAfterAFrame();
    SetHackedState(true);
    if (SOData) {
        // Taken as a copy, so the loop and the later check see the same lines whatever emptying
        // the container sets off.
        const std::vector<ProduceResource> lines = SOData->itemsList;
        // No collector and no callback: the goods go to the ground, and those without a template
        // are booked as 0 and stay. Each line asks for its produceCount, which GetResource cuts to
        // what remains.
        for (const ProduceResource& line : lines)
            GetResource(line.produceResourceType, line.produceCount, nullptr, nullptr);
        // What could not be thrown out stays here; survivors can only come for it if it is a source.
        const bool kept = std::any_of(lines.begin(), lines.end(), [&](const ProduceResource& line) {
            return !CanThrowLoot(line.produceResourceType) &&
                   GetRemainResourceCount(line.produceResourceType) > 0;
        });
        // This has to follow the loop, because each line emptied there sets isEnable to false.
        // Example: parts are thrown out and empty, food has no template and 5 remain, so the
        // container is enabled again for the food.
        if (kept)
            SetEnable(true);
    }
    if (auto* geometry = GetComponent<GeometryHelperForNavMeshUpdater>())
        geometry->UpdateGeometry(false);
    DrawOutLine();
    // The handler is told last, when the loot is out and the outline matches the opened state.
    if (ClickablesContainersHandler* handler = Handler())
        handler->OnContainerOpened(this);
}

} // namespace rh
