/*
 * Turns content names into shared assets and templates, reading a JSON file on the first request
 * and answering later ones from maps. A load checks the name, reads and parses the file, then
 * builds the result under a ReadContext that collects the errors. The codecs at the end lead back
 * into the same database: a field naming another asset or template starts a nested load. Failures
 * from reading the file onwards are kept in failed_, where template entries carry a prefix because
 * both kinds share the map.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/assets/ContentLimits.h"
#include "platform/assets/JsonText.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/text/Printable.h"

#include <fstream>
#include <sstream>

namespace rh {

AssetDatabase::AssetDatabase(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
AssetDatabase::~AssetDatabase() {
    // A template whose prototype names the template itself (a survivor that can spawn survivors) holds
    // itself alive through that field; dropping the prototypes first lets every template go.
    for (auto& [name, tpl] : templates_)
        tpl->prototype_.reset();
}

std::optional<std::filesystem::path>
AssetDatabase::ContentFile(const std::string& folder, const std::string& name, std::string& error) const {
    // A leading slash would make the path absolute, and joining it would then discard contentDir_.
    bool ok = !name.empty() && name.size() < 200 && name.front() != '/';
    // The cast matters because std::isalnum is undefined for negative char values, which bytes of
    // non-ASCII names can be.
    for (char c : name)
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
                    c == '.' || c == '/' || c == '(' || c == ')');
    // Two dots are refused anywhere, so "a..b" fails as well as "../a".
    ok = ok && name.find("..") == std::string::npos && name.find("//") == std::string::npos;
    if (!ok) {
        error = (contentDir_ / folder).string() + ": " + Quoted(name) + " is not a valid content name";
        return std::nullopt;
    }
    // The extension is appended as text, so "level.1" becomes "level.1.json" and keeps its own
    // dot.
    return contentDir_ / folder / (name + ".json");
}

std::optional<Json> AssetDatabase::ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return std::nullopt;
    }
    std::error_code ec;
    // The size is checked before the contents are read into memory, and the error_code overload
    // keeps a failed query from throwing.
    if (auto bytes = std::filesystem::file_size(file, ec); !ec && bytes > kMaxContentFileBytes) {
        error = file.string() + ": the file has " + std::to_string(bytes) + " bytes, more than the " +
                std::to_string(kMaxContentFileBytes) + " a content file may have";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseAuthoredJson(ss.str(), file.string(), error);
}

static std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string out;
    for (auto& e : errors)
        out += (out.empty() ? "" : "\n") + e;
    return out;
}

std::shared_ptr<Asset> AssetDatabase::LoadAsset(const std::string& name, std::string& error) {
    if (auto it = assets_.find(name); it != assets_.end())
        return it->second;
    if (auto it = failed_.find(name); it != failed_.end()) {
        error = it->second;
        return nullptr;
    }
    auto file = ContentFile("assets", name, error);
    if (!file)
        return nullptr;
    // Remembers the message, so asking again gives the same error without touching the file. It is
    // taken by value because one caller passes `error` itself.
    auto fail = [&](std::string e) -> std::shared_ptr<Asset> {
        failed_[name] = e;
        error = std::move(e);
        return nullptr;
    };
    auto j = ReadJsonFile(*file, error);
    if (!j)
        return fail(error);
    ReadContext ctx(file->string(), this);
    // The object test comes first because indexing another kind of JSON value by key throws.
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string())
        return fail(file->string() + ": /type: missing required field \"type\" (the asset's kind)");
    std::string typeName = (*j)["type"].get<std::string>();
    const AssetType* type = TypeRegistry::Instance().FindAsset(typeName);
    if (!type)
        return fail(file->string() + ": /type: unknown asset type " + Quoted(typeName));
    auto asset = type->create();
    asset->assetName_ = name;
    asset->assetType_ = type;
    type->read(*asset, *j, ctx);
    if (!ctx.ok())
        return fail(JoinErrors(ctx.errors()));
    // Cached only after a read without errors, so a half-read asset is never handed out.
    assets_[name] = asset;
    return asset;
}

std::shared_ptr<Template> AssetDatabase::LoadTemplate(const std::string& name, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end())
        return it->second; // possibly still being built: a template may name itself
    if (auto it = failed_.find("template:" + name); it != failed_.end()) {
        error = it->second;
        return nullptr;
    }
    auto file = ContentFile("templates", name, error);
    if (!file)
        return nullptr;
    auto j = ReadJsonFile(*file, error);
    if (!j) {
        failed_["template:" + name] = error;
        return nullptr;
    }
    auto tpl = std::make_shared<Template>(name);
    // Entered before the body is built: a field inside that names this template finds the entry
    // instead of starting the same load again. Until the build ends, such a field holds a Template
    // whose prototype is still null.
    templates_[name] = tpl;
    ReadContext ctx(file->string(), this);
    Json desc = std::move(*j);
    // The default name is the last part of the path: "enemies/boss" gives "boss".
    if (desc.is_object() && !desc.contains("name"))
        desc["name"] = std::filesystem::path(name).filename().string();
    ObjectCensus census;
    std::unique_ptr<GameObject> root;
    // Counting comes first, so a description over budget is refused before any object exists.
    if (CountObjects(desc, ctx, kTemplateBudget, census))
        root = BuildObject(desc, ctx);
    // Waits until the whole tree is built, so that a reference may point at an object described
    // later in the file.
    if (root)
        ctx.ResolveDeferred(SubtreeScope(*root));
    if (!ctx.ok() || !root) {
        // The early entry has to go, or later calls would get a Template without a prototype from
        // the map.
        templates_.erase(name);
        error = ctx.ok() ? file->string() + ": the template is empty" : JoinErrors(ctx.errors());
        failed_["template:" + name] = error;
        return nullptr;
    }
    // Filled in on the same object, so references taken during the build see the finished
    // prototype.
    tpl->prototype_ = std::move(root);
    tpl->census_ = census;
    return tpl;
}

void Codec<TemplateRef>::Read(const Json& j, TemplateRef& v, ReadContext& ctx) {
    // Cleared first, so null, a wrong type or a failed load all leave the reference empty; only
    // null does so without an error.
    v.tpl.reset();
    if (j.is_null())
        return;
    if (!j.is_string())
        return ctx.Error(std::string("expected a template name, got ") + JsonTypeName(j));
    if (!ctx.assets())
        return ctx.Error("no asset database to look up template \"" + j.get<std::string>() + "\"");
    std::string error;
    v.tpl = ctx.assets()->LoadTemplate(j.get<std::string>(), error);
    if (v.tpl)
        return;
    // Only the first field to name a broken template lists its problems in full; later ones refer
    // back to that list.
    if (ctx.FirstMention("template " + j.get<std::string>())) {
        ctx.Error("template \"" + j.get<std::string>() + "\" failed to load:");
        ctx.AddReported(error);
    } else {
        ctx.Error("template \"" + j.get<std::string>() + "\" failed to load; its problems are listed above");
    }
}

// The codecs declare how a field finds a configuration asset by name; the database that reads the files
// answers.
std::shared_ptr<Asset> codec::FindAsset(ReadContext& ctx, const std::string& name, const std::type_info&) {
    if (!ctx.assets()) {
        ctx.Error("no asset database to look up \"" + name + "\"");
        return nullptr;
    }
    std::string error;
    // The requested type is not looked at here, so checking what kind of asset came back is left
    // to the caller.
    auto asset = ctx.assets()->LoadAsset(name, error);
    if (asset)
        return asset;
    // The "asset " prefix keeps this mention apart from that of a template with the same name, so
    // each is listed once.
    if (ctx.FirstMention("asset " + name)) {
        ctx.Error("asset \"" + name + "\" failed to load:");
        ctx.AddReported(error);
    } else {
        ctx.Error("asset \"" + name + "\" failed to load; its problems are listed above");
    }
    return nullptr;
}

} // namespace rh
