#pragma once
#include "platform/reflect/Enum.h"
#include "platform/ui/Graphic.h"

#include <span>
#include <string>

namespace rh {

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

// A sprite (by name, drawn by the renderer) tinted by a colour; a filled image shows fillAmount of it,
// for progress bars and badges.
class Image : public Graphic {
public:
    std::string sprite;
    bool filled = false;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    float fillAmount = 1.0f; // 0..1

    void SetFillAmount(float v);

    template <class V> static void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", &Image::sprite);
        v("filled", &Image::filled);
        v("fillMethod", &Image::fillMethod);
        v("fillAmount", &Image::fillAmount);
    }
};

template <> struct EnumTraits<ImageFillMethod> {
    static constexpr std::string_view typeName = "ImageFillMethod";
    static std::span<const EnumEntry<ImageFillMethod>> Entries();
};

} // namespace rh
