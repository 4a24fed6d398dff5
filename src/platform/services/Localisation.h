#pragma once
#include "platform/base/Event.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

// The game's one way to its translated texts, installed in the service locator
// (Services().localisation()). Texts come back as authored: no substitution. A missing translation is not
// an error: the caller's default is shown.
class ILocalisation {
public:
    virtual ~ILocalisation() = default;
    // The text for `key`, or none when the language has no such key (an empty one is a translation).
    virtual std::optional<std::string> Translate(std::string_view key) const = 0;
    virtual const std::string& CurrentLanguage() const = 0;
    // Switches language and raises OnLocalize; false (language unchanged) when it cannot be loaded.
    virtual bool SetLanguage(const std::string& language) = 0;
    virtual std::vector<std::string> Languages() const = 0;

    // The translation as it is drawn, or `defaultValue` when there is none.
    std::string Get(std::string_view key, std::string_view defaultValue) const;
    // A translation as it is drawn: in a right-to-left language the characters run in reverse, except
    // runs of digits (numbers read left to right in those languages too). Other languages unchanged.
    std::string PrepareForDisplay(std::string_view text) const;
    static std::string ReverseKeepingNumbers(std::string_view utf8);

    bool IsRightToLeft() const { return IsRightToLeftLanguage(CurrentLanguage()); }
    // Arabic, Hebrew, Persian and Urdu, by English name or ISO 639-1 code.
    static bool IsRightToLeftLanguage(std::string_view language);

    // Raised after every language change, so visible texts can be fetched again; every LocalizedText that
    // is shown takes the new texts at once.
    Event<> OnLocalize;
};

// Knows no texts; keeps the language it is told.
class NullLocalisation final : public ILocalisation {
public:
    explicit NullLocalisation(std::string language = "English") : language_(std::move(language)) {}
    std::optional<std::string> Translate(std::string_view) const override { return std::nullopt; }
    const std::string& CurrentLanguage() const override { return language_; }
    bool SetLanguage(const std::string& language) override;
    std::vector<std::string> Languages() const override { return {language_}; }

private:
    std::string language_;
};

// Tables from <folder>/<language>.json (content/localisation), each a JSON object {"key": "text"}. A file
// that cannot be read (bad JSON, not an object) is reported with its file and place and leaves the current
// language in place; entries that are not strings are reported and skipped. Every problem is logged and
// kept, "file: json-pointer: message", until the next switch.
class TableLocalisation final : public ILocalisation {
public:
    static constexpr const char* kDefaultLanguage = "en";

    explicit TableLocalisation(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The tables of `folder` in `language`, or, when that one cannot be loaded, in the default language.
    // None when the folder is missing or no table could be loaded: installing none makes every text show
    // its default. Every problem met is added to `problems` when given: the game refuses to start on
    // shipped tables with any.
    static std::unique_ptr<TableLocalisation> Open(const std::filesystem::path& folder,
                                                   const std::string& language,
                                                   std::vector<std::string>* problems = nullptr);

    std::optional<std::string> Translate(std::string_view key) const override;
    const std::string& CurrentLanguage() const override { return language_; }
    bool SetLanguage(const std::string& language) override;
    // The languages with a table in the folder, sorted.
    std::vector<std::string> Languages() const override;
    // What the last switch found wrong; empty when its table read cleanly.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    void Problem(std::string message);

    std::filesystem::path folder_;
    std::string language_;
    std::map<std::string, std::string, std::less<>> table_;
    std::vector<std::string> problems_;
};

} // namespace rh
