#include "ui/CraftFillerUI.h"

#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/FloatingPlacement.h"

namespace rh {

void CraftFillerUI::SetParameters(GameObject* caller, GameObject*) {
    item = caller ? caller->ref() : Ref<GameObject>();
    ChangePositionPanel(*this, item.Get());
}

void CraftFillerUI::SetValue(float v) {
    if (Image* img = fillerImg.Get())
        img->SetFillAmount(v);
    if (Text* t = valueText.Get())
        t->SetText(FormatGeneral(v * 100.0f) + "%");
    if (v == 1.0f)
        DestroyObject();
}

void CraftFillerUI::DestroyObject() {
    if (gameObject().scene())
        scene().Destroy(&gameObject());
}

void CraftFillerUI::LateUpdate() {
    ChangePositionPanel(*this, item.Get());
}

} // namespace rh
