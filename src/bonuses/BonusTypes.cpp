#include "bonuses/BonusTypes.h"

#include "bonuses/AdsHandler.h"
#include "bonuses/GoldenDropHandler.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterBonusTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<AdsHandler>("AdsHandler");
    r.RegisterComponent<GoldenDropHandler>("GoldenDropHandler");
}

} // namespace rh
