#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "economy/ILootContainer.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ICraftPanelUI.h"

#include <optional>

namespace rh {

class FootStepPath;

// The panel a tap on a loot container opens: its name, what it needs, the open button and, when a
// block closes the way there, a button that shows the block.
class BigLootContainerUI : public MainRefs, public ICraftPanelUI {
public:
    // Floating panels stand this far above their anchor, in canvas units.
    static constexpr float kScreenOffset = 200.0f;

    Ref<Button> openButton;
    Ref<Button> viewBtn;
    Ref<Text> text;
    Ref<Text> needLevelText;
    Ref<Text> titleText;
    Ref<GameObject> needLevelCircle;
    Ref<GameObject> noToolsNeeded;
    Ref<Image> needCraftItemCircleImg;
    Ref<Image> needCraftItemIcon;
    Color unableToOpenColor{0.85f, 0.25f, 0.2f, 1.0f};
    Ref<ILootContainer> lootContainer;
    Ref<FootStepPath> footStepPath;

    void OnEnable() override;
    void OnDisable() override;

    void SetParameters(GameObject* caller, GameObject* point) override;
    // `need` is the tool or stock the container needs (none for nothing), `needLevel` the tool's level,
    // `count` the amount when the need is a quantity.
    void SetRequirements(bool canOpen, ResourceType need, int needLevel, float count);
    void OnClickOpenBtn();
    void OnClickCloseBtn();
    void OnClickViewBtn();
    void DestroyPanel();

    // A removable block stands between the lobby and the container.
    bool IsPathBlocked() const;

    template <class V> static void Fields(V& v) {
        v("openButton", &BigLootContainerUI::openButton);
        v("viewBtn", &BigLootContainerUI::viewBtn);
        v("text", &BigLootContainerUI::text);
        v("needLevelText", &BigLootContainerUI::needLevelText);
        v("titleText", &BigLootContainerUI::titleText);
        v("needLevelCircle", &BigLootContainerUI::needLevelCircle);
        v("noToolsNeeded", &BigLootContainerUI::noToolsNeeded);
        v("needCraftItemCircleImg", &BigLootContainerUI::needCraftItemCircleImg);
        v("needCraftItemIcon", &BigLootContainerUI::needCraftItemIcon);
        v("unableToOpenColor", &BigLootContainerUI::unableToOpenColor);
        v("footStepPath", &BigLootContainerUI::footStepPath, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) {
        b("OnClickOpenBtn", &BigLootContainerUI::OnClickOpenBtn);
        b("OnClickCloseBtn", &BigLootContainerUI::OnClickCloseBtn);
        b("OnClickViewBtn", &BigLootContainerUI::OnClickViewBtn);
        b("DestroyPanel", &BigLootContainerUI::DestroyPanel);
    }

private:
    struct Requirements {
        bool canOpen = true;
        ResourceType need = ResourceType::none;
        int needLevel = 0;
        float count = 0;
    };
    void ShowTexts();
    std::string ContainerName();
    // What the panel last showed, so that a language switch can show it again.
    std::optional<Requirements> shown_;
};

} // namespace rh
