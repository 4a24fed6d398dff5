/*
 * Decides when the waiting and jumping steps of the tutorial are over. Reached is the poll: most
 * waits read the current state of storages, items, containers or producers on every call, while
 * the idle, signal and tap waits read a flag that SetGoal raises between polls. The jump kinds
 * pass at their first poll and may move the tutorial's step on the way. Describe puts the awaited
 * condition into words, and the stock and container helpers are also declared in the header for
 * other callers.
 */
#include "tutorial/blocks/TutorialWaitBlocks.h"

#include "core/MainRefs.inl"
#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "sources/AbstractResourceProducer.h"
#include "tutorial/Tutorial.h"

namespace rh {

// A container on the object itself wins over one on its children. A null object gives null, so
// callers can pass an unset reference and need only check the result.
ILootContainer* LootContainerOf(GameObject* object) {
    if (!object)
        return nullptr;
    if (auto* c = object->GetComponent<ILootContainer>())
        return c;
    return object->GetComponentInChildren<ILootContainer>(true);
}

std::string DescribeStock(const std::vector<CollectablesItemCount>& list) {
    if (list.empty())
        return "nothing (passes at once)";
    std::string out;
    // The cast to int affects the text only; StoragesHold compares the count as stored.
    for (const CollectablesItemCount& c : list)
        out += (out.empty() ? "" : ", ") + std::to_string(static_cast<int>(c.count)) + " " +
               EnumName(c.resourceType);
    return out + " in storage";
}

// Each entry is checked on its own and amounts are not added up: entries of 3 and 5 of the same
// resource ask for 5, not 8. Without a Main a non-empty list fails, while an empty one still
// holds.
bool StoragesHold(const MainRefs& self, const std::vector<CollectablesItemCount>& list) {
    Main* m = self.Get<Main>();
    for (const CollectablesItemCount& c : list)
        if (!m || !m->HaveAnyStorageThisResource(c.resourceType, c.count))
            return false;
    return true;
}

namespace {

std::string DescribeItems(const std::vector<NeedCraftItem>& list) {
    std::string out;
    for (const NeedCraftItem& n : list)
        out += (out.empty() ? "" : ", ") + EnumName(n.craftedItem) + " at level " +
               std::to_string(n.craftedItemLevel);
    return out.empty() ? "nothing (passes at once)" : out;
}

std::string PathOf(const Ref<GameObject>& o) {
    return o ? o->Path() : "(missing)";
}

} // namespace

bool DelayForFillStorageTutorial::Reached(DelayForFillStorageDataTutorial& part) {
    return StoragesHold(*this, part.needResourcesList);
}

std::string DelayForFillStorageTutorial::Describe(const DelayForFillStorageDataTutorial& part) const {
    return DescribeStock(part.needResourcesList);
}

bool DelayForItemCraftTutorial::Reached(DelayForItemCraftDataTutorial& part) {
    Main* m = Get<Main>();
    for (const NeedCraftItem& n : part.craftedItemsDataList) {
        ItemImprovement* item = m ? m->GetCraftItemImprovement(n.craftedItem) : nullptr;
        // An item that cannot be looked up counts as not reached, so the step keeps waiting.
        if (!item || item->level < n.craftedItemLevel)
            return false;
    }
    return true;
}

std::string DelayForItemCraftTutorial::Describe(const DelayForItemCraftDataTutorial& part) const {
    return DescribeItems(part.craftedItemsDataList);
}

bool DelayForLootContainerHackedTutorial::Reached(DelayForLootContainerHackedDataTutorial& part) {
    ILootContainer* c = LootContainerOf(part.lootContainer.Get());
    return c && c->IsHacked();
}

std::string
DelayForLootContainerHackedTutorial::Describe(const DelayForLootContainerHackedDataTutorial& part) const {
    return PathOf(part.lootContainer) + " open";
}

// A signal that comes while another block is current is dropped, not kept for later.
void DelayForPersIdleTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

bool DelayForPersIdleTutorial::Reached(DelayForPersIdleDataTutorial&) {
    if (!isGoal)
        return false;
    // The signal is used up here, so a later step of this block waits for a new one.
    isGoal = false;
    return true;
}

void DelayForSignalByTagTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

bool DelayForResourceEnableInSectorTutorial::Reached(DelayForResourceEnableInSectorDataTutorial& part) {
    GameObject* folder = part.sectorFolder.Get();
    // An unset folder keeps the step waiting.
    if (!folder)
        return false;
    for (AbstractResourceProducer* p : folder->GetComponentsInChildren<AbstractResourceProducer>())
        if (p->CanProduce(part.resourceType))
            return true;
    return false;
}

std::string DelayForResourceEnableInSectorTutorial::Describe(
    const DelayForResourceEnableInSectorDataTutorial& part) const {
    return "a source of " + EnumName(part.resourceType) + " below " + PathOf(part.sectorFolder);
}

void DelayForSceneObjClickTutorial::SetGoal(GameObject* object) {
    // The tap must be on the very object the part refers to; one on a child object does not count.
    // The part is remembered by StartPart, so before the first start there is nothing to compare
    // with.
    if (IsCurrentBlock() && dataBlock_ && object && object == dataBlock_->target.Get())
        isGoal = true;
}

std::string DelayForSceneObjClickTutorial::Describe(const DelayForSceneObjClickDataTutorial& part) const {
    return "tap " + PathOf(part.target);
}

namespace {
// The jump kinds end their step in the poll that decides; a jump moves `step` to just before the target
// so that the engine, adding one, starts the target (past the last step when the tag is missing).
void JumpTo(Tutorial* t, const std::string& tag) {
    // With the target at index 7, step becomes 6 and the engine's increment lands on 7.
    if (t)
        t->step = t->GetStepByTag(tag) - 1;
}
} // namespace

bool JumpToTagIfCraftItemExistTutorial::Reached(JumpToTagIfCraftItemExistDataTutorial& part) {
    Main* m = Get<Main>();
    size_t count = 0;
    for (const NeedCraftItem& n : part.craftedItemsDataList) {
        const ItemImprovement* item = m ? m->GetCraftItemImprovement(n.craftedItem) : nullptr;
        // A skipped item leaves count below the list size, which rules out the jump.
        if (!item)
            continue;
        // For a needed level of 3, an item at level 3 counts, and so does one at level 2 being
        // improved; one at level 1 does not, even while being improved.
        if (item->level >= n.craftedItemLevel ||
            (item->level + 1 == n.craftedItemLevel && item->isInImproveProgress))
            ++count;
    }
    // An empty list gives 0 == 0 and therefore jumps.
    if (count == part.craftedItemsDataList.size())
        JumpTo(TheTutorial(), part.jumpToTagIfTrue);
    return true;
}

bool JumpToTagIfLootContainerHackedTutorial::Reached(JumpToTagIfLootContainerHackedDataTutorial& part) {
    if (ILootContainer* c = LootContainerOf(part.lootContainer.Get());
        c && (c->IsHacked() || c->IsInHackProcess()))
        JumpTo(TheTutorial(), part.jumpToTagIfTrue);
    // The step ends whether or not it jumped; without a container the tutorial just goes on to the
    // next step.
    return true;
}

} // namespace rh
