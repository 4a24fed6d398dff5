/*
 * Binds the tutorial's component classes to string names in the single registry returned by
 * TypeRegistry::Instance(). One function makes the whole list: the Tutorial engine first, then the
 * camera, waiting, jump and tip blocks. The name given is in each case the class name itself, so
 * the two have to be kept in step when a class is renamed.
 */
#include "tutorial/blocks/TutorialTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "tutorial/Tutorial.h"
#include "tutorial/blocks/TutorialCameraBlocks.h"
#include "tutorial/blocks/TutorialTipBlocks.h"
#include "tutorial/blocks/TutorialWaitBlocks.h"

namespace rh {

// The data parts of the tip and wait blocks, such as ShowTipDataTutorial, have no entry here: each
// block names its part type as the template argument of TutorialBlock. A new block kind needs its
// own line in this list.
void RegisterTutorialTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<Tutorial>("Tutorial");
    r.RegisterComponent<CameraFollowSceneObjTutorial>("CameraFollowSceneObjTutorial");
    r.RegisterComponent<CameraSeeOnSceneObjTutorial>("CameraSeeOnSceneObjTutorial");
    r.RegisterComponent<DelayForFillStorageTutorial>("DelayForFillStorageTutorial");
    r.RegisterComponent<DelayForItemCraftTutorial>("DelayForItemCraftTutorial");
    r.RegisterComponent<DelayForLootContainerHackedTutorial>("DelayForLootContainerHackedTutorial");
    r.RegisterComponent<DelayForPersIdleTutorial>("DelayForPersIdleTutorial");
    r.RegisterComponent<DelayForResourceEnableInSectorTutorial>("DelayForResourceEnableInSectorTutorial");
    r.RegisterComponent<DelayForSceneObjClickTutorial>("DelayForSceneObjClickTutorial");
    r.RegisterComponent<DelayForSignalByTagTutorial>("DelayForSignalByTagTutorial");
    r.RegisterComponent<JumpToTagIfCraftItemExistTutorial>("JumpToTagIfCraftItemExistTutorial");
    r.RegisterComponent<JumpToTagIfLootContainerHackedTutorial>("JumpToTagIfLootContainerHackedTutorial");
    r.RegisterComponent<ShowTipTutorial>("ShowTipTutorial");
    r.RegisterComponent<ShowTipClickAnywhereTutorial>("ShowTipClickAnywhereTutorial");
    r.RegisterComponent<ShowTipForCraftBtnTutorial>("ShowTipForCraftBtnTutorial");
    r.RegisterComponent<ShowTipForUpgradeBtnTutorial>("ShowTipForUpgradeBtnTutorial");
    r.RegisterComponent<ShowTipForSceneObjClickTutorial>("ShowTipForSceneObjClickTutorial");
    r.RegisterComponent<ShowTipPopupTutorial>("ShowTipPopupTutorial");
    r.RegisterComponent<ShowTipUnactiveBtnTutorial>("ShowTipUnactiveBtnTutorial");
    r.RegisterComponent<ShowTipUntilSceneObjClickTutorial>("ShowTipUntilSceneObjClickTutorial");
}

} // namespace rh
