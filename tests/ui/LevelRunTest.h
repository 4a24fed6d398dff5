#pragma once
// The shipped first level a second after it started, with the lesson ended: what the tests of the
// expeditions, the supply drops and the bonuses play on.
#include "FirstLevelTest.h"

#include <functional>
#include <string>

namespace rh::test {

class LevelRunTest : public FirstLevelTest {
protected:
    void SetUp() override {
        FirstLevelTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Run("advance 1")) << err.str();
    }
    // Advances in steps of `step` seconds until `done`, at most `limit` seconds; false when it never held.
    bool AdvanceUntil(const std::function<bool()>& done, double limit, double step = 0.5) {
        for (double t = 0; t < limit; t += step) {
            if (done())
                return true;
            EXPECT_TRUE(Run("advance " + std::to_string(step))) << err.str();
        }
        return done();
    }
};

} // namespace rh::test
