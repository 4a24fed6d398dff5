#pragma once
// The runner in this process on the shipped first level, with a fresh data folder: the hub, its craft
// list and the floating panels as the player meets them.
#include "app/runner/Runner.h"
#include "core/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/Localization.h"
#include "ui/UI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace rh::test {

inline constexpr const char* kCraftList = "Canvas/CraftPanel/Window/ScrollView/Content/";

class HubScene : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("rh-hub-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        RunOptions o;
        o.contentDir = RH_DEFAULT_CONTENT_DIR;
        o.dataDir = data;
        runner = std::make_unique<Runner>(o);
        std::ostringstream startErr;
        ASSERT_TRUE(runner->Start(startErr)) << startErr.str();
        // The food store is built, so that food and parts can be stocked.
        Item("Craft/Storages/FoodStorage")->level = 1;
    }
    void TearDown() override {
        runner.reset();
        Localization::SetLanguage(Localization::kDefaultLanguage);
        Services().SetLocalisation(nullptr);
        Input::Main().Reset();
        std::filesystem::remove_all(data);
    }
    bool Run(const std::string& line) {
        out.str("");
        err.str("");
        return runner->Execute(line, out, err);
    }
    std::string DumpUi() {
        EXPECT_TRUE(Run("dump ui")) << err.str();
        return out.str();
    }
    GameObject* Obj(const std::string& path) { return runner->engine().scene().FindByPath(path); }
    template <class T> T* Comp(const std::string& path) {
        GameObject* o = Obj(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    ItemImprovement* Item(const std::string& path) { return Comp<ItemImprovement>(path); }
    UI& hub() { return *UI::shared.Get(); }
    Main& main() { return *Main::shared.Get(); }
    void Stock(ResourceType type, float count) {
        AbstractStorage* s = main().GetStorageWithThisResource(type);
        ASSERT_NE(s, nullptr) << EnumName(type);
        s->ReceiveResource(type, count, false);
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

    std::filesystem::path data;
    std::unique_ptr<Runner> runner;
    std::ostringstream out, err;
};

} // namespace rh::test
