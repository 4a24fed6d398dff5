/*
 * Turns keys into texts ready for drawing, from one JSON table per language. Get looks a key up
 * through Translate and passes a hit through PrepareForDisplay, which reverses it for
 * right-to-left languages; a default text is returned as given. TableLocalisation::Open tries the
 * requested language and then the default one by way of SetLanguage, which builds the new table
 * completely before it replaces the old one and raises OnLocalize.
 */
#include "platform/services/Localisation.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/io/Log.h"
#include "platform/reflect/ReadContext.h"
#include "platform/text/Printable.h"

#include <algorithm>

namespace rh {

namespace {

// Language names become file names: plain names only, never a path.
bool IsPlainName(std::string_view s) {
    if (s.empty() || s.size() > 64)
        return false;
    // Without '.' and '/' a name cannot leave the folder it is joined to: "../x" fails at its
    // first character.
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

} // namespace

bool ILocalisation::IsRightToLeftLanguage(std::string_view language) {
    static constexpr std::string_view kRtl[] = {"Arabic", "Hebrew", "Persian", "Urdu",
                                                "ar",     "he",     "fa",      "ur"};
    // The match is exact, including case: "ar" is found, "AR" is not.
    return std::find(std::begin(kRtl), std::end(kRtl), language) != std::end(kRtl);
}

std::string ILocalisation::Get(std::string_view key, std::string_view defaultValue) const {
    // An empty translation still counts as a hit, so it is shown empty and does not fall back to
    // the default.
    if (auto t = Translate(key))
        return PrepareForDisplay(*t);
    return std::string(defaultValue);
}

std::string ILocalisation::PrepareForDisplay(std::string_view text) const {
    if (!IsRightToLeft())
        return std::string(text);
    return ReverseKeepingNumbers(text);
}

std::string ILocalisation::ReverseKeepingNumbers(std::string_view s) {
    // Split into code points (a lead byte and its continuation bytes), grouping digit runs as one unit.
    std::vector<std::string_view> units;
    // "ab 1,250." splits into a, b, space, "1,250" and ".", and comes out as ".1,250 ba". A point
    // or comma joins a number only when a digit follows it, so the final "." stands alone.
    for (size_t i = 0; i < s.size();) {
        size_t j = i + 1;
        auto digit = [&](size_t k) { return s[k] >= '0' && s[k] <= '9'; };
        if (digit(i)) {
            while (j < s.size() &&
                   (digit(j) || ((s[j] == '.' || s[j] == ',') && j + 1 < s.size() && digit(j + 1))))
                ++j;
        } else {
            // Continuation bytes have 10 as their top bits. Keeping them behind their lead byte
            // leaves a multi-byte character intact when the order of the units is reversed.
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

bool NullLocalisation::SetLanguage(const std::string& language) {
    language_ = language;
    OnLocalize.Invoke();
    return true;
}

std::unique_ptr<TableLocalisation> TableLocalisation::Open(const std::filesystem::path& folder,
                                                           const std::string& language,
                                                           std::vector<std::string>* problems) {
    auto note = [problems](std::string message) {
        Log::Error(message);
        if (problems)
            problems->push_back(std::move(message));
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        note("localisation: no folder " + folder.string() + "; texts show their defaults");
        return nullptr;
    }
    auto tables = std::make_unique<TableLocalisation>(folder);
    auto attempt = [&](const std::string& lang) {
        bool ok = tables->SetLanguage(lang);
        // Copied after each attempt, because the next SetLanguage clears the list and the reasons
        // for the first failure would be lost.
        if (problems)
            problems->insert(problems->end(), tables->Problems().begin(), tables->Problems().end());
        return ok;
    };
    if (attempt(language))
        return tables;
    // When the default language is the one that just failed, a second attempt would only repeat
    // its problems.
    if (language != kDefaultLanguage) {
        note("localisation: language \"" + language + "\" cannot be loaded; using \"" + kDefaultLanguage +
             "\"");
        if (attempt(kDefaultLanguage))
            return tables;
    }
    return nullptr;
}

std::optional<std::string> TableLocalisation::Translate(std::string_view key) const {
    auto it = table_.find(key);
    if (it == table_.end())
        return std::nullopt;
    return it->second;
}

void TableLocalisation::Problem(std::string message) {
    Log::Error(message);
    problems_.push_back(std::move(message));
}

bool TableLocalisation::SetLanguage(const std::string& language) {
    problems_.clear();
    if (!IsPlainName(language)) {
        Problem("localisation: " + Quoted(language) + " is not a language name");
        return false;
    }
    const std::filesystem::path file = folder_ / (language + ".json");
    std::string error;
    auto doc = AssetDatabase::ReadJsonFile(file, error);
    if (!doc) {
        Problem(error);
        return false;
    }
    if (!doc->is_object()) {
        Problem(file.string() + ": : expected an object of key-text pairs");
        return false;
    }
    std::map<std::string, std::string, std::less<>> table;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // A bad entry costs just itself: the rest of the table loads and the switch still
        // succeeds, with the problem listed.
        if (it->is_string())
            table.emplace(it.key(), it->get<std::string>());
        else
            Problem(file.string() + ": /" + SingleLine(JsonPointerToken(it.key())) + ": expected a string");
    }
    // The failing exits are behind us here, so an unsuccessful switch keeps the old table and
    // language. Both are replaced before the event is raised, since listeners that fetch their
    // texts again need the new table and the new reading direction.
    table_ = std::move(table);
    language_ = language;
    OnLocalize.Invoke();
    return true;
}

std::vector<std::string> TableLocalisation::Languages() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".json" && IsPlainName(e.path().stem().string()))
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace rh
