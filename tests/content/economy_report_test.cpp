// The economy report: a level played by the bot from a fresh camp gives the same page for the same seed,
// and the page shows what a level designer balances with.
#include "app/runner/Runner.h"
#include "app/tools/EconomyReport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rh::test {
namespace {

std::string Page(std::uint64_t seed) {
    RegisterEverything();
    RunOptions base;
    base.contentDir = RH_DEFAULT_CONTENT_DIR;
    ReportOptions report;
    report.minutes = 2; // long enough for the first crafts, short enough for the sanitizers
    std::ostringstream err;
    auto run = PlayLevelForReport(base, report, seed, err);
    EXPECT_TRUE(run) << err.str();
    return run ? RenderReport(report, {*run}) : std::string();
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(EconomyReport, SameSeedGivesTheSamePageWithItsPlots) {
    const std::string first = Page(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, Page(7)) << "the same seed plays the same level";
    // Stock, survivors, crafts and the spread over the seeds.
    EXPECT_EQ(Count(first, "<svg"), 4u);
    for (const char* shown : {">buildingMaterial<", ">busy<", ">idle<", ">Workbench<", "Not won within 2"})
        EXPECT_NE(first.find(shown), std::string::npos) << shown;
}

} // namespace
} // namespace rh::test
