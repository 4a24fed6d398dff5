#pragma once
#include "platform/scene/Event.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

// Translates keys into the current language. Texts come back as authored: no substitution.
class ILocalisation {
public:
    virtual ~ILocalisation() = default;
    // The text for `key`, or none when the language has no such key.
    virtual std::optional<std::string> Translate(std::string_view key) const = 0;
    virtual const std::string& CurrentLanguage() const = 0;
    // Switches language and raises OnLocalize; false (language unchanged) when it cannot be loaded.
    virtual bool SetLanguage(const std::string& language) = 0;
    virtual std::vector<std::string> Languages() const = 0;

    bool IsRightToLeft() const { return IsRightToLeftLanguage(CurrentLanguage()); }
    // Arabic, Hebrew, Persian and Urdu, by English name or ISO 639-1 code.
    static bool IsRightToLeftLanguage(std::string_view language);

    // Raised after every language change, so visible texts can be fetched again.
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

// Tables from <folder>/<language>.json, each a JSON object {"key": "text"}. A file that cannot be read
// leaves the current language in place; entries that are not strings are reported and skipped.
class TableLocalisation final : public ILocalisation {
public:
    explicit TableLocalisation(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::string> Translate(std::string_view key) const override;
    const std::string& CurrentLanguage() const override { return language_; }
    bool SetLanguage(const std::string& language) override;
    // The languages with a table in the folder, sorted.
    std::vector<std::string> Languages() const override;

private:
    std::filesystem::path folder_;
    std::string language_;
    std::map<std::string, std::string, std::less<>> table_;
};

} // namespace rh
