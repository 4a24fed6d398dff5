#pragma once
// The shipped first level driven the way a lesson script drives it: `tutorial` says what the step
// wants, `click` presses what it points at.
#include "../ui/FirstLevelTest.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rh::test {

class LessonTest : public FirstLevelTest {
protected:
    nlohmann::json Lesson() {
        EXPECT_TRUE(Run("tutorial")) << err.str();
        return nlohmann::json::parse(out.str());
    }
    std::string Tag() {
        const auto j = Lesson();
        return j.contains("tag") ? j["tag"].get<std::string>() : "(over)";
    }
    bool Shown(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    // Presses what the step points at on the screen, then lets a few frames pass.
    void PressTarget() {
        const auto j = Lesson();
        ASSERT_TRUE(j["pointsAt"].is_string()) << j.dump();
        ASSERT_TRUE(Run("click \"" + j["pointsAt"].get<std::string>() + "\"")) << err.str() << j.dump();
        ASSERT_TRUE(Run("advance 0.3"));
    }
};

} // namespace rh::test
