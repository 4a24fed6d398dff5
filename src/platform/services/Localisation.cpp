#include "platform/services/Localisation.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/io/Log.h"
#include "platform/reflect/ReadContext.h"

#include <algorithm>

namespace rh {

namespace {

// Language names become file names: plain names only, never a path.
bool IsPlainName(std::string_view s) {
    if (s.empty() || s.size() > 64)
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

} // namespace

bool ILocalisation::IsRightToLeftLanguage(std::string_view language) {
    static constexpr std::string_view kRtl[] = {"Arabic", "Hebrew", "Persian", "Urdu",
                                                "ar",     "he",     "fa",      "ur"};
    return std::find(std::begin(kRtl), std::end(kRtl), language) != std::end(kRtl);
}

bool NullLocalisation::SetLanguage(const std::string& language) {
    language_ = language;
    OnLocalize.Invoke();
    return true;
}

std::optional<std::string> TableLocalisation::Translate(std::string_view key) const {
    auto it = table_.find(key);
    if (it == table_.end())
        return std::nullopt;
    return it->second;
}

bool TableLocalisation::SetLanguage(const std::string& language) {
    if (!IsPlainName(language)) {
        Log::Error("localisation: \"" + language + "\" is not a language name");
        return false;
    }
    const std::filesystem::path file = folder_ / (language + ".json");
    std::string error;
    auto doc = AssetDatabase::ReadJsonFile(file, error);
    if (!doc) {
        Log::Error(error);
        return false;
    }
    if (!doc->is_object()) {
        Log::Error(file.string() + ": : expected an object of key-text pairs");
        return false;
    }
    std::map<std::string, std::string, std::less<>> table;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (it->is_string())
            table.emplace(it.key(), it->get<std::string>());
        else
            Log::Error(file.string() + ": /" + JsonPointerToken(it.key()) + ": expected a string");
    }
    table_ = std::move(table);
    language_ = language;
    OnLocalize.Invoke();
    return true;
}

std::vector<std::string> TableLocalisation::Languages() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".json" && IsPlainName(e.path().stem().string()))
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace rh
