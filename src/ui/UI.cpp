#include "ui/UI.h"

#include "core/MainRefs.inl"
#include "core/config/IScriptableObjectData.h"
#include "platform/ui/Localization.h"

namespace rh {

void UI::Awake() {
    AnnounceService(this);
}

std::string UI::GetLocalizedString(std::string_view key, std::string_view defaultValue) {
    auto text = Localization::Translate(key);
    if (!text)
        return std::string(defaultValue);
    return Localization::PrepareForDisplay(*text);
}

std::pair<std::string, std::string> UI::GetLocalizedNameDescription(const IScriptableObjectData& data) {
    const std::string name = TaggedString(data.GetValueByTag("Name", "string"));
    const std::string description = TaggedString(data.GetValueByTag("Description", "string"));
    return {GetLocalizedString(name + "Name", name), GetLocalizedString(name + "Description", description)};
}

} // namespace rh
