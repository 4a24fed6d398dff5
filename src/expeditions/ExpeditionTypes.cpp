/*
 * Enters four expedition components in the shared type registry, each under a string equal to its
 * class name. The names are plain strings, so renaming a class does not change the name it is
 * registered under.
 */
#include "expeditions/ExpeditionTypes.h"

#include "expeditions/AbstractTransport.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionPanel.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/PickupTruck.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/HumanCraft.h"

namespace rh {

void RegisterExpeditionTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<ExpeditionTransportManager>("ExpeditionTransportManager");
    r.RegisterComponent<ExpeditionHandler>("ExpeditionHandler");
    r.RegisterComponent<PickupTruck>("PickupTruck");
    r.RegisterComponent<ExpeditionPanel>("ExpeditionPanel");
}

} // namespace rh
