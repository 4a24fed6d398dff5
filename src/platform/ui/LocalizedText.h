#pragma once
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <string>

namespace rh {

// Keeps the label on its object in the current language: the translation of `key`, or `defaultText`
// (the label's authored text when none is given) when there is no translation. Applied whenever the
// label is shown and again on every language change while it is shown.
class LocalizedText : public Component {
public:
    std::string key;
    std::string defaultText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Apply();
    void SetKey(std::string k, std::string fallback);

    template <class V> static void Fields(V& v) {
        v("key", &LocalizedText::key, kFieldRequired);
        v("defaultText", &LocalizedText::defaultText);
    }
};

} // namespace rh
