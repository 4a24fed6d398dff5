#include "audio/SoundHelper.h"

#include "audio/ISoundMusic.h"
#include "core/MainRefs.inl"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace rh {

void SoundHelper::OnPointerClick(PointerEventData& eventData) {
    // The click reaches the first handler of the object: should that be this one, the button still gets
    // it, and its press makes the sound.
    if (Button* button = gameObject().GetComponent<Button>()) {
        button->OnPointerClick(eventData);
        return;
    }
    if (ISoundMusic* sound = Get<ISoundMusic>())
        sound->PlaySound(soundType);
}

SoundType SoundHelper::ClickOf(const Button& button) {
    const SoundHelper* own = button.gameObject().GetComponent<SoundHelper>();
    return own ? own->soundType : SoundType::clickBtn;
}

} // namespace rh
