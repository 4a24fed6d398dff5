/*
 * Fills the Text on the same object from the key, listening for language changes only while
 * enabled. Awake has to save the authored text before the first Apply overwrites it.
 */
#include "platform/ui/LocalizedText.h"

#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/Text.h"

namespace rh {

void LocalizedText::Awake() {
    if (defaultText.empty())
        if (Text* t = GetComponent<Text>())
            defaultText = t->text;
}

void LocalizedText::OnEnable() {
    Services().localisation().OnLocalize.Add(RefAs<LocalizedText>(), [this] { Apply(); });
    // The language may have changed while this was disabled and not listening.
    Apply();
}

void LocalizedText::OnDisable() {
    Services().localisation().OnLocalize.Remove(this);
}

void LocalizedText::SetKey(std::string k, std::string fallback) {
    key = std::move(k);
    defaultText = std::move(fallback);
    // A disabled label takes the new key in its next OnEnable.
    if (isActiveAndEnabled())
        Apply();
}

void LocalizedText::Apply() {
    Text* t = GetComponent<Text>();
    if (!t) {
        Log::Error("LocalizedText on \"" + gameObject().Path() + "\" has no Text to fill");
        return;
    }
    t->text = Services().localisation().Get(key, defaultText);
}

} // namespace rh
