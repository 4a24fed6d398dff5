#pragma once
#include "platform/assets/Template.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector3.h"

#include <string>

namespace rh {

class Component;
class GameObject;
struct AbstractTutorialBlockPart;

// The hint on one button of an open list (a craft entry, a skill row): a bouncing pointer, an optional
// tip beside it and, over the cover, a copy of the button that alone can be pressed. The list scrolls and
// lays out again, so the hint keeps to the button every frame.
class ButtonHint {
public:
    struct Look {
        GameObject* folder = nullptr; // where the pointer, the tip and the copy go
        TemplateRef pointerPrefab;
        TemplateRef tipPrefab;
        bool copyAboveCover = false;
        std::string tipText; // no tip when empty
        Vector3 correction;
    };

    void Show(Component& owner, GameObject& button, const AbstractTutorialBlockPart& part, const Look& look);
    // Puts the pointer and the tip on the button, and gives the copy the button's interactable state.
    void Follow(const GameObject* button);
    void Remove();

    GameObject* copy() const { return copy_.Get(); }
    GameObject* tip() const { return tip_.Get(); }

private:
    Ref<GameObject> copy_, pointer_, tip_;
    Vector3 correction_;
};

} // namespace rh
