#pragma once
#include "platform/reflect/Enum.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <span>

namespace rh {

enum class LayoutDirection { vertical, horizontal };

template <> struct EnumTraits<LayoutDirection> {
    static constexpr std::string_view typeName = "LayoutDirection";
    static std::span<const EnumEntry<LayoutDirection>> Entries();
};

// Stacks the shown children of its element, before every layout pass: top to bottom (vertical) or left
// to right (horizontal), `spacing` apart inside the padding, each keeping its own size along the stack
// (its sizeDelta; a child stretched along the stack is given its current size). Hidden children take no
// room, so blocks that are shown only when needed close up. With fitContent the element's own size along
// the stack becomes what its children need (a scroll view's content grows with its list).
class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::vertical;
    float spacing = 0.0f;
    float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;
    bool fitContent = false;

    void OnEnable() override;
    void OnDisable() override;
    // Places the children (called by the element's layout).
    void Arrange();

    template <class V> static void Fields(V& v) {
        v("direction", &LayoutGroup::direction);
        v("spacing", &LayoutGroup::spacing);
        v("paddingLeft", &LayoutGroup::paddingLeft);
        v("paddingRight", &LayoutGroup::paddingRight);
        v("paddingTop", &LayoutGroup::paddingTop);
        v("paddingBottom", &LayoutGroup::paddingBottom);
        v("fitContent", &LayoutGroup::fitContent);
    }
};

} // namespace rh
