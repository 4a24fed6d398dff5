/*
 * Keeps an image's fill share in range and supplies the name tables through which the
 * ImageFillMethod and TextAnchor enums are listed. Both tables pair a value with its text.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"

namespace rh {

void Image::SetFillAmount(float v) {
    // 1.3 is stored as 1 and -0.2 as 0. The clamp belongs to this setter; assigning the public
    // field directly bypasses it.
    fillAmount = Mathf::Clamp01(v);
}

std::span<const EnumEntry<ImageFillMethod>> EnumTraits<ImageFillMethod>::Entries() {
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr EnumEntry<ImageFillMethod> e[] = {{ImageFillMethod::Horizontal, "Horizontal"},
                                                       {ImageFillMethod::Vertical, "Vertical"},
                                                       {ImageFillMethod::Radial360, "Radial360"}};
    return e;
}

std::span<const EnumEntry<TextAnchor>> EnumTraits<TextAnchor>::Entries() {
    static constexpr EnumEntry<TextAnchor> e[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
    return e;
}

} // namespace rh
