/*
 * A static front to the localisation service held by the service locator. Load builds a set of
 * tables and installs it there; lookups, the language switch and the change event then go to
 * whichever service is installed at the time of the call. Get adds a display step on top of
 * Translate, reversing the text for right-to-left languages.
 */
#include "platform/ui/Localization.h"

#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"

#include <vector>

namespace rh {

bool Localization::Load(const std::filesystem::path& folder, const std::string& language) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("localisation: no folder " + folder.string() + "; texts show their defaults");
        Services().SetLocalisation(nullptr);
        return false;
    }
    auto tables = std::make_unique<TableLocalisation>(folder);
    // The language is chosen before the tables are installed, so code reading through the locator
    // does not meet them before that attempt.
    bool ok = tables->SetLanguage(language);
    if (!ok && language != kDefaultLanguage) {
        Log::Error("localisation: language \"" + language + "\" cannot be loaded; using \"" +
                   kDefaultLanguage + "\"");
        ok = tables->SetLanguage(kDefaultLanguage);
    }
    // Installed even when both languages failed; the false result is what tells the caller.
    Services().SetLocalisation(std::move(tables));
    return ok;
}

std::optional<std::string> Localization::Translate(std::string_view key) {
    return Services().localisation().Translate(key);
}

std::string Localization::Get(std::string_view key, std::string_view defaultValue) {
    // An empty translation still counts as found and is returned. The default is used only when
    // there is none, and it is returned as it stands, without reordering.
    if (auto t = Translate(key))
        return PrepareForDisplay(*t);
    return std::string(defaultValue);
}

std::string Localization::PrepareForDisplay(std::string_view text) {
    if (!Services().localisation().IsRightToLeft())
        return std::string(text);
    return ReverseKeepingNumbers(text);
}

// Cuts the text into units and joins them from last to first: "ab 1,250 c" becomes "c 1,250 ba".
std::string Localization::ReverseKeepingNumbers(std::string_view s) {
    // Split into code points (a lead byte and its continuation bytes), grouping digit runs as one unit.
    std::vector<std::string_view> units;
    for (size_t i = 0; i < s.size();) {
        size_t j = i + 1;
        auto digit = [&](size_t k) { return s[k] >= '0' && s[k] <= '9'; };
        if (digit(i)) {
            // A point or comma joins the number only when a digit follows it, so "3.5." gives the
            // units "3.5" and ".".
            while (j < s.size() &&
                   (digit(j) || ((s[j] == '.' || s[j] == ',') && j + 1 < s.size() && digit(j + 1))))
                ++j;
        } else {
            // Bytes of the form 10xxxxxx continue a UTF-8 character; splitting them from their
            // lead byte would make the reversed text invalid.
            while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80)
                ++j;
        }
        units.push_back(s.substr(i, j - i));
        i = j;
    }
    std::string out;
    out.reserve(s.size());
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        out += *it;
    return out;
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
