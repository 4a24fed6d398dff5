#pragma once
#include "platform/assets/ContentLimits.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rh {

class AssetDatabase;

// Builds detached hierarchies from authored object descriptions:
//   { "name": "Workbench", "tag": "...", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "ItemImprovement", "field": value, ... } ],
//     "children": [ ... ] }
// or a copy of a template: { "template": "Survivor", "name": ..., "position": ..., "overrides":
//   { "ComponentType": { "field": value } } }.
// Building recurses with the depth of the hierarchy: count the description first.
std::unique_ptr<GameObject> BuildObject(const Json& desc, ReadContext& ctx);

// Adds to `total` what building `desc` (read at the context's pointer) would make, without building
// anything: its objects and components, a copy of a template counted in full from the template's census.
// False, with an error at the object that passes, when the total passes `budget` or objects would nest
// deeper than kMaxObjectDepth; nothing may then be built. The templates named are loaded; one that fails
// counts as one object and is left for BuildObject to report.
bool CountObjects(const Json& desc, ReadContext& ctx, const ObjectBudget& budget, ObjectCensus& total);

// A copy of `source` and its subtree: registered components with their authored fields, references
// inside the subtree redirected to the copies. Runtime state is not copied.
std::unique_ptr<GameObject> CloneHierarchy(const GameObject& source);

// The world as JSON: the object with its components' state and its children.
Json DumpObject(const GameObject& obj, WriteContext& w);

// Looks paths up among detached roots (a scene being loaded) or below one root (a template).
class RootsScope : public ReferenceScope {
public:
    explicit RootsScope(const std::vector<std::unique_ptr<GameObject>>& roots) : roots_(roots) {}
    GameObject* Resolve(const std::string& path) const override;

private:
    const std::vector<std::unique_ptr<GameObject>>& roots_;
    mutable std::unordered_map<std::string, GameObject*> index_;
};

class SubtreeScope : public ReferenceScope {
public:
    explicit SubtreeScope(GameObject& root) : root_(root) {}
    GameObject* Resolve(const std::string& path) const override;

private:
    GameObject& root_;
};

} // namespace rh
