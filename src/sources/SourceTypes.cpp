/*
 * Enters the component classes of the sources, loot containers, path blocks and checkpoint parts
 * into the type registry, each under a name. The first call does all the work and later calls
 * return at once. A new component kind of this group needs its header included above and its own
 * line in the list, since nothing is registered automatically.
 */
#include "sources/SourceTypes.h"

#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/effects/Outline.h"
#include "platform/reflect/TypeRegistry.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/Farm.h"
#include "sources/GatePathBlock.h"
#include "sources/HidePathBlock.h"
#include "sources/HouseLootContainer.h"
#include "sources/KPP.h"
#include "sources/KPPHelpIconUI.h"
#include "sources/KPPResourceProducer.h"
#include "sources/KPPUI.h"
#include "sources/NotRecoveryDestroyResource.h"
#include "sources/OilPump.h"
#include "sources/OutlineNotSpawnContainers.h"
#include "sources/PalleteResourceProducer.h"
#include "sources/RecoverableResourceProducer.h"
#include "sources/SectorLootContainersHelper.h"
#include "sources/SimpleResourceProducer.h"
#include "sources/SmallLootContainer.h"
#include "sources/SpawnedResourceProducer.h"
#include "sources/StorageResourceProducer.h"
#include "sources/TreeLootContainer.h"
#include "survivors/HumanCraft.h"

namespace rh {

void RegisterSourceTypes() {
    // The flag lives as long as the program and is never cleared, so the list runs once per
    // process. It is a plain bool without a lock, which means first calls must not run on two
    // threads at the same time.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    // Each string repeats its class name letter for letter. Renaming a class does not change the
    // string, so the registered name stays the same until it is edited here too.
    r.RegisterComponent<ClickablesContainersHandler>("ClickablesContainersHandler");
    r.RegisterComponent<AbstractResourceProducer>("AbstractResourceProducer");
    r.RegisterComponent<SimpleResourceProducer>("SimpleResourceProducer");
    r.RegisterComponent<TreeLootContainer>("TreeLootContainer");
    r.RegisterComponent<HeapLootContainer>("HeapLootContainer");
    r.RegisterComponent<SmallLootContainer>("SmallLootContainer");
    r.RegisterComponent<OutlineNotSpawnResourceContainer>("OutlineNotSpawnResourceContainer");
    r.RegisterComponent<OutlineNotSpawnHideResourceContainer>("OutlineNotSpawnHideResourceContainer");
    r.RegisterComponent<OutlineNotSpawnRecoverResourceContainer>("OutlineNotSpawnRecoverResourceContainer");
    r.RegisterComponent<OutlineNotSpawnShowHideRecoverResourceContainer>(
        "OutlineNotSpawnShowHideRecoverResourceContainer");
    r.RegisterComponent<HouseLootContainer>("HouseLootContainer");
    r.RegisterComponent<GatePathBlock>("GatePathBlock");
    r.RegisterComponent<HidePathBlock>("HidePathBlock");
    r.RegisterComponent<PalleteResourceProducer>("PalleteResourceProducer");
    r.RegisterComponent<RecoverableResourceProducer>("RecoverableResourceProducer");
    r.RegisterComponent<Farm>("Farm");
    // The spawned kinds are entered one by one; their shared bases SpawnedResourceProducer and
    // FreshIdResourceProducer have no line of their own.
    r.RegisterComponent<NotRecoveryDestroyResource>("NotRecoveryDestroyResource");
    r.RegisterComponent<NotRecoveryHideResource>("NotRecoveryHideResource");
    r.RegisterComponent<LootDestroyResource>("LootDestroyResource");
    r.RegisterComponent<CreatableResource>("CreatableResource");
    r.RegisterComponent<StorageResourceProducer>("StorageResourceProducer");
    r.RegisterComponent<OilPump>("OilPump");
    r.RegisterComponent<SectorLootContainersHelper>("SectorLootContainersHelper");
    r.RegisterComponent<KPP>("KPP");
    r.RegisterComponent<KPPResourceProducer>("KPPResourceProducer");
    r.RegisterComponent<KPPUI>("KPPUI");
    r.RegisterComponent<KPPHelpIconUI>("KPPHelpIconUI");
}

} // namespace rh
