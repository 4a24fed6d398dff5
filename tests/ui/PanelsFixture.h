/*
 * Assembles a small scene as JSON text around the world objects a test passes in, and loads it
 * into an engine. SetUp comes first: it puts templates, assets and text tables in the content
 * folder, then makes the engine and gives it the localisation. The test then calls LoadPanels,
 * whose world text can be put together from Crate and Gate, and which advances time so that the
 * navigation mesh exists. After that the accessors look the open container panel up again through
 * the handler on each call, so with no panel they give null or a placeholder text instead of an
 * old pointer.
 */
#pragma once
// A small camp for the loot and resource panels: the services with the hub's folders under a canvas, the
// shipped panel templates, a crowbar at level 1, a storage, survivors that only record their work, a
// ground with a navigation mesh, and `world` objects under "World". Blocks stand on layer 7, which the
// mesh leaves out, so a way runs straight through them as through a closed gate.
#include "../sources/SourcesFixture.h"

#include "navigation/IRemovablePathBlock.h"
#include "platform/services/ServiceLocator.h"
#include "sources/ClickablesContainersHandler.h"
#include "ui/BigLootContainerUI.h"

#include <string>

namespace rh::test {

// A gate: a removable block of the destroyable kind.
class TestPathBlock : public Component, public IRemovablePathBlock {
public:
    // This is the block type that LoadPanels gives an entry in pathBlockIcons, icon_gate. Another
    // type returned here would have no icon in that list.
    PathBlockType GetPathBlockType() const override { return PathBlockType::destroyablePathBlock; }
};

class PanelsFixture : public SourcesFixture {
protected:
    void SetUp() override {
        SourcesFixture::SetUp();
        // SetUp runs for each test but the type registry is one for the process, so the flag lets
        // the registration happen once. The registered name must stay equal to the "type" that
        // Gate writes.
        static bool registered = false;
        if (!registered) {
            registered = true;
            TypeRegistry::Instance().RegisterComponent<TestPathBlock>("TestPathBlock");
        }
        // SharedObjects in LoadPanels names ui/LootPanel and ui/ResourcePanel as its panel
        // prefabs, so the templates must be in the content folder before a scene is loaded.
        CopyShippedFolder("templates/ui");
        WriteContent("assets/Crowbar.json", R"({"type": "RequiredResourcesSO", "craftItem": "crowbar",
            "additionalParamsList": [{"paramName": "Name", "value": "crowbar"}]})");
        // A crate that opens with the crowbar at level 2, and one that opens by hand.
        WriteContent("assets/Locked.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4, "produceTime": 1,
             "needResource": {"needResourceLevel": 2,
                              "collectablesItemCount": {"resourceType": "crowbar", "count": 0}}}],
            "additionalParamsList": [{"paramName": "Name", "value": "lockedCrate"},
                                     {"paramName": "OpenTime", "value": "1"}]})");
        // With no needResource entry the crowbar's level has no bearing on this crate.
        // HackCollectorsCount is 2, which the three survivors of LoadPanels can fill with one to
        // spare.
        WriteContent("assets/Crate.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4, "produceTime": 1}],
            "additionalParamsList": [{"paramName": "Name", "value": "crate"},
                                     {"paramName": "HackCollectorsCount", "value": "2"},
                                     {"paramName": "OpenTime", "value": "1"}]})");
        // One golden unit of building material is worth 5 of it.
        WriteContent("assets/GoldenPile.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "buildingMaterial", "produceCount": 5, "maxProduceCount": 5}]})");
        // The name ties two places together: lootPrefabsList in LoadPanels maps
        // goldenBuildingMaterial to this template, and its SOData names the asset written above.
        WriteContent("templates/GoldenPile.json",
                     R"({"components": [{"type": "SimpleResourceProducer", "SOData": "GoldenPile"}]})");
        // The name keys are the assets' Name values with "Name" appended: lockedCrate gives
        // lockedCrateName. Both tables hold the same six keys, so a key added to one belongs in
        // the other too.
        WriteContent("localisation/en.json", R"({"Open": "Open", "Need": "Need", "Level": "Level",
            "crowbarName": "Crowbar", "crateName": "Crate", "lockedCrateName": "Locked crate"})");
        WriteContent("localisation/ru.json", R"({"Open": "Открыть", "Need": "Нужно", "Level": "Уровень",
            "crowbarName": "Лом", "crateName": "Ящик", "lockedCrateName": "Запертый ящик"})");
        // The tables go to the engine's own services: made first, the scene loaded into it later.
        MakeEngine();
        // Comparing the whole list with an empty one, instead of checking its size, makes a
        // failure print the problems themselves. The pointer is checked first because it is moved
        // into the services below.
        std::vector<std::string> problems;
        auto tables = TableLocalisation::Open(content_ / "localisation", "en", &problems);
        ASSERT_TRUE(tables);
        ASSERT_EQ(problems, std::vector<std::string>{});
        rh::Services().SetLocalisation(std::move(tables));
    }

    // A container of `type` with `asset` at `z` on the way from the lobby, its open point in front.
    static std::string Crate(const std::string& name, const std::string& type, const std::string& asset,
                             float z) {
        // The open point is named by its full path, so the crate has to be a direct child of
        // "World" and its name unique there. The point is a child one unit nearer the lobby: a
        // crate at z 5 is opened from z 4, while LobbyPoint is at z -8.
        return R"({"name": ")" + name + R"(", "layer": 7, "position": [0, 0, )" + std::to_string(z) +
               R"(], "components": [{"type": ")" + type + R"(", "SOData": ")" + asset +
               R"(", "isNeedTap": true,
               "openPoint": "World/)" +
               name + R"(/OpenPoint"}, {"type": "Outline"},
               {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]}],
               "children": [{"name": "OpenPoint", "position": [0, 0, -1]}]})";
    }
    // A wall across the way at `z` whose block marker sits on a child of its collider.
    static std::string Gate(float z) {
        // The wall reaches from x -20 to 20 and from the ground up to 3, so a straight way from
        // the lobby meets it. With the marker on a child, code that starts from the collider that
        // was hit has to look below it to find the block.
        return R"({"name": "Gate", "layer": 7, "position": [0, 0, )" + std::to_string(z) +
               R"(], "components": [{"type": "BoxCollider", "size": [40, 3, 0.5], "center": [0, 1.5, 0]}],
               "children": [{"name": "Marker", "components": [{"type": "TestPathBlock"}]}]})";
    }

    // `craft` and `canvas` are more objects (each starting with a comma) under "Craft" and "Canvas".
    void LoadPanels(const std::string& world, bool footsteps = true, int crowbarLevel = 1,
                    const std::string& craft = "", const std::string& canvas = "") {
        // The pieces are joined as raw text, so commas matter: each service ends with one, while
        // the survivors, the footstep path, `craft` and `canvas` start with one. `world` is a
        // plain list without a comma at either end, and may be empty.
        std::string services;
        for (const char* s : {"ResourceManager", "Tutorial", "ExpeditionTransportManager", "AdsHandler",
                              "Logger", "ExpeditionHandler", "SoundMusic", "GoldenDropHandler",
                              "AnalyticsEventReporter", "GameEventsManager", "ClickablesContainersHandler"})
            services += std::string(R"({"name": ")") + s + R"(", "components": [{"type": ")" + s + R"("}]},)";
        std::string survivors;
        for (int i = 0; i < 3; ++i)
            survivors += R"(,{"name": "Survivor )" + std::to_string(i) +
                         R"(", "components": [{"type": "TestCollector", "isEnable": true}]})";
        // Without footsteps the object is left out altogether, so tests can cover a scene that has
        // no such component. Its references are paths: "Behind" is its own child line and
        // "NavMesh" the surface at the end of the scene.
        const std::string path = footsteps
                                     ? R"(,{"name": "FootStepPath", "components": [{"type": "LineRenderer"},
                {"type": "FootStepPath", "lineRenderer1": "FootStepPath/Behind", "navMeshSurface": "NavMesh"}],
                "children": [{"name": "Behind", "components": [{"type": "LineRenderer"}]}]})"
                                     : "";
        // The layer mask -129 has every bit set except bit 7 (-129 is ~128, and 128 is 1 << 7),
        // which is how crates and gates stay out of the mesh. The ground box is 1 high and centred
        // at -0.5, so its top is at y 0, where the crates and walls stand. The store lists parts,
        // dynamite and trainWheel but no building material, so a test that needs a place for that
        // has to add it through `craft`.
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft", "savingManager": "Saver",
                "lobbyPoint": "LobbyPoint", "mainCamera": "Cam"}]},
            {"name": "Cam", "tag": "MainCamera", "position": [5, 20, 5], "rotation": [90, 0, 0],
                "components": [{"type": "Camera"}]},
            {"name": "CameraPlane", "layer": 10, "position": [0, 20, 0],
                "components": [{"type": "BoxCollider", "size": [100, 0.1, 100]}]},
            {"name": "Saver", "components": [{"type": "SavingManager"}]},
            {"name": "SharedObjects", "components": [{"type": "SharedObjects", "uiPanelPrefab": "ui/LootPanel",
                "resourcePanelPrefab": "ui/ResourcePanel",
                "lootPrefabsList": [{"resourceType": "parts", "gameObject": "loot/PartsLoot"},
                                    {"resourceType": "goldenBuildingMaterial", "gameObject": "GoldenPile"}],
                "craftItemIcons": [{"resourceType": "crowbar", "sprite": "icon_crowbar"},
                                   {"resourceType": "parts", "sprite": "icon_parts"}],
                "pathBlockIcons": [{"blockType": "destroyablePathBlock", "sprite": "icon_gate"}]}]},
            {"name": "UI", "components": [{"type": "UI", "tipsFolder": "Canvas/Tips",
                "gamePanelsFolder": "Canvas/GamePanels"}]},
            )" +
             services +
             R"(
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                {"name": "GamePanels", "components": [{"type": "RectTransform"}]},
                {"name": "Tips", "components": [{"type": "RectTransform"}]})" +
             canvas + R"(]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"name": "LobbyPoint", "position": [0, 0, -8]},
            {"name": "Craft", "children": [
                {"name": "Skills", "components": [{"type": "HumanCraft", "SOData": "Skills", "level": 1}]},
                {"name": "Store", "components": [{"type": "SimpleStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["parts", "dynamite", "trainWheel"]}]},
                {"name": "Crowbar", "components": [{"type": "SimpleCraftItem", "SOData": "Crowbar", "level": )" +
             std::to_string(crowbarLevel) + R"(}]})" + craft + R"(]}
            )" +
             survivors +
             R"(,
            {"name": "World", "children": [)" +
             world + R"(]},
            {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "layerMask": -129,
                "useGeometry": "PhysicsColliders", "size": [60, 10, 60]}]})" +
             path + "]}");
        engine_->Advance(0.5); // the first bake
        // The manager is a component of the scene just loaded, so the pointer is taken anew after
        // each load.
        manager_ = SharedService<ResourceManager>();
    }

    // Dereferenced without a check, so LoadPanels must have run before this or any of the panel
    // helpers below.
    ClickablesContainersHandler& Handler() { return *SharedService<ClickablesContainersHandler>(); }
    BigLootContainerUI* Panel() {
        GameObject* panel = Handler().lootContainerPanel.Get();
        return panel ? panel->GetComponent<BigLootContainerUI>() : nullptr;
    }
    // `path` is relative to the panel's root, not to the scene. A missing panel, object or
    // component each gives null, so a test should check the result before using it.
    template <class T> T* InPanel(const std::string& path) {
        GameObject* root = Handler().lootContainerPanel.Get();
        GameObject* o = root ? root->FindByPath(path) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
    GameObject* PanelObject(const std::string& path) {
        GameObject* root = Handler().lootContainerPanel.Get();
        return root ? root->FindByPath(path) : nullptr;
    }
    std::string PanelText(const std::string& path) {
        const Text* t = InPanel<Text>(path);
        return t ? t->text : "<none>";
    }
};

} // namespace rh::test
