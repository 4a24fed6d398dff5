/*
 * Enters the bonus components in the type registry, each under a text name equal to its class
 * name, so this has to run before anything looks one of them up there.
 */
#include "bonuses/BonusTypes.h"

#include "bonuses/AdsHandler.h"
#include "bonuses/AirPlane.h"
#include "bonuses/AirdropPanelUI.h"
#include "bonuses/AirdropResource.h"
#include "bonuses/GoldenAirdropBtn.h"
#include "bonuses/GoldenAirdropResource.h"
#include "bonuses/GoldenDropHandler.h"
#include "economy/ItemImprovement.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sources/AbstractResourceProducer.h"

namespace rh {

// There is no guard against repetition, so each call registers again. Data that refers to a
// component by its text name depends on these strings staying unchanged.
void RegisterBonusTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<AdsHandler>("AdsHandler");
    r.RegisterComponent<GoldenDropHandler>("GoldenDropHandler");
    r.RegisterComponent<AirPlane>("AirPlane");
    r.RegisterComponent<AirdropResource>("AirdropResource");
    r.RegisterComponent<AirdropPanelUI>("AirdropPanelUI");
    r.RegisterComponent<GoldenAirdropResource>("GoldenAirdropResource");
    r.RegisterComponent<GoldenAirdropBtn>("GoldenAirdropBtn");
    r.RegisterComponent<GoldenDropPanel>("GoldenDropPanel");
}

} // namespace rh
