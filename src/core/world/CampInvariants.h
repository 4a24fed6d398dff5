#pragma once
#include "core/Enums.h"
#include "core/ResourceLedger.h"
#include "platform/base/Ref.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rh {

class AbstractStorage;
class Main;

// One rule the camp broke: which rule, on what, with the values that broke it.
struct InvariantBreak {
    std::string rule;   // stock, capacity, conservation, busy, waiting
    std::string object; // the scene object, or the resource for conservation
    std::string detail;
    double time = 0;  // scene time it was first seen
    long repeats = 0; // later checks that found it still broken
};

// The rules the camp keeps between any two ticks:
// - stock: no amount held, delivered, carried, booked or handed out is below zero or not finite;
// - capacity: a storage holds more of a type than its capacity only while it is being upgraded, or while
//   what it held beyond it when the camp started (carried loads delivered at start-up) or when an upgrade
//   ended is not yet used up; a stock above the capacity never grows outside an upgrade;
// - conservation: what the holdings (stocks, deliveries, backpacks) gained since the camp started equals
//   what sources handed out, storages lent and finished crafts stored, less what was spent;
// - busy: no survivor is busy for longer than kStallBound with no work it can reach (a source for its
//   portion, a load to unload, an assembly, a move, colleagues who are still fetching), nor walks for
//   that long without coming nearer to where it goes;
// - waiting: no craft job stands for longer than kStallBound while what it waits for can be reached (a
//   source some free survivor or the job's own survivor finds, or the stock its storage already holds)
//   and nobody is fetching for it.
// A camp is checked from the first check after its scene started and its save was loaded; a new scene
// starts the camp over. Breaks are logged once, with their values, and kept for the checker's life.
class CampInvariants {
public:
    static constexpr double kStallBound = 60;
    // The work rules are timed against kStallBound: sampling them once a simulated second is as good as
    // every tick and keeps the checks cheap.
    static constexpr double kWorkSampling = 1;
    static constexpr std::size_t kKeptBreaks = 100;

    // Checks the scene's camp once; returns how many rules were broken now. `everyRule` false leaves out
    // the work rules until their next sampling is due.
    int Check(Engine& engine, bool everyRule = true);
    // Forgets the camp (not the breaks found): the next check starts over from what it then finds.
    void Reset();

    long checks() const { return checks_; }
    long breakCount() const { return breakCount_; }
    const std::vector<InvariantBreak>& breaks() const { return breaks_; }
    // The verdict: ok, checks, breaks and the camp's resource balance.
    void Write(nlohmann::json& out) const;

private:
    struct Balance {
        double heldAtStart = 0;
        double held = 0;
        ResourceLedger::Totals atStart;
        ResourceLedger::Totals now;
    };

    bool Ready(Main& m) const;
    void StartSession(Main& m, double now);
    void Report(const std::string& rule, const std::string& object, const std::string& detail, double now);
    void CheckStocks(Main& m, double now);
    void CheckCapacities(Main& m, double now);
    void CheckConservation(Main& m, double now);
    void CheckWork(Main& m, double now);
    std::map<ResourceType, double> Holdings(Main& m) const;

    Ref<Main> session_;
    long checks_ = 0;
    long breakCount_ = 0;
    int foundNow_ = 0;
    std::vector<InvariantBreak> breaks_;
    struct Walk {
        float nearest = 0;      // the least distance left that the walk has come to
        double since = 0;       // when it came there
        std::uint64_t walk = 0; // which of the survivor's walks it is
    };
    // A walk that comes no more than this nearer is not getting anywhere.
    static constexpr float kWalkProgress = 0.5f;

    std::map<std::string, double> stalledSince_; // survivor or job -> first seen without reachable work
    std::map<std::string, Walk> walks_;          // walking survivor -> how far it has got
    double nextWorkCheck_ = 0;
    // (storage, type) -> most it may hold outside an upgrade
    std::map<std::pair<const AbstractStorage*, ResourceType>, float> capacityAllowance_;
    std::map<ResourceType, Balance> balance_;
};

// Runs the camp's checks after every fixed step when `everyTick` is on: by default in debug and sanitizer
// builds; release builds check only when asked (the runner's check command), so they pay nothing.
class CampInvariantsSystem : public EngineSystem {
public:
#ifdef NDEBUG
    static constexpr bool kEveryTickByDefault = false;
#else
    static constexpr bool kEveryTickByDefault = true;
#endif
    bool everyTick = kEveryTickByDefault;
    long fixedSteps = 0;
    CampInvariants invariants;

    void FixedStep(Engine& engine) override;
    void SceneCleared(Engine&) override {
        invariants.Reset();
    }
};

// Adds the checks to an engine that plays the game.
CampInvariantsSystem& AddCampInvariants(Engine& engine);

} // namespace rh
