#pragma once
#include "app/runner/Runner.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rh {

// What `railhaven-headless --report DIR [--scene NAME] [--seeds N] [--minutes M]` is asked for.
struct ReportOptions {
    std::filesystem::path outDir;
    std::string scene = "Scene_0";
    int seeds = 1;
    // Simulated minutes a run may take before it is given up as not won.
    double minutes = 180;
};

// One level played by the autoplay bot from a fresh camp, sampled every few simulated seconds.
struct LevelRun {
    std::uint64_t seed = 0;
    std::optional<double> wonAfter; // simulated seconds to the level-complete panel
    double played = 0;
    struct Sample {
        double t = 0;
        std::map<std::string, double> stock; // every kind a built storage keeps, summed over storages
        int busy = 0, idle = 0;
    };
    std::vector<Sample> samples;
    struct Craft {
        std::string item;
        int toLevel = 0;
        double start = 0, end = 0;
        bool done = false;
    };
    std::vector<Craft> crafts;
};

// Plays `scene` with seed `seed` (options as the runner's, the data folder a fresh temporary one);
// none when the level cannot be started (the problems are on `err`).
std::optional<LevelRun> PlayLevelForReport(const RunOptions& base, const ReportOptions& report,
                                           std::uint64_t seed, std::ostream& err);
// The report page: plots of the first run, the spread of the winning time over all of them.
std::string RenderReport(const ReportOptions& report, const std::vector<LevelRun>& runs);
// Plays the runs, writes DIR/index.html and prints a summary; 0 once written (a run not won is shown as
// such), kExitContentErrors when the level cannot start, 73 when the page cannot be written.
int RunReport(const RunOptions& base, const ReportOptions& report, std::ostream& out, std::ostream& err);

} // namespace rh
