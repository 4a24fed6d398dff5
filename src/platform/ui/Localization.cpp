#include "platform/ui/Localization.h"

#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"

namespace rh {

bool Localization::Load(const std::filesystem::path& folder, const std::string& language) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("localisation: no folder " + folder.string() + "; texts show their defaults");
        Services().SetLocalisation(nullptr);
        return false;
    }
    auto tables = std::make_unique<TableLocalisation>(folder);
    bool ok = tables->SetLanguage(language);
    if (!ok && language != kDefaultLanguage) {
        Log::Error("localisation: language \"" + language + "\" cannot be loaded; using \"" +
                   kDefaultLanguage + "\"");
        ok = tables->SetLanguage(kDefaultLanguage);
    }
    Services().SetLocalisation(std::move(tables));
    return ok;
}

std::optional<std::string> Localization::Translate(std::string_view key) {
    return Services().localisation().Translate(key);
}

std::string Localization::Get(std::string_view key, std::string_view defaultValue) {
    if (auto t = Translate(key))
        return *t;
    return std::string(defaultValue);
}

bool Localization::SetLanguage(const std::string& language) {
    return Services().localisation().SetLanguage(language);
}

std::string Localization::CurrentLanguage() {
    return Services().localisation().CurrentLanguage();
}

Event<>& Localization::OnLanguageChanged() {
    return Services().localisation().OnLocalize;
}

} // namespace rh
