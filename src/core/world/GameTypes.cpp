#include "core/world/GameTypes.h"

#include "camera_input/CameraInputTypes.h"
#include "core/ColliderHelper.h"
#include "core/IDHelper.h"
#include "core/config/ConfigAssets.h"
#include "core/world/Services.h"
#include "economy/AbstractStorage.h"
#include "economy/BackPack.h"
#include "economy/Bedroom.h"
#include "economy/ContainerStorage.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleCraftItemStorageItem.h"
#include "economy/SimpleStorage.h"
#include "economy/StuffStorage.h"
#include "economy/TrainResourceStorage.h"
#include "economy/UniqueResourceStorage.h"
#include "navigation/NavigationTypes.h"
#include "persistence/SavingManager.h"
#include "platform/PlatformTypes.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/SimpleResourceProducer.h"
#include "sources/SourceTypes.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CampEntrance.h"
#include "survivors/FootStepPath.h"
#include "survivors/HumanCollector.h"
#include "survivors/HumanCraft.h"
#include "ui/BigLootContainerUI.h"
#include "ui/CraftItemUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/FindNewResourcePanelUI.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/NoticePanelUI.h"
#include "ui/ResourceCountPanelUI.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/SimplePanel.h"
#include "ui/TooltipScaleUpAnimation.h"

namespace rh {

void RegisterGameTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPlatformComponents();
    RegisterConfigAssets();
    RegisterNavigationTypes();
    RegisterSourceTypes();
    RegisterCameraInputTypes();
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<MainRefs>("MainRefs");
    r.RegisterComponent<Main>("Main");
    r.RegisterComponent<ResourceManager>("ResourceManager");
    r.RegisterComponent<UI>("UI");
    r.RegisterComponent<Tutorial>("Tutorial");
    r.RegisterComponent<CraftTaskPanelUI>("CraftTaskPanelUI");
    r.RegisterComponent<CraftItemUI>("CraftItemUI");
    r.RegisterComponent<CraftPanelUI>("CraftPanelUI");
    r.RegisterComponent<SimplePanel>("SimplePanel");
    r.RegisterComponent<ExpeditionTransportManager>("ExpeditionTransportManager");
    r.RegisterComponent<AdsHandler>("AdsHandler");
    r.RegisterComponent<Logger>("Logger");
    r.RegisterComponent<SharedObjects>("SharedObjects");
    r.RegisterComponent<ClickablesContainersHandler>("ClickablesContainersHandler");
    r.RegisterComponent<ExpeditionHandler>("ExpeditionHandler");
    r.RegisterComponent<SoundMusic>("SoundMusic");
    r.RegisterComponent<GoldenDropHandler>("GoldenDropHandler");
    r.RegisterComponent<AnalyticsEventReporter>("AnalyticsEventReporter");
    r.RegisterComponent<GameEventsManager>("GameEventsManager");
    r.RegisterComponent<IDHelper>("IDHelper");
    r.RegisterComponent<IDManager>("IDManager");
    r.RegisterComponent<ColliderHelper>("ColliderHelper");
    r.RegisterComponent<SavingManager>("SavingManager");
    r.RegisterComponent<ItemImprovement>("ItemImprovement");
    r.RegisterComponent<AbstractStorage>("AbstractStorage");
    r.RegisterComponent<SimpleCraftItem>("SimpleCraftItem");
    // The older name stays loadable; registered first so that lookups by type answer the real name.
    r.RegisterComponent<SimpleCraftItemStorageItem>("StorageCraftItem");
    r.RegisterComponent<SimpleCraftItemStorageItem>("SimpleCraftItemStorageItem");
    r.RegisterComponent<BackPack>("BackPack");
    r.RegisterComponent<Bedroom>("Bedroom");
    r.RegisterComponent<SimpleStorage>("SimpleStorage");
    r.RegisterComponent<UniqueResourceStorage>("UniqueResourceStorage");
    r.RegisterComponent<TrainResourceStorage>("TrainResourceStorage");
    r.RegisterComponent<ContainerStorage>("ContainerStorage");
    r.RegisterComponent<StuffStorage>("StuffStorage");
    r.RegisterComponent<AbstractResourceCollector>("AbstractResourceCollector");
    r.RegisterComponent<HumanCollector>("HumanCollector");
    r.RegisterComponent<HumanCraft>("HumanCraft");
    r.RegisterComponent<CampEntrance>("CampEntrance");
    r.RegisterComponent<AbstractResourceProducer>("AbstractResourceProducer");
    r.RegisterComponent<SimpleResourceProducer>("SimpleResourceProducer");
    r.RegisterComponent<FootStepPath>("FootStepPath");
    r.RegisterComponent<ResourcesPanelUI>("ResourcesPanelUI");
    r.RegisterComponent<ResourceCountPanelUI>("ResourceCountPanelUI");
    r.RegisterComponent<BigLootContainerUI>("BigLootContainerUI");
    r.RegisterComponent<HowToUploadPanelUI>("HowToUploadPanelUI");
    r.RegisterComponent<NoticePanelUI>("NoticePanelUI");
    r.RegisterComponent<FindNewResourcePanelUI>("FindNewResourcePanelUI");
    r.RegisterComponent<TooltipScaleUpAnimation>("TooltipScaleUpAnimation");
}

} // namespace rh
