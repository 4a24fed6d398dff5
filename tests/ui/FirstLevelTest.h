#pragma once
// The runner in this process on the shipped first level, with a fresh data folder per test: the level's
// UI as the player meets it, driven by the runner's commands.
#include "../TestTempDir.h"
#include "../core/CampChecks.h"
#include "app/runner/Runner.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceLocator.h"
#include "tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace rh::test {

class FirstLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunOptions o;
        o.contentDir = RH_DEFAULT_CONTENT_DIR;
        o.dataDir = data;
        Configure(o);
        runner = std::make_unique<Runner>(o);
        std::ostringstream startErr;
        ASSERT_TRUE(runner->Start(startErr)) << startErr.str();
        // A fresh camp starts the lesson, whose tips cover the hub; tests of other things begin after it.
        if (!KeepsTheLesson() && SharedService<Tutorial>()) {
            std::ostringstream lessonOut, lessonErr;
            ASSERT_TRUE(runner->Execute("tutorial end", lessonOut, lessonErr)) << lessonErr.str();
        }
    }
    void TearDown() override {
        FailOnInvariantBreaks(runner ? &runner->engine() : nullptr, expectInvariantBreaks_);
        runner.reset();
    }
    // True for tests of the lesson itself.
    virtual bool KeepsTheLesson() const { return false; }
    // Another scene or content folder for the runner.
    virtual void Configure(RunOptions&) {}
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

    TestTempDir temp_{"level"};
    // The player's folder: made by the runner, as a first launch makes it.
    const std::filesystem::path data = temp_ / "data";
    std::unique_ptr<Runner> runner;
    // Set by tests that put the camp in a broken state on purpose.
    bool expectInvariantBreaks_ = false;
    std::ostringstream out, err;
};

} // namespace rh::test
