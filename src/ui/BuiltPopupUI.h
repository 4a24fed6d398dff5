#pragma once
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

#include <string>

namespace rh {

// The short word over the camp that something was built: the item's name and level, gone by itself
// after `seconds` (the hub makes it when an item's assembly completes, one at a time).
class BuiltPopupUI : public Component {
public:
    Ref<Text> messageText;
    float seconds = 2.5f;

    void SetMessage(const std::string& text);
    void Update() override;

    template <class V> static void Fields(V& v) {
        v("messageText", &BuiltPopupUI::messageText);
        v("seconds", &BuiltPopupUI::seconds);
    }
};

} // namespace rh
