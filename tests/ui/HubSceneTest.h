#pragma once
// The runner in this process on the shipped first level, with a fresh data folder: the hub, its craft
// list and the floating panels as the player meets them.
#include "FirstLevelTest.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "ui/UI.h"

#include <gtest/gtest.h>

#include <string>

namespace rh::test {

inline constexpr const char* kCraftList = "Canvas/CraftPanel/Window/ScrollView/Content/";

class HubScene : public FirstLevelTest {
protected:
    void SetUp() override {
        FirstLevelTest::SetUp();
        if (HasFatalFailure())
            return;
        // The food store is built, so that food and parts can be stocked.
        Item("Craft/Storages/FoodStorage")->level = 1;
    }
    ItemImprovement* Item(const std::string& path) { return Comp<ItemImprovement>(path); }
    UI& hub() { return *SharedService<UI>(); }
    Main& main() { return *SharedService<Main>(); }
    void Stock(ResourceType type, float count) {
        AbstractStorage* s = main().GetStorageWithThisResource(type);
        ASSERT_NE(s, nullptr) << EnumName(type);
        GiveStock(*s, type, count);
    }
    bool Shown(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    // The text a label of the craft list shows.
    std::string Label(const std::string& path) {
        auto* t = Comp<Text>(path);
        return t ? t->text : "<no label at " + path + ">";
    }
    void OpenCraftList() {
        ASSERT_TRUE(Run("click Canvas/HubBar/CraftButton")) << err.str();
        ASSERT_TRUE(Run("advance 0.05"));
    }
    void CloseCraftList() {
        ASSERT_TRUE(Run("click Canvas/CraftPanel/Window/CloseButton")) << err.str();
        ASSERT_TRUE(Run("advance 0.2")); // the ranking runs 0.1 s after the list closes
    }
};

} // namespace rh::test
