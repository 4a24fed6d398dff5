#pragma once
#include "platform/scene/Event.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

// The game's way to its translated texts: the tables of content/localisation (one <language>.json
// each, {"key": "text"}), installed in the service locator, and the language switch.
//
// A table that cannot be read (bad JSON, not an object) is reported with its file and place and the
// language stays as it was; an entry that is not a text is reported and skipped. A missing translation
// is not an error: the caller's default is shown.
class Localization {
public:
    static constexpr const char* kDefaultLanguage = "en";

    // Installs the tables in `folder` and switches to `language` (or, when it cannot be loaded, to the
    // default language). False when no table could be loaded: every text then shows its default.
    static bool Load(const std::filesystem::path& folder, const std::string& language);
    // The translation in the current language; none when there is none (an empty one is a translation).
    static std::optional<std::string> Translate(std::string_view key);
    static std::string Get(std::string_view key, std::string_view defaultValue);
    // A translation as it is drawn: in a right-to-left language the characters run in reverse, except
    // runs of digits (numbers read left to right in those languages too). Other languages unchanged.
    static std::string PrepareForDisplay(std::string_view text);
    static std::string ReverseKeepingNumbers(std::string_view utf8);
    // Switches the language; every LocalizedText that is shown takes the new texts at once.
    static bool SetLanguage(const std::string& language);
    static std::string CurrentLanguage();
    // Raised after every language change (the localisation service's event).
    static Event<>& OnLanguageChanged();
};

} // namespace rh
