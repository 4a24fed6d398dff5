/*
 * Enters the economy's component classes in the type registry under the names they are loaded by.
 * The strings are therefore part of the data format: renaming one leaves existing data that uses
 * it unreadable unless the former name is registered as well, as is done for
 * SimpleCraftItemStorageItem. A new economy component needs its own line here before it can be
 * loaded by name.
 */
#include "economy/EconomyTypes.h"

#include "economy/AbstractStorage.h"
#include "economy/BackPack.h"
#include "economy/Bedroom.h"
#include "economy/ContainerStorage.h"
#include "economy/ItemImprovement.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleCraftItemStorageItem.h"
#include "economy/SimpleStorage.h"
#include "economy/StuffStorage.h"
#include "economy/TrainFillCraftItem.h"
#include "economy/TrainResourceStorage.h"
#include "economy/UniqueResourceStorage.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterEconomyTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<ItemImprovement>("ItemImprovement");
    r.RegisterComponent<AbstractStorage>("AbstractStorage");
    r.RegisterComponent<SimpleCraftItem>("SimpleCraftItem");
    // The older name stays loadable; registered first so that lookups by type answer the real name.
    r.RegisterComponent<SimpleCraftItemStorageItem>("StorageCraftItem");
    // Swapping this with the entry above would make lookups by type answer StorageCraftItem,
    // though both names would still load.
    r.RegisterComponent<SimpleCraftItemStorageItem>("SimpleCraftItemStorageItem");
    r.RegisterComponent<BackPack>("BackPack");
    r.RegisterComponent<Bedroom>("Bedroom");
    r.RegisterComponent<SimpleStorage>("SimpleStorage");
    r.RegisterComponent<UniqueResourceStorage>("UniqueResourceStorage");
    r.RegisterComponent<TrainResourceStorage>("TrainResourceStorage");
    r.RegisterComponent<TrainFillCraftItem>("TrainFillCraftItem");
    r.RegisterComponent<ContainerStorage>("ContainerStorage");
    r.RegisterComponent<StuffStorage>("StuffStorage");
}

} // namespace rh
