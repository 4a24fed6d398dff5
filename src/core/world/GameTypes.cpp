/*
 * Fills the type registry in one pass per process: the folders' registration functions run in list
 * order, the two world classes follow, and last the analytics reporter is given its world.
 */
#include "core/world/GameTypes.h"

#include "analytics/AnalyticsTypes.h"
#include "audio/AudioTypes.h"
#include "bonuses/BonusTypes.h"
#include "camera_input/CameraInputTypes.h"
#include "core/CoreTypes.h"
#include "core/config/ConfigAssets.h"
#include "core/world/AnalyticsWorld.h"
#include "core/world/CraftItemsLevelToNewSceneTranslation.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/EconomyTypes.h"
#include "economy/ItemImprovement.h"
#include "expeditions/ExpeditionTypes.h"
#include "navigation/NavigationTypes.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/SavingManager.h"
#include "platform/PlatformTypes.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "seasonal/SeasonalTypes.h"
#include "sources/SourceTypes.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/SurvivorTypes.h"
#include "tutorial/blocks/TutorialTypes.h"
#include "ui/UserInterfaceTypes.h"

namespace rh {

void RegisterGameTypes() {
    // A plain flag with no lock: the first call must have finished before another thread makes
    // one.
    static bool done = false;
    if (done)
        return;
    // Set before the registrations run, so a call made from within one of them returns at once
    // instead of starting the list again.
    done = true;
    // Each folder registers its own types, bottom first.
    for (void (*registerTypes)() : {
             // The loop deduces one element type from this braced list, so a function added here
             // must match the others' signature, void with no parameters.
             RegisterPlatformComponents,
             RegisterCoreTypes,
             RegisterConfigAssets,
             RegisterNavigationTypes,
             RegisterAudioTypes,
             RegisterAnalyticsTypes,
             RegisterSeasonalTypes,
             RegisterTutorialTypes,
             RegisterBonusTypes,
             RegisterExpeditionTypes,
             RegisterEconomyTypes,
             RegisterSurvivorTypes,
             RegisterSourceTypes,
             RegisterPersistenceTypes,
             RegisterUserInterfaceTypes,
             RegisterCameraInputTypes,
         })
        registerTypes();
    // Main's references (storages, craft items, survivors, the save service, the camera) need their
    // classes whole here.
    TypeRegistry::Instance().RegisterComponent<Main>("Main");
    TypeRegistry::Instance().RegisterComponent<CraftItemsLevelToNewSceneTranslation>(
        "CraftItemsLevelToNewSceneTranslation");
    // Under the same guard as the registrations, so a second call does not replace the reporter's
    // world.
    AnalyticsEventReporter::SetWorld(MakeAnalyticsWorld());
}

} // namespace rh
