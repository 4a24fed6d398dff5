// The hub's resource panels: one floating panel per source, made once the shared objects are known.
#include "core/SharedObjects.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "sources/AbstractResourceProducer.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/UI.h"

namespace rh {

Routine UI::CreateResourcePanel(Ref<GameObject> sceneObject) {
    // The shared-objects service may register after the one asking.
    co_await WaitUntil([this] { return sharedObjects.IsAlive(); });
    GameObject* obj = sceneObject.Get();
    if (!obj)
        co_return;
    const AbstractResourceProducer* producer = obj->GetComponentInParent<AbstractResourceProducer>(true);
    for (const ResourcesPanelUI* panel : scene().FindObjectsOfType<ResourcesPanelUI>(true))
        if (!panel->gameObject().IsDestroyRequested() && panel->resourceProducer.Get() == producer)
            co_return;
    const SharedObjects* shared = Get<SharedObjects>();
    if (!shared->resourcePanelPrefab) {
        Log::Error("UI: no resource panel template in SharedObjects; " + obj->Path() + " shows no panel");
        co_return;
    }
    CreateCraftPanelUI(shared->resourcePanelPrefab, obj, obj, gamePanelsFolder.Get());
}

} // namespace rh
