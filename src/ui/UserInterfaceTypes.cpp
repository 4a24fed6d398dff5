/*
 * Enters the user-interface components in the shared type registry, pairing each C++ class with a
 * text name. The work is one flat run of calls on the same registry instance, and no call uses the
 * result of another. Each class is passed as a template argument, which is why the component
 * headers are included here.
 */
#include "ui/UserInterfaceTypes.h"

#include "core/SceneLoader.h"
#include "economy/AbstractStorage.h"
#include "platform/reflect/TypeRegistry.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/FootStepPath.h"
#include "ui/BigLootContainerUI.h"
#include "ui/BuiltPopupUI.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/CraftFillerUI.h"
#include "ui/CraftItemUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/FindNewResourcePanelUI.h"
#include "ui/FitInParent.h"
#include "ui/GDRP.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/LoadingScreenUI.h"
#include "ui/NoticePanelUI.h"
#include "ui/RateUs.h"
#include "ui/ResourceCountPanelUI.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/SettingsPanel.h"
#include "ui/SimplePanel.h"
#include "ui/StartView.h"
#include "ui/TooltipScaleUpAnimation.h"
#include "ui/TrainCraftTaskPanelUI.h"
#include "ui/TrainItemPanelMiniUI.h"
#include "ui/TruckPartsIconsPanelUI.h"
#include "ui/UI.h"
#include "ui/ViewHintUI.h"

namespace rh {

// Has to run before anything looks up one of these names in the registry. A new component needs
// its header included above and its own line here; declaring the class does not add it to this
// list.
void RegisterUserInterfaceTypes() {
    auto& r = TypeRegistry::Instance();
    // The name is a separate literal and is not derived from the class, so renaming a class in C++
    // leaves its registered name as it was until the literal is changed too.
    r.RegisterComponent<UI>("UI");
    r.RegisterComponent<LoadingScreenUI>("LoadingScreenUI");
    r.RegisterComponent<CraftTaskPanelUI>("CraftTaskPanelUI");
    r.RegisterComponent<CraftItemUI>("CraftItemUI");
    r.RegisterComponent<CollectorImprovePanelUI>("CollectorImprovePanelUI");
    r.RegisterComponent<CraftPanelUI>("CraftPanelUI");
    r.RegisterComponent<SimplePanel>("SimplePanel");
    r.RegisterComponent<ResourcesPanelUI>("ResourcesPanelUI");
    r.RegisterComponent<ResourceCountPanelUI>("ResourceCountPanelUI");
    r.RegisterComponent<BigLootContainerUI>("BigLootContainerUI");
    r.RegisterComponent<HowToUploadPanelUI>("HowToUploadPanelUI");
    r.RegisterComponent<FindNewResourcePanelUI>("FindNewResourcePanelUI");
    r.RegisterComponent<NoticePanelUI>("NoticePanelUI");
    r.RegisterComponent<BuiltPopupUI>("BuiltPopupUI");
    r.RegisterComponent<StartView>("StartView");
    r.RegisterComponent<ViewHintUI>("ViewHintUI");
    r.RegisterComponent<SettingsPanel>("SettingsPanel");
    // LanguagePanel, SettingsButton and Comics have no include named after them; their
    // declarations arrive through the other headers, so removing an include that looks unrelated
    // can break these lines.
    r.RegisterComponent<LanguagePanel>("LanguagePanel");
    r.RegisterComponent<SettingsButton>("SettingsButton");
    r.RegisterComponent<RateUs>("RateUs");
    r.RegisterComponent<GDRP>("GDRP");
    r.RegisterComponent<Comics>("Comics");
    r.RegisterComponent<TooltipScaleUpAnimation>("TooltipScaleUpAnimation");
    r.RegisterComponent<FitInParent>("FitInParent");
    r.RegisterComponent<CraftFillerUI>("CraftFillerUI");
    r.RegisterComponent<TrainCraftTaskPanelUI>("TrainCraftTaskPanelUI");
    r.RegisterComponent<TrainItemPanelMiniUI>("TrainItemPanelMiniUI");
    r.RegisterComponent<TruckPartsIconsPanelUI>("TruckPartsIconsPanelUI");
}

} // namespace rh
