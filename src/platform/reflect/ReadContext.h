#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace rh {

class AssetDatabase;
class GameObject;

// Where references in the unit being read are looked up: a scene resolves paths from its roots, a
// template from its own root.
class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    virtual GameObject* Resolve(const std::string& path) const = 0;
};

// State of one read of authored JSON: the file, the JSON pointer of the value being read, every problem
// found so far ("file: /json/pointer: what is wrong"), and references that can only be resolved once the
// whole unit has been built.
class ReadContext {
public:
    ReadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

    // A unit with more than kMaxErrors problems lists the first ones and says that more follow.
    static constexpr size_t kMaxErrors = 200;
    void Error(const std::string& message) { ErrorAt(Pointer(), message); }
    void ErrorAt(const std::string& pointer, const std::string& message);
    // Problems another unit reported (a template's own file), one per line, listed as they are.
    void AddReported(const std::string& lines);
    // True the first time `what` is asked about in this unit: a broken template or asset named a
    // thousand times has its own errors listed once.
    bool FirstMention(const std::string& what) { return mentioned_.insert(what).second; }
    std::string Pointer() const;

    struct PathScope {
        PathScope(ReadContext& c, std::string seg) : ctx(c) { ctx.path_.push_back(std::move(seg)); }
        PathScope(ReadContext& c, size_t index) : ctx(c) { ctx.path_.push_back(std::to_string(index)); }
        ~PathScope() { ctx.path_.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
        ReadContext& ctx;
    };

    using Deferred = std::function<void(const ReferenceScope&, ReadContext&)>;
    void Defer(Deferred d) { deferred_.push_back({Pointer(), std::move(d)}); }
    // Resolves every deferred reference against `scope`, reporting at the pointer where each was read.
    void ResolveDeferred(const ReferenceScope& scope);

    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    const std::string& file() const { return file_; }
    AssetDatabase* assets() const { return assets_; }

private:
    void Push(std::string line);

    std::string file_;
    AssetDatabase* assets_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::set<std::string> mentioned_;
    struct Pending {
        std::string pointer;
        Deferred fn;
    };
    std::vector<Pending> deferred_;
    std::string overridePointer_;
};

// Writing state for dumps and authored output.
struct WriteContext {
    bool includeRuntime = true;
};

class Object;
// Source-to-copy mapping while a hierarchy is copied; references into the copied hierarchy are
// redirected to the copies, references outside it are kept.
struct CopyContext {
    std::function<Object*(const Object*)> map;
};

const char* JsonTypeName(const nlohmann::json& j);
// One segment of a JSON pointer: '~' and '/' escaped as "~0" and "~1".
std::string JsonPointerToken(const std::string& segment);

} // namespace rh
