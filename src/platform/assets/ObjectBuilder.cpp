/*
 * Turns authored JSON descriptions into detached GameObject trees, and copies, measures, dumps and
 * searches such trees. CountObjects checks a description against limits before BuildObject
 * recurses into it. BuildObject starts from a fresh object or a CloneHierarchy copy of a
 * template's prototype, then applies header, components and children, and overrides, in that
 * order. Problems go to the ReadContext, whose path scopes give each error its place, and reading
 * often continues past them, so a returned object does not prove the description had no errors.
 */
#include "platform/assets/ObjectBuilder.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/io/Log.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace rh {

namespace {

// BuildObject reports any key not listed here as unknown, so a key that ReadHeader or ReadBody
// learns to read must be added here too.
const std::initializer_list<std::string_view> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                             "position", "rotation", "scale",    "components",
                                                             "children", "template", "overrides"};

bool IsObjectKey(const std::string& k) {
    for (auto s : kObjectKeys)
        if (s == k)
            return true;
    return false;
}

// Sets only what the description mentions, so a template copy keeps its prototype's name, tag,
// layer, active flag and transform wherever the key is absent. An error in one key does not stop
// the others from being read.
void ReadHeader(const Json& desc, GameObject& obj, ReadContext& ctx) {
    if (auto it = desc.find("name"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "name");
        std::string n;
        Codec<std::string>::Read(*it, n, ctx);
        if (n.find('/') != std::string::npos)
            ctx.Error("object names may not contain '/' (it separates paths)");
        obj.SetName(n);
    }
    if (auto it = desc.find("tag"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "tag");
        std::string t;
        Codec<std::string>::Read(*it, t, ctx);
        obj.SetTag(t);
    }
    if (auto it = desc.find("layer"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "layer");
        int layer = 0;
        Codec<int>::Read(*it, layer, ctx);
        // Both ends are allowed: 0 and 31 are set, while 32 or -1 is reported and leaves the
        // present layer, such as one copied from a template, unchanged.
        if (layer < 0 || layer > 31)
            ctx.Error("layer must be 0 to 31");
        else
            obj.SetLayer(layer);
    }
    if (auto it = desc.find("active"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "active");
        bool a = true;
        Codec<bool>::Read(*it, a, ctx);
        obj.SetActive(a);
    }
    Transform& t = obj.transform();
    if (auto it = desc.find("position"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "position");
        Vector3 p = t.localPosition();
        Codec<Vector3>::Read(*it, p, ctx);
        t.SetLocalPosition(p);
    }
    if (auto it = desc.find("rotation"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "rotation");
        Quaternion q = t.localRotation();
        Codec<Quaternion>::Read(*it, q, ctx);
        t.SetLocalRotation(q);
    }
    if (auto it = desc.find("scale"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "scale");
        Vector3 sc = t.localScale();
        Codec<Vector3>::Read(*it, sc, ctx);
        t.SetLocalScale(sc);
    }
}

// The checks before AddComponent return early, so a bad entry adds nothing. Once added, the
// component stays even if reading its fields reports errors.
void ReadComponent(const Json& cj, GameObject& obj, ReadContext& ctx) {
    if (!cj.is_object())
        return ctx.Error(std::string("expected a component object, got ") + JsonTypeName(cj));
    auto ti = cj.find("type");
    if (ti == cj.end() || !ti->is_string())
        return ctx.Error("missing required field \"type\" (the component's type name)");
    const std::string typeName = ti->get<std::string>();
    const ComponentType* type = TypeRegistry::Instance().FindComponent(typeName);
    if (!type) {
        ReadContext::PathScope s(ctx, "type");
        return ctx.Error("unknown component type \"" + typeName + "\"");
    }
    if (!type->create) {
        ReadContext::PathScope s(ctx, "type");
        return ctx.Error("component type \"" + typeName + "\" is abstract and cannot be placed");
    }
    Component* c = obj.AddComponent(type->create(), type);
    if (auto ei = cj.find("enabled"); ei != cj.end()) {
        ReadContext::PathScope s(ctx, "enabled");
        bool en = true;
        Codec<bool>::Read(*ei, en, ctx);
        c->SetEnabled(en);
    }
    type->read(*c, cj, ctx);
}

// Adds to what the object already has: components and children listed beside "template" join those
// of the copy. The recursion through BuildObject happens here.
void ReadBody(const Json& desc, GameObject& obj, ReadContext& ctx) {
    if (auto it = desc.find("components"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "components");
        if (!it->is_array()) {
            ctx.Error(std::string("expected an array of components, got ") + JsonTypeName(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ReadContext::PathScope si(ctx, i);
                ReadComponent((*it)[i], obj, ctx);
            }
        }
    }
    if (auto it = desc.find("children"); it != desc.end()) {
        ReadContext::PathScope s(ctx, "children");
        if (!it->is_array()) {
            ctx.Error(std::string("expected an array of objects, got ") + JsonTypeName(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ReadContext::PathScope si(ctx, i);
                // A child that could not be built comes back null and is left out; its siblings
                // are still built.
                if (auto child = BuildObject((*it)[i], ctx))
                    obj.AddChild(std::move(child));
            }
        }
    }
}

// Finds components by type descriptor identity, so a base type's name does not match a derived
// component, and of several components with the same type only the first can be reached. A bad key
// is reported and skipped while the rest still apply.
void ApplyOverrides(const Json& ov, GameObject& obj, ReadContext& ctx) {
    ReadContext::PathScope s(ctx, "overrides");
    if (!ov.is_object())
        return ctx.Error(std::string("expected an object of component overrides, got ") + JsonTypeName(ov));
    // One override per component: reading a component twice would free what the first read's pending
    // references point at ("Type" and ":Type" name the same component).
    std::vector<const Component*> overridden;
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        ReadContext::PathScope sk(ctx, it.key());
        // "Child/Path:Type" overrides a component below the copy's root.
        std::string key = it.key();
        GameObject* target = &obj;
        // Splitting at the last colon lets the path itself contain colons. "Arm/Hand:Light" has
        // its last colon at index 8, giving the path "Arm/Hand" and the type "Light"; a key
        // without a colon names a component on the root.
        if (auto colon = key.rfind(':'); colon != std::string::npos) {
            target = obj.FindByPath(key.substr(0, colon));
            key = key.substr(colon + 1);
            if (!target) {
                ctx.Error("no child \"" + it.key().substr(0, colon) + "\" in the template");
                continue;
            }
        }
        const ComponentType* type = TypeRegistry::Instance().FindComponent(key);
        Component* c = nullptr;
        if (type)
            for (auto& comp : target->Components())
                if (comp->type() == type) {
                    c = comp.get();
                    break;
                }
        if (!c) {
            ctx.Error("the template has no \"" + key + "\" component to override");
            continue;
        }
        if (std::find(overridden.begin(), overridden.end(), c) != overridden.end()) {
            ctx.Error("this component is already overridden under another key");
            continue;
        }
        overridden.push_back(c);
        Json fields = it.value();
        if (fields.is_object() && fields.contains("enabled")) {
            bool en = true;
            ReadContext::PathScope se(ctx, "enabled");
            Codec<bool>::Read(fields["enabled"], en, ctx);
            c->SetEnabled(en);
        }
        type->read(*c, fields, ctx);
    }
}

} // namespace

std::unique_ptr<GameObject> BuildObject(const Json& desc, ReadContext& ctx) {
    if (!desc.is_object()) {
        ctx.Error(std::string("expected an object description, got ") + JsonTypeName(desc));
        return nullptr;
    }
    for (auto it = desc.begin(); it != desc.end(); ++it)
        if (!IsObjectKey(it.key())) {
            ReadContext::PathScope s(ctx, it.key());
            ctx.Error("unknown key \"" + it.key() + "\" in an object description");
        }
    std::unique_ptr<GameObject> obj;
    if (auto ti = desc.find("template"); ti != desc.end()) {
        ReadContext::PathScope s(ctx, "template");
        TemplateRef ref;
        Codec<TemplateRef>::Read(*ti, ref, ctx);
        if (!ref.tpl)
            return nullptr;
        // A template that was found but has no prototype yet is still being built, so this
        // description lies inside it. The arrow still works on such a ref because it needs only
        // the Template, not the prototype.
        if (!ref) {
            ctx.Error("template \"" + ref->name() + "\" contains itself");
            return nullptr;
        }
        obj = CloneHierarchy(*ref->prototype());
    } else {
        if (!desc.contains("name")) {
            ctx.Error("missing required field \"name\"");
            return nullptr;
        }
        obj = std::make_unique<GameObject>();
    }
    ReadHeader(desc, *obj, ctx);
    ReadBody(desc, *obj, ctx);
    // Running last, overrides can also reach components and children that ReadBody has just added.
    if (auto ov = desc.find("overrides"); ov != desc.end())
        ApplyOverrides(*ov, *obj, ctx);
    return obj;
}

// Visits parents before their children and checks the limits after each object, stopping at the
// first that passes one. The total is added to, not reset, so several descriptions can be counted
// against one budget. The walk keeps pointers into desc, which must not change meanwhile.
bool CountObjects(const Json& desc, ReadContext& ctx, const ObjectBudget& budget, ObjectCensus& total) {
    // Iterative, one frame per level of children: the description may nest deeper than the stack could
    // follow, and a pointer is only spelled out for the object that fails.
    struct Level {
        const Json* children;
        size_t next;
    };
    std::vector<Level> levels;
    // The next index has already moved past the current child, hence the minus one: levels with
    // next at 3 and 1 give "/children/2/children/0" after the context's own pointer.
    auto pointer = [&](const char* tail) {
        std::string p = ctx.Pointer();
        for (const Level& l : levels) {
            p += "/children/";
            p += std::to_string(l.next - 1);
        }
        return p + tail;
    };
    auto fail = [&](const char* tail, const std::string& message) {
        ctx.ErrorAt(pointer(tail), message);
        return false;
    };
    auto over = [&](const char* tail, size_t count, size_t limit, const char* what) {
        return fail(tail, "here the " + std::string(budget.unit) + " reaches " + std::to_string(count) + " " +
                              what + ", more than the " + std::to_string(limit) + " a " + budget.unit +
                              " may make (copies of templates count in full)");
    };
    for (const Json* d = &desc; d;) {
        const int depth = static_cast<int>(levels.size()) + 1;
        if (d->is_object()) { // what is wrong with anything else, BuildObject says
            int reach = depth;
            const char* tail = "";
            std::shared_ptr<Template> tpl;
            if (auto ti = d->find("template"); ti != d->end() && ti->is_string() && ctx.assets()) {
                std::string ignored;
                tpl = ctx.assets()->LoadTemplate(ti->get<std::string>(), ignored);
                tail = "/template";
            }
            // The census already includes the copy's root, so no extra object is added. Depth
            // overlaps by one for the same reason: a template 3 deep placed at depth 2 reaches 2 +
            // 3 - 1 = 4.
            if (tpl && tpl->IsReady()) {
                total.objects += tpl->census().objects;
                total.components += tpl->census().components;
                reach = depth + tpl->census().depth - 1;
            } else {
                total.objects += 1;
            }
            // These come on top of the template's components, matching ReadBody, which adds them
            // to the copy.
            if (auto ci = d->find("components"); ci != d->end() && ci->is_array())
                total.components += ci->size();
            total.depth = std::max(total.depth, reach);
            if (reach > kMaxObjectDepth)
                return fail(tail,
                            "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep here" +
                                (tpl && tpl->IsReady() ? " (a copy of the template is " +
                                                             std::to_string(tpl->census().depth) + " deep)"
                                                       : std::string()));
            // The limits are inclusive: with a budget of 100 objects, a total of 100 passes and
            // 101 fails.
            if (total.objects > budget.objects)
                return over(tail, total.objects, budget.objects, "objects");
            if (total.components > budget.components)
                return over(tail, total.components, budget.components, "components");
            if (auto ch = d->find("children"); ch != d->end() && ch->is_array() && !ch->empty())
                levels.push_back({&*ch, 0});
        }
        // The next description: the first unvisited child of the deepest level that has one.
        d = nullptr;
        // Finished levels are popped until one has a child left; when none does, d stays null and
        // the walk ends. Popping also keeps the number of levels equal to the number of ancestors
        // of the next object, which the depth calculation relies on.
        while (!levels.empty() && !d) {
            Level& l = levels.back();
            if (l.next < l.children->size())
                d = &(*l.children)[l.next++];
            else
                levels.pop_back();
        }
    }
    return true;
}

namespace {
// First pass of a copy: creates objects and components and records each original with its copy, in
// map for redirecting references and in pairs for copying fields. Component fields other than the
// enabled flag are not copied yet. Children marked for destruction are skipped with their
// subtrees.
std::unique_ptr<GameObject> CloneStructure(const GameObject& src,
                                           std::unordered_map<const Object*, Object*>& map,
                                           std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    dst->SetActive(src.activeSelf());
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    map[&src] = dst.get();
    for (auto& c : src.Components()) {
        if (c->IsDestroyRequested())
            continue; // already on its way out: the copy never had it
        const ComponentType* type = c->type();
        if (!type || !type->create) {
            Log::Error("cannot copy component " + std::string(c->TypeName()) + " of \"" + src.name() +
                       "\": its type is not registered");
            continue;
        }
        Component* copy = dst->AddComponent(type->create(), type);
        copy->SetEnabled(c->enabled());
        map[c.get()] = copy;
        pairs.emplace_back(copy, c.get());
    }
    for (GameObject* child : src.Children())
        if (!child->IsDestroyRequested())
            dst->AddChild(CloneStructure(*child, map, pairs));
    return dst;
}
} // namespace

// Fields are copied only after the whole tree exists, since a component may refer to an object
// that comes later in it; copying during CloneStructure would find no entry for that object in the
// map.
std::unique_ptr<GameObject> CloneHierarchy(const GameObject& source) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    auto root = CloneStructure(source, map, pairs);
    CopyContext cc;
    // Gives null for anything without a copy, including objects outside the subtree and skipped
    // components. It holds the map by reference, so the context must not be used after this
    // function returns.
    cc.map = [&map](const Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    };
    for (auto& [dst, src] : pairs)
        dst->type()->copy(*dst, *src, cc);
    return root;
}

// Leaves out the tag "Untagged", layer 0, a scale of one and an enabled flag that is true, so a
// missing key means that value. Components and children marked for destruction are omitted too.
Json DumpObject(const GameObject& obj, WriteContext& w) {
    Json j;
    j["name"] = obj.name();
    if (obj.tag() != "Untagged")
        j["tag"] = obj.tag();
    if (obj.layer() != 0)
        j["layer"] = obj.layer();
    j["active"] = obj.activeSelf();
    j["position"] = Codec<Vector3>::Write(obj.transform().position(), w);
    j["rotation"] = Codec<Quaternion>::Write(obj.transform().rotation(), w);
    if (obj.transform().localScale() != Vector3::one())
        j["scale"] = Codec<Vector3>::Write(obj.transform().localScale(), w);
    Json comps = Json::array();
    for (auto& c : obj.Components()) {
        if (c->IsDestroyRequested())
            continue;
        Json cj = c->type() ? c->type()->write(*c, w) : Json::object();
        Json out = Json::object();
        out["type"] = std::string(c->TypeName());
        if (!c->enabled())
            out["enabled"] = false;
        // Merged after "type" and "enabled", so a written field with either name would replace the
        // value set above. DumpState then receives the filled object and can add to it.
        for (auto it = cj.begin(); it != cj.end(); ++it)
            out[it.key()] = it.value();
        c->DumpState(out);
        comps.push_back(std::move(out));
    }
    if (!comps.empty())
        j["components"] = std::move(comps);
    Json children = Json::array();
    for (GameObject* ch : obj.Children())
        if (!ch->IsDestroyRequested())
            children.push_back(DumpObject(*ch, w));
    if (!children.empty())
        j["children"] = std::move(children);
    return j;
}

// Accepts paths with or without a leading slash. "/Camp/Fire/Log" splits into the root name "Camp"
// and the remainder "Fire/Log"; "Camp" alone has no slash, so the root itself is returned.
GameObject* RootsScope::Resolve(const std::string& path) const {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/')
        p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    // A scene of thousands of roots resolves thousands of references: index the roots once (the first of
    // equal names wins, as a scan would find it). Roots are all built before any reference resolves.
    if (index_.empty())
        for (auto& r : roots_)
            index_.emplace(r->name(), r.get());
    // Once filled, the index keeps raw pointers and names for the scope's life, so the roots must
    // outlive its use, and a root added or renamed later is not picked up.
    auto it = index_.find(std::string(rootName));
    if (it == index_.end())
        return nullptr;
    return slash == std::string_view::npos ? it->second : it->second->FindByPath(p.substr(slash + 1));
}

GameObject* SubtreeScope::Resolve(const std::string& path) const {
    if (path.empty() || path == ".")
        return &root_;
    return root_.FindByPath(path);
}

} // namespace rh
