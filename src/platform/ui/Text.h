#pragma once
#include "platform/reflect/Enum.h"
#include "platform/ui/Graphic.h"

#include <span>
#include <string>

namespace rh {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label. Labels do not take the pointer unless told to: a button's caption lets the press reach the
// button behind it through the handler search either way, and most labels sit on something that should.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false; // the bold face, for titles and numbers that must stand out

    Text() { raycastTarget = false; }

    void SetText(std::string t) { text = std::move(t); }

    template <class V> static void Fields(V& v) {
        Graphic::Fields(v);
        v("text", &Text::text);
        v("fontSize", &Text::fontSize);
        v("alignment", &Text::alignment);
        v("bold", &Text::bold);
    }
};

template <> struct EnumTraits<TextAnchor> {
    static constexpr std::string_view typeName = "TextAnchor";
    static std::span<const EnumEntry<TextAnchor>> Entries();
};

} // namespace rh
