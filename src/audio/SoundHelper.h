#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "platform/ui/PointerEvents.h"

namespace rh {

class Button;

// Gives the button on its object a click sound of its own (every other button clicks with `clickBtn`;
// `none` keeps a button quiet). On an object without a button, a click on the object plays the sound.
class SoundHelper : public MainRefs, public IPointerClickHandler {
public:
    SoundType soundType = SoundType::clickBtn;

    void OnPointerClick(PointerEventData& eventData) override;

    // The sound a press of `button` makes.
    static SoundType ClickOf(const Button& button);

    template <class V> static void Fields(V& v) { v("soundType", &SoundHelper::soundType); }
};

} // namespace rh
