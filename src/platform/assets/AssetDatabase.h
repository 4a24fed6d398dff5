#pragma once
#include "platform/assets/Template.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Codec.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rh {

// Loads authored content on demand and keeps it: configuration assets from content/assets/<name>.json
// and templates from content/templates/<name>.json. Names are content-relative and may not leave the
// content folder.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path contentDir);
    ~AssetDatabase();

    const std::filesystem::path& contentDir() const { return contentDir_; }

    // On failure: null, and `error` holds every problem, one "file: pointer: message" per line.
    std::shared_ptr<Asset> LoadAsset(const std::string& name, std::string& error);
    std::shared_ptr<Template> LoadTemplate(const std::string& name, std::string& error);
    template <class T> std::shared_ptr<T> Load(const std::string& name, std::string& error) {
        auto a = LoadAsset(name, error);
        auto t = std::dynamic_pointer_cast<T>(a);
        if (a && !t)
            error = "asset \"" + name + "\" is not of the expected type";
        return t;
    }

    // content/<folder>/<name>.json, or nullopt with an error for names that are not plain relative names.
    std::optional<std::filesystem::path> ContentFile(const std::string& folder, const std::string& name,
                                                     std::string& error) const;

    // Reads and parses a content file within the limits of ContentLimits.h; on failure returns nullopt and
    // an error naming the file and the place (see ParseAuthoredJson).
    static std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

private:
    std::filesystem::path contentDir_;
    std::map<std::string, std::shared_ptr<Asset>> assets_;
    std::map<std::string, std::shared_ptr<Template>> templates_;
    std::map<std::string, std::string> failed_;
};

} // namespace rh
