/*
 * Checks a content folder by loading it with the engine's own loaders and collecting what is wrong
 * as lines of text, `file: pointer: message`. RunValidate registers the types, ValidateContent
 * runs a Validator over the folder, and the result decides the exit code. The Validator loads
 * assets, then templates, then scenes, and runs its object checks on what was built, with a map
 * from built objects back to their places in the JSON. Languages are read first, and the keys met
 * on the way are compared with them last. A line that comes up again is reported once.
 */
#include "app/tools/ContentValidator.h"

#include "app/runner/Runner.h"
#include "core/MainRefs.h"
#include "core/SceneLoader.h"
#include "core/config/CollectorSO.h"
#include "core/config/IScriptableObjectData.h"
#include "core/config/ResourceProducerSO.h"
#include "economy/AbstractStorage.h"
#include "economy/ContainerStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "expeditions/AbstractTransport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoad.h"
#include "platform/reflect/Enum.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/LocalizedText.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/HouseLootContainer.h"
#include "sources/PalleteResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/HumanCraft.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace rh {
namespace {

namespace fs = std::filesystem;

// Where a built object was described: the JSON pointer of its description, and, for an object a copy of
// a template brought along, its path below that copy (the template's own file is checked on its own).
struct Place {
    std::string pointer;
    // Empty for an object that has a description of its own in the file.
    std::string withinCopy;
};

// Escapes a key for use in a JSON pointer, where / separates steps and ~ starts an escape. Working
// character by character keeps a ~ just written from being escaped again: `a/b~c` becomes
// `a~1b~0c`.
std::string EscapePointer(std::string_view key) {
    std::string out;
    for (char ch : key)
        out += ch == '~' ? std::string("~0") : ch == '/' ? std::string("~1") : std::string(1, ch);
    return out;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The content names of the .json files below content/<folder> ("parts/WheelPile"), sorted.
std::vector<std::string> ContentNames(const fs::path& dir, const std::string& folder, bool recursive) {
    std::vector<std::string> names;
    // With the error code, a folder that is missing yields an empty list instead of an exception,
    // so content without a localisation folder, for example, still has its scenes checked.
    std::error_code ec;
    const fs::path root = dir / folder;
    if (!fs::is_directory(root, ec))
        return names;
    auto add = [&](const fs::directory_entry& e) {
        // Names are relative to the folder, without .json and with forward slashes on every
        // platform, so they can be compared with names written in the content.
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(root, ec))
            add(e);
    else
        for (const auto& e : fs::directory_iterator(root, ec))
            add(e);
    // Directory order is unspecified; sorting gives the same output order on each run, and the
    // binary search in CheckLoader depends on it.
    std::sort(names.begin(), names.end());
    return names;
}

class Validator {
public:
    explicit Validator(const fs::path& dir) : dir_(dir) {
        EngineOptions options;
        options.contentDir = dir;
        options.simulatedClock = true;
        engine_ = std::make_unique<Engine>(options);
    }

    // The order matters at both ends: the template and scene checks fill keysUsed_, so
    // CheckKeysUsed has to come after them, and it needs languages_ from the first step. Meant for
    // one run per Validator, since the collected state is not cleared.
    std::vector<std::string> Run() {
        ReadLanguages();
        for (const std::string& name : ContentNames(dir_, "assets", true)) {
            std::string error;
            if (!engine_->assets().LoadAsset(name, error))
                AddLines(error);
        }
        for (const std::string& name : ContentNames(dir_, "templates", true))
            CheckTemplate(name);
        for (const std::string& name : ContentNames(dir_, "scenes", false))
            CheckScene(name);
        CheckKeysUsed();
        return problems_;
    }

private:
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> problems_;
    // Lines already in problems_, kept apart because problems_ itself has to stay in the order of
    // discovery.
    std::set<std::string> seen_;
    // Language file -> its keys.
    std::map<std::string, std::set<std::string>> languages_;
    struct KeyUse {
        std::string file, pointer, key, why;
    };
    std::vector<KeyUse> keysUsed_;
    std::set<std::pair<std::string, std::string>> tagsChecked_; // asset file, tag

    // The file of a folder's content name, as the loader names it in its own problems.
    std::string FileOf(const std::string& folder, const std::string& name) const {
        return (dir_ / folder / (name + ".json")).string();
    }

    void Add(const std::string& file, const std::string& pointer, const std::string& message) {
        AddLine(file + ": " + pointer + ": " + message);
    }
    void AddLine(const std::string& line) {
        // A broken template is reported by every scene that names it as well as by itself: once is enough.
        if (seen_.insert(line).second)
            problems_.push_back(line);
    }
    // Splitting makes each problem a line of its own, so that one already known is dropped even
    // when it comes bundled with new ones.
    void AddLines(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                AddLine(line);
    }

    // --- Localisation ----------------------------------------------------------------------------------

    void ReadLanguages() {
        const fs::path folder = dir_ / "localisation";
        for (const std::string& lang : ContentNames(dir_, "localisation", false)) {
            const std::string file = FileOf("localisation", lang);
            std::string error;
            auto doc = AssetDatabase::ReadJsonFile(folder / (lang + ".json"), error);
            if (!doc) {
                AddLines(error);
                continue;
            }
            if (!doc->is_object()) {
                Add(file, "", "expected an object of texts by key");
                continue;
            }
            // The entry is made only for a file that could be read as an object. A broken file is
            // reported for itself and stays out of the comparison below, which would otherwise
            // list every key as missing from it.
            auto& keys = languages_[lang];
            for (auto it = doc->begin(); it != doc->end(); ++it) {
                if (!it->is_string())
                    Add(file, "/" + EscapePointer(it.key()),
                        std::string("expected a text, got ") + JsonTypeName(*it));
                // A value that is not a text still counts as a present key, so it is not reported
                // a second time as missing.
                keys.insert(it.key());
            }
        }
        // Every key of one language in every other: a key only one language has shows the other's players
        // the code's default text.
        for (const auto& [lang, keys] : languages_)
            for (const auto& [other, otherKeys] : languages_)
                if (other != lang)
                    for (const std::string& key : keys)
                        if (!otherKeys.count(key))
                            Add(FileOf("localisation", other), "/" + EscapePointer(key),
                                "the key " + Quote(key) + " is missing (" + lang + ".json has it)");
    }

    void UseKey(const std::string& file, const std::string& pointer, const std::string& key,
                const std::string& why) {
        keysUsed_.push_back({file, pointer, key, why});
    }

    // Each key once, where it is first used.
    void CheckKeysUsed() {
        // Holds language and key together, so a key missing from two languages gives two lines,
        // each at the first use found. The newline keeps the two parts from running together.
        std::set<std::string> told;
        for (const KeyUse& use : keysUsed_)
            for (const auto& [lang, keys] : languages_)
                if (!keys.count(use.key) && told.insert(lang + "\n" + use.key).second)
                    Add(use.file, use.pointer,
                        "localisation key " + Quote(use.key) + " (" + use.why + ") is missing from " + lang +
                            ".json");
    }

    // --- Where objects were described --------------------------------------------------------------------

    static void MapCopyChildren(const GameObject& obj, const std::string& pointer, const std::string& path,
                                std::map<const GameObject*, Place>& out) {
        // The file has no description for these objects, so they all get the pointer of the copy
        // they came with and are told apart by path alone, such as `Model/Light` for a grandchild.
        for (GameObject* child : obj.Children()) {
            const std::string childPath = path.empty() ? child->name() : path + "/" + child->name();
            out[child] = {pointer, childPath};
            MapCopyChildren(*child, pointer, childPath, out);
        }
    }

    // Walks the description and the object built from it side by side. An object matched to no
    // description gets no entry in `out`, and its problems appear with an empty pointer.
    static void MapObject(const Json& desc, const GameObject& obj, const std::string& pointer,
                          std::map<const GameObject*, Place>& out) {
        out[&obj] = {pointer, ""};
        const Json* children = nullptr;
        if (auto it = desc.find("children"); it != desc.end() && it->is_array())
            children = &*it;
        const int authored = children ? static_cast<int>(children->size()) : 0;
        // A copy of a template has the template's children first, then those its description adds.
        const int fromTemplate = desc.contains("template") ? obj.childCount() - authored : 0;
        // Example: a copy has 5 children and its description adds 2, so fromTemplate is 3.
        // Children 0 to 2 get the copy's own pointer, child 3 is matched with children/0 and child
        // 4 with children/1.
        for (int i = 0; i < obj.childCount(); ++i) {
            GameObject* child = obj.GetChild(i);
            if (i < fromTemplate) {
                out[child] = {pointer, child->name()};
                MapCopyChildren(*child, pointer, child->name(), out);
            } else if (children && i - fromTemplate < authored) {
                // An added child may be a copy itself, so it is mapped by the same rules from its
                // own description.
                MapObject((*children)[i - fromTemplate], *child,
                          pointer + "/children/" + std::to_string(i - fromTemplate), out);
            }
        }
    }

    // --- Checks of objects, wherever they are --------------------------------------------------------------

    struct Unit {
        std::string file;
        std::map<const GameObject*, Place> places;
        // Borrowed pointers: the template or the scene's list of roots owns the objects and has to
        // outlive the unit.
        std::vector<const GameObject*> objects; // every object, depth first
    };

    static void Collect(const GameObject& obj, std::vector<const GameObject*>& out) {
        out.push_back(&obj);
        for (GameObject* child : obj.Children())
            Collect(*child, out);
    }

    std::string PointerOf(const Unit& unit, const GameObject& obj) const {
        auto it = unit.places.find(&obj);
        return it == unit.places.end() ? "" : it->second.pointer;
    }
    // "the copy's \"Model/Light\": " for an object a template copy brought along, else nothing.
    std::string Within(const Unit& unit, const GameObject& obj) const {
        auto it = unit.places.find(&obj);
        if (it == unit.places.end() || it->second.withinCopy.empty())
            return "";
        return "in the copy, " + Quote(it->second.withinCopy) + ": ";
    }
    void AddAt(const Unit& unit, const GameObject& obj, const std::string& message) {
        Add(unit.file, PointerOf(unit, obj), Within(unit, obj) + message);
    }

    // The tags a caller reads from an object's asset, with the kind of value it expects. A problem is the
    // asset's own, named in its file once, with the first place that reads it.
    void CheckTags(const Unit& unit, const GameObject& obj, IScriptableObjectData& data,
                   const char* component, std::initializer_list<std::pair<const char*, const char*>> tags,
                   const char* reader) {
        const auto* asset = dynamic_cast<const Asset*>(&data);
        const std::string file = asset ? FileOf("assets", asset->assetName()) : unit.file;
        const std::string user =
            " (" + std::string(component) + " at " + unit.file + ": " + PointerOf(unit, obj) + ")";
        const auto& params = data.GetAdditionalParameters();
        for (const auto& [tag, kind] : tags) {
            // Marked before the result is known: an asset shared by many objects is examined for a
            // tag once, whether it passes or fails.
            if (!tagsChecked_.insert({file, tag}).second)
                continue;
            // The init-capture makes a plain variable of the structured binding, which a lambda
            // cannot capture directly before C++20. If a tag occurs twice, the first one counts.
            auto found = std::find_if(params.begin(), params.end(),
                                      [&tag = tag](const auto& p) { return p.paramName == tag; });
            if (found == params.end()) {
                Add(file, "/additionalParamsList",
                    "no tag " + Quote(tag) + ", which " + reader + " reads" + user);
                continue;
            }
            // The distance from the start is the entry's index in the list: the third tag gives
            // /additionalParamsList/2/value.
            const std::string pointer =
                "/additionalParamsList/" + std::to_string(found - params.begin()) + "/value";
            // Only `float` tags have their value checked; for `string` it is enough that the tag
            // is there.
            if (std::string_view(kind) == "float") {
                float v = 0;
                const std::string& text = found->value;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                // The whole text has to be a number: `2.5` passes, while `2,5` stops at the comma
                // and `2.5s` at the s. from_chars ignores the locale, so the result does not
                // change with the machine's settings.
                if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                    Add(file, pointer,
                        "the tag " + Quote(tag) + " has the value " + Quote(text) +
                            ", which is not a number, but " + reader + " reads a number" + user);
            }
        }
    }

    // Starts at the parent, so a house loot container on the object itself does not count as being
    // inside a house.
    static bool InsideHouse(const GameObject& obj) {
        for (const GameObject* up = obj.parent(); up; up = up->parent())
            if (up->GetComponent<HouseLootContainer>())
                return true;
        return false;
    }

    // Holds the checks that need no more than one object and its parents, which is why templates
    // go through it as well as scenes.
    void CheckObjects(const Unit& unit) {
        for (const GameObject* obj : unit.objects)
            for (const auto& c : obj->Components()) {
                Component* comp = c.get();
                if (auto* item = dynamic_cast<ItemImprovement*>(comp))
                    if (IScriptableObjectData* data = item->GetSOData()) {
                        CheckTags(unit, *obj, *data, c->type() ? c->type()->name.c_str() : "craft item",
                                  {{"Name", "string"}, {"Description", "string"}}, "the craft panel");
                        // The tag's value is the stem of two localisation keys: `Stove` asks for
                        // `StoveName` and `StoveDescription`. An empty value asks for none.
                        for (const auto& p : data->GetAdditionalParameters())
                            if (p.paramName == "Name" && !p.value.empty()) {
                                UseKey(unit.file, PointerOf(unit, *obj), p.value + "Name",
                                       "the craft panel's title");
                                UseKey(unit.file, PointerOf(unit, *obj), p.value + "Description",
                                       "the craft panel's description");
                            }
                    }
                // A pallet is a container only to the tap handler: nobody ever opens it, so it
                // carries no opening tags.
                // A container that takes no tap is opened by the house around it, never by survivors of
                // its own: it carries no opening tags, but without a house nothing ever opens it.
                auto* loot = dynamic_cast<ILootContainer*>(comp);
                if (loot && !loot->IsNeedTap() && !dynamic_cast<PalleteResourceProducer*>(comp) &&
                    !InsideHouse(*obj))
                    AddAt(unit, *obj,
                          "its container takes no tap and no house encloses it: nothing ever opens it");
                if (loot && loot->IsNeedTap() && !dynamic_cast<PalleteResourceProducer*>(comp))
                    if (IScriptableObjectData* data = loot->GetSOData())
                        CheckTags(unit, *obj, *data, c->type() ? c->type()->name.c_str() : "loot container",
                                  {{"HackCollectorsCount", "float"}, {"OpenTime", "float"}}, "opening it");
                if (auto* skills = dynamic_cast<HumanCraft*>(comp))
                    if (IScriptableObjectData* data = skills->GetSOData())
                        CheckTags(unit, *obj, *data, "HumanCraft",
                                  {{"levelCount", "float"}, {"maxMovementSpeed", "float"}},
                                  "the survivors' skills");
                // A text with an empty key is passed over, or it would be reported as missing from
                // every language.
                if (auto* text = dynamic_cast<LocalizedText*>(comp); text && !text->key.empty())
                    UseKey(unit.file, PointerOf(unit, *obj), text->key, "LocalizedText.key");
            }
    }

    // --- Templates ----------------------------------------------------------------------------------------

    void CheckTemplate(const std::string& name) {
        std::string error;
        auto tpl = engine_->assets().LoadTemplate(name, error);
        // Without a prototype there is nothing to check, so the loader's own messages are all that
        // is reported.
        if (!tpl || !tpl->prototype()) {
            AddLines(error);
            return;
        }
        Unit unit;
        unit.file = FileOf("templates", name);
        // The file is read again only to learn where the objects stand in it. This error is
        // dropped, since the template itself has already loaded; without the document the problems
        // just lack their pointers.
        std::string readError;
        if (auto doc = AssetDatabase::ReadJsonFile(dir_ / "templates" / (name + ".json"), readError))
            MapObject(*doc, *tpl->prototype(), "", unit.places);
        Collect(*tpl->prototype(), unit.objects);
        CheckObjects(unit);
    }

    // --- Scenes -------------------------------------------------------------------------------------------

    static bool IsLevel(const std::string& name) {
        const std::string prefix = Engine::kLevelScenePrefix;
        // The length test is needed because all_of is true for an empty range: the bare prefix
        // would otherwise pass as a level. The prefix plus `12` passes, the prefix plus `1b` does
        // not.
        return name.size() > prefix.size() && name.rfind(prefix, 0) == 0 &&
               std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                           [](char ch) { return ch >= '0' && ch <= '9'; });
    }

    void CheckScene(const std::string& name) {
        const fs::path path = dir_ / "scenes" / (name + ".json");
        SceneBuild build(name, path, &engine_->assets());
        build.Finish();
        // A scene that failed to build is not checked further, since objects absent from it would
        // bring follow-up complaints about services, storages and the like.
        if (build.Failed()) {
            for (const std::string& e : build.errors())
                AddLines(e);
            return;
        }
        // Owns the scene's objects for the rest of this method. It is declared before `unit`,
        // whose map and list point into it, and so is destroyed after it.
        std::vector<std::unique_ptr<GameObject>> roots = build.TakeRoots();
        Unit unit;
        unit.file = path.string();
        std::string readError;
        // Roots are matched to the `objects` array by position. The loop is bounded by both sizes,
        // so a surplus on either side is left unmatched instead of being read past the end.
        if (auto doc = AssetDatabase::ReadJsonFile(path, readError))
            if (auto objects = doc->find("objects"); objects != doc->end() && objects->is_array())
                for (std::size_t i = 0; i < roots.size() && i < objects->size(); ++i)
                    MapObject((*objects)[i], *roots[i], "/objects/" + std::to_string(i), unit.places);
        for (const auto& root : roots)
            Collect(*root, unit.objects);
        CheckObjects(unit);
        CheckLoader(unit);
        CheckIds(unit);
        // The checks from here on ask for things that only a level must have, such as the full set
        // of services; other scenes would fail them.
        if (IsLevel(name)) {
            CheckServices(unit);
            CheckStoredTypes(unit);
            CheckKeptRequirements(unit);
            CheckLookups(unit);
        }
    }

    void CheckLoader(const Unit& unit) {
        const std::vector<std::string> scenes = ContentNames(dir_, "scenes", false);
        for (const GameObject* obj : unit.objects)
            if (auto* loader = obj->GetComponent<SceneLoader>())
                for (std::size_t i = 0; i < loader->scenesList.size(); ++i)
                    if (!std::binary_search(scenes.begin(), scenes.end(), loader->scenesList[i]))
                        AddAt(unit, *obj,
                              "SceneLoader.scenesList/" + std::to_string(i) + " names " +
                                  Quote(loader->scenesList[i]) + ", which is no scene of scenes/");
    }

    // The save finds objects again by these ids: two objects with one id would share a record.
    void CheckIds(const Unit& unit) {
        std::map<std::string, const GameObject*> first;
        for (const GameObject* obj : unit.objects)
            for (const auto& c : obj->Components())
                if (auto* idHolder = dynamic_cast<IIDExtention*>(c.get())) {
                    const std::string id = idHolder->GetID();
                    // Empty ids are passed over, or all the objects without one would clash.
                    if (id.empty())
                        continue;
                    auto [it, fresh] = first.emplace(id, obj);
                    // Several components of one object may share its id; only two different
                    // objects are a clash. emplace leaves the first holder in place, so a third
                    // object is also compared with, and reported against, the first.
                    if (!fresh && it->second != obj)
                        AddAt(unit, *obj,
                              std::string(c->type() ? c->type()->name : "a component") + " has the id " +
                                  Quote(id) + ", which " + PointerOf(unit, *it->second) + " (" +
                                  it->second->name() + ") has too");
                }
    }

    void CheckServices(const Unit& unit) {
        // The service a component is: the one name missing from the full list when it alone is reported.
        std::vector<std::string> all = MainRefs::MissingServices({});
        std::map<std::string, const GameObject*> found;
        for (const GameObject* obj : unit.objects)
            for (const auto& c : obj->Components()) {
                auto* refs = dynamic_cast<MainRefs*>(c.get());
                if (!refs)
                    continue;
                // Example: if the full list is A, B, C and with this one component only A and C
                // are missing, the component is service B. A component that leaves the list
                // unchanged is none of them.
                const std::vector<std::string> missing = MainRefs::MissingServices({refs->RefAs<MainRefs>()});
                for (const std::string& service : all)
                    if (std::find(missing.begin(), missing.end(), service) == missing.end()) {
                        auto [it, fresh] = found.emplace(service, obj);
                        if (!fresh)
                            AddAt(unit, *obj,
                                  "a second " + service + " service (the first is at " +
                                      PointerOf(unit, *it->second) + "); a level has one of each");
                    }
            }
        for (const std::string& service : all)
            if (!found.count(service))
                Add(unit.file, "/objects",
                    "the level has no " + service + " service (a level needs one of each of the " +
                        std::to_string(all.size()) + ")");
    }

    // What the level yields must have somewhere to go: a survivor carrying a kind no storage keeps has
    // nowhere to unload it.
    void CheckStoredTypes(const Unit& unit) {
        std::set<ResourceType> kept;
        for (const GameObject* obj : unit.objects)
            if (auto* storage = obj->GetComponent<AbstractStorage>())
                kept.insert(storage->resourceTypeList.begin(), storage->resourceTypeList.end());
        // The first survivor's capacities are everyone's: a kind it has no capacity for cannot be carried.
        const CollectorSO* carrying = nullptr;
        for (const GameObject* obj : unit.objects)
            if (auto* survivor = obj->GetComponent<AbstractResourceCollector>();
                survivor && survivor->SOData) {
                carrying = survivor->SOData.get();
                break;
            }
        // Two sets, because the two complaints are independent: a kind can lack both a storage and
        // a capacity. Each is raised once per level, at the first producer found.
        std::set<ResourceType> told, untold;
        for (const GameObject* obj : unit.objects)
            if (auto* producer = obj->GetComponent<AbstractResourceProducer>(); producer && producer->SOData)
                for (const ProduceResource& line : producer->SOData->itemsList) {
                    const ResourceType type = line.produceResourceType;
                    if (type == ResourceType::none)
                        continue;
                    if (!kept.count(type) && told.insert(type).second)
                        AddAt(unit, *obj,
                              "it yields " + std::string(EnumName(type)) +
                                  ", which no storage of the level keeps");
                    const auto& carried =
                        carrying ? carrying->levelCollectingList : std::vector<CollectorPrefs>{};
                    // The kind is marked before the search, so it is looked up only once. Without
                    // a survivor that has data the check is skipped, as there are no capacities to
                    // compare with.
                    if (carrying && untold.insert(type).second &&
                        std::none_of(carried.begin(), carried.end(),
                                     [type](const CollectorPrefs& p) { return p.resourceType == type; }))
                        AddAt(unit, *obj,
                              "it yields " + std::string(EnumName(type)) +
                                  ", which the survivors have no carrying capacity for");
                }
    }

    // Tools and dynamite: a built tool is put as one unit into the storage that keeps its type, and a
    // source or container that asks for an amount of something opens only while a storage holds it. A
    // kind no storage keeps is never held, so whatever asks for it stays closed for good.
    void CheckKeptRequirements(const Unit& unit) {
        std::set<ResourceType> kept;
        for (const GameObject* obj : unit.objects)
            if (auto* storage = obj->GetComponent<AbstractStorage>())
                kept.insert(storage->resourceTypeList.begin(), storage->resourceTypeList.end());
        std::set<ResourceType> told;
        // Reports a kind the first time something needs it and stays silent afterwards. The insert
        // stands last in the condition, so only kinds that no storage keeps are marked as told.
        auto require = [&](const GameObject& obj, ResourceType type, const std::string& why) {
            if (type == ResourceType::none || kept.count(type) || !told.insert(type).second)
                return;
            AddAt(unit, obj,
                  why + " " + std::string(EnumName(type)) + ", which no storage of the level keeps");
        };
        for (const GameObject* obj : unit.objects)
            for (const auto& c : obj->Components()) {
                if (auto* item = dynamic_cast<ItemImprovement*>(c.get()); item && item->IsIStorageItem())
                    if (IScriptableObjectData* data = item->GetSOData())
                        require(*obj, data->GetCraftItem(), "once built it is stored as one unit of");
                // Each pointer on the way to the amount may be null, and a count of 0 asks for
                // nothing, so only a positive amount is a requirement.
                if (auto* producer = dynamic_cast<AbstractResourceProducer*>(c.get());
                    producer && producer->SOData)
                    for (const ProduceResource& line : producer->SOData->itemsList)
                        if (line.needResource && line.needResource->collectablesItemCount &&
                            line.needResource->collectablesItemCount->count > 0)
                            require(*obj, line.needResource->collectablesItemCount->resourceType,
                                    "it gives nothing until a storage holds");
                if (auto* store = dynamic_cast<ContainerStorage*>(c.get());
                    store && !obj->GetComponent<ILootContainer>())
                    AddAt(unit, *obj,
                          "its ContainerStorage has no loot container on the same object, whose "
                          "contents it keeps");
            }
    }

    // Objects the code finds by name or tag rather than by reference.
    void CheckLookups(const Unit& unit) {
        bool camera = false, spawn = false, train = false;
        for (const GameObject* obj : unit.objects) {
            // The tag and the Camera must be on the same object; a tagged object without a Camera
            // does not count.
            camera |= obj->CompareTag("MainCamera") && obj->GetComponent<Camera>();
            spawn |= obj->name() == "PersSpawnPoint";
            train |= obj->CompareTag("TruckTrain");
            if (obj->GetComponent<AbstractTransport>()) {
                const GameObject* body = obj->childCount() > 0 ? obj->GetChild(0) : nullptr;
                if (!body || !body->FindChild("ResourceProducerPoint"))
                    AddAt(unit, *obj,
                          "the transport's first child has no child \"ResourceProducerPoint\", where its "
                          "expedition's loot is placed");
            }
        }
        if (!camera)
            Add(unit.file, "/objects",
                "no object tagged \"MainCamera\" has a Camera: the level would not be seen");
        if (!spawn)
            Add(unit.file, "/objects",
                "no object is named \"PersSpawnPoint\", where new survivors (bedroom, bonuses) appear");
        if (!train)
            Add(unit.file, "/objects",
                "no object is tagged \"TruckTrain\": a tap could not open the train's panel");
    }
};

} // namespace

std::vector<std::string> ValidateContent(const fs::path& contentDir) {
    std::error_code ec;
    // Checked up front: each listing below a missing folder comes back empty, so a mistyped path
    // could pass for content with no problems. The line keeps the usual shape, with an empty
    // pointer.
    if (!fs::is_directory(contentDir, ec))
        return {contentDir.string() + ": : no such content folder"};
    return Validator(contentDir).Run();
}

int RunValidate(const fs::path& contentDir, std::ostream& out, std::ostream& err) {
    // Comes before the Validator loads anything. ValidateContent does not register the types
    // itself, so a caller that uses it directly has to see to that first.
    RegisterEverything();
    const std::vector<std::string> problems = ValidateContent(contentDir);
    // Problems go to `err` and the one-line summary to `out`, so a script can keep the two apart;
    // the result is 0 only when the list is empty.
    for (const std::string& p : problems)
        err << p << "\n";
    if (problems.empty()) {
        out << "validate: " << contentDir.string() << ": no problems\n";
        return 0;
    }
    out << "validate: " << contentDir.string() << ": " << problems.size() << " problem(s)\n";
    return kExitContentErrors;
}

} // namespace rh
