#include "ui/UI.h"

#include "core/MainRefs.inl"
#include "core/config/IScriptableObjectData.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Localization.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/HumanCraft.h"
#include "survivors/ResourceManager.h"
#include "ui/ICraftPanelUI.h"

namespace rh {

void UI::Awake() {
    AnnounceService(this);
}

void UI::ShowHidePanel(GameObject* panel) {
    if (!panel)
        return;
    panel->SetActive(!panel->activeSelf());
}

void UI::CraftItem1(ItemImprovement* item, GameObject* target,
                    const std::vector<std::shared_ptr<NeedResource>>& needResourcesList) {
    if (!item)
        return;
    ResourceManager* rm = resourceManager.Get();
    if (!rm)
        rm = ResourceManager::shared.Get();
    IScriptableObjectData* so = item->GetSOData();
    if (!rm || !so) {
        Log::Error("UI: the craft of " + item->gameObject().name() + " cannot be queued: " +
                   (rm ? "the item has no configuration asset" : "there is no resource manager"));
        return;
    }
    auto task = std::make_shared<CollectResourceTask>();
    task->SOData = so;
    task->itemImprovement = item->RefAs<ItemImprovement>();
    task->target = target ? target->ref() : Ref<GameObject>();
    task->collectorActionType = CollectorActionType::collect;
    rm->AddNewResourceTask(task, needResourcesList);
    // Adding a survivor is not a craft the player waits on: the craft list stays open to it.
    if (!dynamic_cast<HumanCraft*>(item))
        craftItem = item->RefAs<ItemImprovement>();
}

void UI::CraftItem(ItemImprovement* item, GameObject* target, bool showHidePanel) {
    if (!item)
        return;
    CraftItem1(item, target, {});
    if (showHidePanel) {
        GameObject* train = truckTrainCraftPanel.Get();
        ShowHidePanel(train && train->activeSelf() ? train : craftPanel.Get());
    }
    if (craftPanelPrefab)
        CreateCraftPanelUI(craftPanelPrefab, &gameObject(), nullptr, gamePanelsFolder.Get());
}

GameObject* UI::CreateCraftPanelUI(const TemplateRef& tpl, GameObject* caller, GameObject* point,
                                   GameObject* folder) {
    if (!tpl) {
        Log::Error("UI: a floating panel was asked for from a template that is not loaded (caller " +
                   (caller ? caller->name() : std::string("none")) + ")");
        return nullptr;
    }
    if (!folder)
        folder = tipsFolder.Get();
    GameObject* created = engine().Instantiate(*tpl.get(), folder);
    if (!created)
        return nullptr;
    if (auto* panel = created->GetComponent<ICraftPanelUI>())
        panel->SetParameters(caller, point);
    return created;
}

std::string UI::GetLocalizedString(std::string_view key, std::string_view defaultValue) {
    auto text = Localization::Translate(key);
    if (!text)
        return std::string(defaultValue);
    return Localization::PrepareForDisplay(*text);
}

std::pair<std::string, std::string> UI::GetLocalizedNameDescription(const IScriptableObjectData& data) {
    const std::string name = TaggedString(data.GetValueByTag("Name", "string"));
    const std::string description = TaggedString(data.GetValueByTag("Description", "string"));
    return {GetLocalizedString(name + "Name", name), GetLocalizedString(name + "Description", description)};
}

} // namespace rh
