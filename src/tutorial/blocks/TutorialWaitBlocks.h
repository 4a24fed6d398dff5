#pragma once
#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "tutorial/AbstractTutorialBlock.h"

#include <string>
#include <vector>

namespace rh {

class GameObject;
class ILootContainer;

// An item and the level it must reach.
struct NeedCraftItem {
    ResourceType craftedItem = ResourceType::none;
    int craftedItemLevel = 0;

    template <class V> static void Fields(V& v) {
        v("craftedItem", &NeedCraftItem::craftedItem);
        v("craftedItemLevel", &NeedCraftItem::craftedItemLevel);
    }
};

struct DelayForFillStorageDataTutorial : AbstractTutorialBlockPart {
    std::vector<CollectablesItemCount> needResourcesList;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("needResourcesList", &DelayForFillStorageDataTutorial::needResourcesList);
    }
};

// Waits until the storages hold the listed amounts; an empty list passes at once.
class DelayForFillStorageTutorial : public TutorialBlock<DelayForFillStorageDataTutorial> {
public:
    std::string GetName() const override { return "DelayForFillStorage"; }

protected:
    void StartPart(DelayForFillStorageDataTutorial&) override {}
    bool Reached(DelayForFillStorageDataTutorial& part) override;
    std::string Describe(const DelayForFillStorageDataTutorial& part) const override;
};

struct DelayForItemCraftDataTutorial : AbstractTutorialBlockPart {
    std::vector<NeedCraftItem> craftedItemsDataList;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("craftedItemsDataList", &DelayForItemCraftDataTutorial::craftedItemsDataList);
    }
};

// Waits until every listed item has reached its level; an empty list passes at once.
class DelayForItemCraftTutorial : public TutorialBlock<DelayForItemCraftDataTutorial> {
public:
    std::string GetName() const override { return "DelayForItemCraft"; }

protected:
    void StartPart(DelayForItemCraftDataTutorial&) override {}
    bool Reached(DelayForItemCraftDataTutorial& part) override;
    std::string Describe(const DelayForItemCraftDataTutorial& part) const override;
};

struct DelayForLootContainerHackedDataTutorial : AbstractTutorialBlockPart {
    Ref<GameObject> lootContainer; // the object that carries the container
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("lootContainer", &DelayForLootContainerHackedDataTutorial::lootContainer);
    }
};

// Waits until a loot container is open.
class DelayForLootContainerHackedTutorial : public TutorialBlock<DelayForLootContainerHackedDataTutorial> {
public:
    std::string GetName() const override { return "DelayForLootContainerHacked"; }

protected:
    void StartPart(DelayForLootContainerHackedDataTutorial&) override {}
    bool Reached(DelayForLootContainerHackedDataTutorial& part) override;
    std::string Describe(const DelayForLootContainerHackedDataTutorial& part) const override;
    GameObject* Target(const DelayForLootContainerHackedDataTutorial& part) const override {
        return part.lootContainer.Get();
    }
};

// A part with no parameters of its own.
struct PlainDataTutorial : AbstractTutorialBlockPart {
    template <class V> static void Fields(V& v) { AbstractTutorialBlockPart::Fields(v); }
};
struct DelayForPersIdleDataTutorial : PlainDataTutorial {};
struct DelayForSignalByTagDataTutorial : PlainDataTutorial {};

// Waits for the signal of a survivor that became idle (sent while the step's tag contains
// "waitForPersIdle").
class DelayForPersIdleTutorial : public TutorialBlock<DelayForPersIdleDataTutorial> {
public:
    bool isGoal = false;
    std::string GetName() const override { return "DelayForPersIdle"; }
    void SetGoal() override;

protected:
    void StartPart(DelayForPersIdleDataTutorial&) override {}
    bool Reached(DelayForPersIdleDataTutorial& part) override;
    std::string Describe(const DelayForPersIdleDataTutorial&) const override { return "a survivor idle"; }
};

// Waits for any signal to the step; the senders key on its tag. The flag is left set when the step
// ends, so a later step of the same block ends at its first poll.
class DelayForSignalByTagTutorial : public TutorialBlock<DelayForSignalByTagDataTutorial> {
public:
    bool isGoal = false;
    std::string GetName() const override { return "DelayForSignalByTag"; }
    void SetGoal() override;
    void SetGoal(GameObject*) override { SetGoal(); }

protected:
    void StartPart(DelayForSignalByTagDataTutorial&) override {}
    bool Reached(DelayForSignalByTagDataTutorial&) override { return isGoal; }
    std::string Describe(const DelayForSignalByTagDataTutorial& part) const override {
        return "a signal to \"" + part.tag + "\"";
    }
};

struct DelayForResourceEnableInSectorDataTutorial : AbstractTutorialBlockPart {
    Ref<GameObject> sectorFolder;
    ResourceType resourceType = ResourceType::none;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("sectorFolder", &DelayForResourceEnableInSectorDataTutorial::sectorFolder);
        v("resourceType", &DelayForResourceEnableInSectorDataTutorial::resourceType);
    }
};

// Waits until some active source below the sector folder can yield the resource.
class DelayForResourceEnableInSectorTutorial
    : public TutorialBlock<DelayForResourceEnableInSectorDataTutorial> {
public:
    std::string GetName() const override { return "DelayForResourceEnableInSector"; }

protected:
    void StartPart(DelayForResourceEnableInSectorDataTutorial&) override {}
    bool Reached(DelayForResourceEnableInSectorDataTutorial& part) override;
    std::string Describe(const DelayForResourceEnableInSectorDataTutorial& part) const override;
};

struct DelayForSceneObjClickDataTutorial : AbstractTutorialBlockPart {
    Ref<GameObject> target;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("target", &DelayForSceneObjClickDataTutorial::target);
    }
};

// Waits until the player taps the target. The flag is left set when the step ends (as for signals).
class DelayForSceneObjClickTutorial : public TutorialBlock<DelayForSceneObjClickDataTutorial> {
public:
    bool isGoal = false;
    std::string GetName() const override { return "DelayForSceneObjClick"; }
    void SetGoal(GameObject* object) override;

protected:
    void StartPart(DelayForSceneObjClickDataTutorial& part) override { dataBlock_ = &part; }
    bool Reached(DelayForSceneObjClickDataTutorial&) override { return isGoal; }
    std::string Describe(const DelayForSceneObjClickDataTutorial& part) const override;
    GameObject* Target(const DelayForSceneObjClickDataTutorial& part) const override {
        return part.target.Get();
    }

private:
    DelayForSceneObjClickDataTutorial* dataBlock_ = nullptr;
};

struct JumpToTagIfCraftItemExistDataTutorial : AbstractTutorialBlockPart {
    std::vector<NeedCraftItem> craftedItemsDataList;
    std::string jumpToTagIfTrue;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("craftedItemsDataList", &JumpToTagIfCraftItemExistDataTutorial::craftedItemsDataList);
        v("jumpToTagIfTrue", &JumpToTagIfCraftItemExistDataTutorial::jumpToTagIfTrue);
    }
};

// Jumps to the named step when every listed item has its level or is being raised to it; goes on to
// the next step otherwise. A missing target tag ends the tutorial.
class JumpToTagIfCraftItemExistTutorial : public TutorialBlock<JumpToTagIfCraftItemExistDataTutorial> {
public:
    std::string GetName() const override { return "JumpToTagIfCraftItemExist"; }

protected:
    void StartPart(JumpToTagIfCraftItemExistDataTutorial&) override {}
    bool Reached(JumpToTagIfCraftItemExistDataTutorial& part) override;
    std::string Describe(const JumpToTagIfCraftItemExistDataTutorial& part) const override {
        return "nothing: jumps to \"" + part.jumpToTagIfTrue + "\" when the items are done or under way";
    }
};

struct JumpToTagIfLootContainerHackedDataTutorial : AbstractTutorialBlockPart {
    Ref<GameObject> lootContainer;
    std::string jumpToTagIfTrue;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("lootContainer", &JumpToTagIfLootContainerHackedDataTutorial::lootContainer);
        v("jumpToTagIfTrue", &JumpToTagIfLootContainerHackedDataTutorial::jumpToTagIfTrue);
    }
};

// Jumps to the named step when the container is open or being opened.
class JumpToTagIfLootContainerHackedTutorial
    : public TutorialBlock<JumpToTagIfLootContainerHackedDataTutorial> {
public:
    std::string GetName() const override { return "JumpToTagIfLootContainerHacked"; }

protected:
    void StartPart(JumpToTagIfLootContainerHackedDataTutorial&) override {}
    bool Reached(JumpToTagIfLootContainerHackedDataTutorial& part) override;
    std::string Describe(const JumpToTagIfLootContainerHackedDataTutorial& part) const override {
        return "nothing: jumps to \"" + part.jumpToTagIfTrue + "\" when the container is open or opening";
    }
};

// The container carried by `object` (or by one of its children), or none.
ILootContainer* LootContainerOf(GameObject* object);
// "3 food, 10 buildingMaterial in storage"
std::string DescribeStock(const std::vector<CollectablesItemCount>& list);
bool StoragesHold(const MainRefs& self, const std::vector<CollectablesItemCount>& list);

} // namespace rh
