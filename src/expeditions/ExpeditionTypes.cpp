#include "expeditions/ExpeditionTypes.h"

#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterExpeditionTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<ExpeditionTransportManager>("ExpeditionTransportManager");
    r.RegisterComponent<ExpeditionHandler>("ExpeditionHandler");
}

} // namespace rh
