#include "platform/ui/LocalizedText.h"

#include "platform/io/Log.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"

namespace rh {

void LocalizedText::Awake() {
    if (defaultText.empty())
        if (Text* t = GetComponent<Text>())
            defaultText = t->text;
}

void LocalizedText::OnEnable() {
    Localization::OnLanguageChanged().Add(RefAs<LocalizedText>(), [this] { Apply(); });
    Apply();
}

void LocalizedText::OnDisable() {
    Localization::OnLanguageChanged().Remove(this);
}

void LocalizedText::SetKey(std::string k, std::string fallback) {
    key = std::move(k);
    defaultText = std::move(fallback);
    if (isActiveAndEnabled())
        Apply();
}

void LocalizedText::Apply() {
    Text* t = GetComponent<Text>();
    if (!t) {
        Log::Error("LocalizedText on \"" + gameObject().Path() + "\" has no Text to fill");
        return;
    }
    t->text = Localization::Get(key, defaultText);
}

} // namespace rh
