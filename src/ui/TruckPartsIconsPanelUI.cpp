/*
 * Shows which train parts are in storage and has the hub check for the end of the level after each
 * refresh. Start picks the storage that keeps trainWheel, and all three parts are read from that
 * one storage. Refresh runs at the start, on each delivery to the storage and shortly after the
 * panel is enabled.
 */
#include "ui/TruckPartsIconsPanelUI.h"

#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Numbers.h"
#include "ui/UI.h"

#include <string>

namespace rh {
namespace {

// The stored-parts panel refreshes a moment after it opens, once the storage has settled.
constexpr float kRefreshDelay = 0.2f;

} // namespace

void TruckPartsIconsPanelUI::Start() {
    MainRefs::Start();
    Main* m = Get<Main>();
    storage = m ? RefTo(m->GetStorageWithThisResource(ResourceType::trainWheel)) : Ref<AbstractStorage>();
    if (!storage) {
        Log::Error("Train parts panel \"" + gameObject().Path() +
                   "\": no storage of this level keeps trainWheel");
        return;
    }
    storage->OnReceiveResource.Add(RefAs<TruckPartsIconsPanelUI>(), [this] { Refresh(); });
    Refresh();
}

void TruckPartsIconsPanelUI::OnEnable() {
    // The method is named by a string, so a rename of Refresh has to be made here and in Methods
    // too.
    Invoke("Refresh", kRefreshDelay);
}

void TruckPartsIconsPanelUI::OnDestroy() {
    if (AbstractStorage* s = storage.Get())
        s->OnReceiveResource.Remove(static_cast<const void*>(this));
}

void TruckPartsIconsPanelUI::Refresh() {
    AbstractStorage* s = storage.Get();
    if (!s)
        return;
    const SharedObjects* shared = Get<SharedObjects>();
    auto showIcon = [&](const Ref<Image>& icon, ResourceType type) {
        Image* image = icon.Get();
        if (!image)
            return;
        // Less than one whole part, such as 0.5, keeps the icon hidden.
        const bool held = s->GetStorageFillingSpace(type) >= 1;
        if (held && shared)
            image->sprite = shared->GetResourceSprite(type);
        image->gameObject().SetActive(held);
    };
    showIcon(wheelIcon, ResourceType::trainWheel);
    showIcon(fuelTankIcon, ResourceType::trainFuelTank);
    showIcon(accumulatorIcon, ResourceType::trainAccumulator);
    if (Text* count = wheelCountText.Get()) {
        const float wheels = s->GetStorageFillingSpace(ResourceType::trainWheel);
        const UI* hub = Get<UI>();
        // Three wheels read "3/14" when the hub asks for 14 or is absent. Below one wheel the
        // label keeps its former text.
        if (wheels >= 1)
            count->SetText(FormatGeneral(wheels) + "/" + std::to_string(hub ? hub->trainWheelCount : 14));
    }
    if (UI* hub = Get<UI>())
        hub->CheckEndLevel();
}

} // namespace rh
