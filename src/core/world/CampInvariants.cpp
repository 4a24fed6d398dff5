/*
 * Checks a running camp against a set of rules: amounts are finite and not negative, storages stay
 * within what they may hold, stocks change only as the ledger books them, and nobody stands idle
 * while work is in reach. Check drives it: it waits until the camp and its save are ready, takes a
 * baseline when Main changes, then runs the rules, the work rule at a slower pace. Each rule hands
 * its findings to Report, which merges repeats. Baselines, allowances and stall clocks persist
 * between calls and are reset together.
 */
#include "core/world/CampInvariants.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "persistence/SavingManager.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflect/Enum.h"
#include "platform/text/Numbers.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace rh {

namespace {

// Slack for float rounding: a stock of -0.0005 passes, one of -0.002 is reported.
constexpr double kAmountTolerance = 1e-3;

std::string Amount(double v) {
    return FormatGeneral(v);
}

std::string NameOf(const Component& c) {
    return c.gameObject().name();
}

// What a stall is remembered by: names repeat (every survivor a bedroom brings is "Survivor(Clone)"), and
// two survivors sharing one record would pass each other's nearest distance on as their own.
std::string StallKey(std::string_view kind, const Component& c) {
    return std::string(kind) + NameOf(c) + "#" + std::to_string(c.gameObject().GetInstanceID());
}

bool Finite(float v) {
    return std::isfinite(v);
}

// Every craft item and storage of the camp, once each.
std::vector<ItemImprovement*> Items(Main& m) {
    std::vector<ItemImprovement*> out;
    auto add = [&](ItemImprovement* item) {
        // A storage may stand in both lists; without this test Holdings would add its stock twice
        // and the conservation rule would fail.
        if (item && std::find(out.begin(), out.end(), item) == out.end())
            out.push_back(item);
    };
    for (auto& s : m.storageList)
        add(s.Get());
    for (auto& i : m.craftObjectsList)
        add(i.Get());
    return out;
}

std::vector<AbstractResourceCollector*> People(Main& m) {
    std::vector<AbstractResourceCollector*> out;
    for (auto& r : m.resourceCollectorsList)
        if (AbstractResourceCollector* c = r.Get())
            out.push_back(c);
    return out;
}

bool Upgrading(const ItemImprovement& item) {
    return item.isInImproveProgress || item.craftTimer.isTimerActive();
}

CollectorActionType Assignment(const AbstractResourceCollector& c) {
    // What the manager assigned, which can differ from the survivor's own collectorActionType; a
    // survivor without parameters counts as none.
    return c.managerParams ? c.managerParams->collectorActionType : CollectorActionType::none;
}

// Work a fetching survivor can go on with by itself: a load to bring, a walk under way, a source that
// still gives what it came for, or one it can choose.
bool CanFetch(AbstractResourceCollector& c) {
    if (c.backpackCollectedCount > 0 || c.collectorActionType == CollectorActionType::unload ||
        c.IsOnTheWay())
        return true;
    // With nothing carried and no portion asked for, there is no type to look for, so the survivor
    // cannot fetch.
    if (!c.requiredItemCount)
        return false;
    const ResourceType type = c.requiredItemCount->resourceType;
    // The current source is tried before a search; it must be enabled and still able to give this
    // very type.
    if (AbstractResourceProducer* p = c.resourceProducer.Get(); p && p->isEnable && p->CanProduce(type))
        return true;
    // A survivor without a collect task is fetching on its own account, and ChooseSource is told
    // so because it picks a source for that case by a separate flag.
    const bool idleFetch = !c.managerParams || !c.managerParams->collectResourceTask;
    return c.ChooseSource(type, c.craftItemPoint.Get(), idleFetch) != nullptr;
}

// Tells whether a busy survivor has a way forward under its assignment. CheckWork asks this only
// for survivors that are not walking under a nav agent; a no starts the stall clock, it is not yet
// a break.
bool HasReachableWork(AbstractResourceCollector& c) {
    if (!c.managerParams)
        return false;
    const auto& task = c.managerParams->collectResourceTask;
    ItemImprovement* item = c.managerParams->itemImprovement.Get();
    switch (c.managerParams->collectorActionType) {
    case CollectorActionType::move:
    case CollectorActionType::moveFinished:
        // The job's owner releases its survivors; it can as long as the target is there.
        return task && task->target.Get();
    case CollectorActionType::craft:
        // A crafter is at work while the item's timer runs or while it is still walking there;
        // standing at an item whose timer is off counts as stalled.
        return item && (item->craftTimer.isTimerActive() || c.IsOnTheWay());
    case CollectorActionType::collect:
        return CanFetch(c);
    // One who has finished collecting waits for the others, so it is fine as long as the craft
    // timer runs or a colleague assigned to collect can still fetch. If no colleague can, the
    // whole crew is stuck and each of them shows up as stalled.
    case CollectorActionType::collectFinished:
        if (item && item->craftTimer.isTimerActive())
            return true;
        if (!task)
            return false;
        for (AbstractResourceCollector* colleague : task->GetCollectorsList())
            if (colleague != &c && Assignment(*colleague) == CollectorActionType::collect &&
                CanFetch(*colleague))
                return true;
        return false;
    default:
        return false;
    }
}

} // namespace

// Checking earlier would take the baseline from a half-loaded camp, and the loads that arrive
// afterwards would look like resources from nowhere. A camp without a save manager has nothing to
// wait for.
bool CampInvariants::Ready(Main& m) const {
    if (!m.IsInitialized() || !m.IsStarted())
        return false;
    // The carried loads come back and the sources register only once the save is in.
    SavingManager* saving = m.savingManager.Get();
    return !saving || (saving->isSavingDataLoadComplete && saving->IsStarted());
}

// Clears what belongs to one session. The breaks found and the check count are kept, so the
// written result still covers earlier sessions. With nextWorkCheck_ at 0, the work rule runs on
// the first check that follows.
void CampInvariants::Reset() {
    session_ = {};
    stalledSince_.clear();
    walks_.clear();
    capacityAllowance_.clear();
    nextWorkCheck_ = 0;
    balance_.clear();
}

void CampInvariants::StartSession(Main& m, double now) {
    Reset();
    session_ = m.RefAs<Main>();
    // Stocks and ledger totals are recorded at the same moment, since later checks compare the
    // change in one with the change in the other. The ledger need not be at zero here.
    for (const auto& [type, held] : Holdings(m))
        balance_[type].heldAtStart = held;
    for (const auto& [type, totals] : m.resourceLedger.All())
        balance_[type].atStart = totals;
    // What storages hold beyond their capacity now (loads delivered at start-up) may stay until used.
    for (auto& ref : m.storageList)
        if (AbstractStorage* s = ref.Get(); s && s->level > 0)
            for (ResourceType type : s->resourceTypeList)
                capacityAllowance_[{s, type}] =
                    std::max(m.GetStorageCapacity(*s), s->GetAlreadyCollectedResource(type));
    (void)now;
}

// Sums each type over the items' stocks and the survivors' backpacks. Because both are counted, a
// load put down from a backpack into an item leaves the sum unchanged. The sums are double, so
// that adding many floats loses little.
std::map<ResourceType, double> CampInvariants::Holdings(Main& m) const {
    std::map<ResourceType, double> held;
    for (ItemImprovement* item : Items(m))
        for (const auto& e : item->GetCollectedList())
            if (e)
                held[e->resourceType] += e->count;
    for (AbstractResourceCollector* c : People(m))
        if (c->backpackCollectedCount != 0)
            held[c->backpackCollectedResource] += c->backpackCollectedCount;
    return held;
}

void CampInvariants::Report(const std::string& rule, const std::string& object, const std::string& detail,
                            double now) {
    // Repeats count too: Check returns how many findings this pass had, not how many were new.
    ++foundNow_;
    // Rule and object identify a break; the detail does not, because its amounts change from check
    // to check. The first detail and time are kept and later findings only raise the repeat count,
    // which also keeps the log short.
    for (auto& b : breaks_)
        if (b.rule == rule && b.object == object) {
            ++b.repeats;
            return;
        }
    ++breakCount_;
    Log::Error("invariant broken: " + rule + ": " + object + ": " + detail + " (t=" + Amount(now) + " s)");
    if (breaks_.size() < kKeptBreaks)
        breaks_.push_back({rule, object, detail, now, 0});
}

// Returns the number of findings of this pass, and 0 as well when the camp is not ready, so 0
// alone does not prove that the rules were checked.
int CampInvariants::Check(Engine& engine, bool everyRule) {
    Main* m = SharedService<Main>();
    if (!m || !Ready(*m))
        return 0;
    const double now = engine.time().time;
    // A new Main means a new scene: old baselines and storage pointers no longer apply. This must
    // come before the rules, which read them.
    if (session_.Get() != m)
        StartSession(*m, now);
    ++checks_;
    foundNow_ = 0;
    CheckStocks(*m, now);
    CheckCapacities(*m, now);
    CheckConservation(*m, now);
    // The work rule searches for sources for many survivors and jobs, so it is sampled every
    // kWorkSampling seconds of engine time; everyRule forces it now and moves the next sample on
    // from here.
    if (everyRule || now >= nextWorkCheck_) {
        nextWorkCheck_ = now + kWorkSampling;
        CheckWork(*m, now);
    }
    return foundNow_;
}

void CampInvariants::CheckStocks(Main& m, double now) {
    // The finite test is needed on its own, since NaN compares false with everything and would
    // pass the test for negative amounts.
    auto bad = [](float v) { return !Finite(v) || v < -kAmountTolerance; };
    for (ItemImprovement* item : Items(m)) {
        for (const auto& e : item->GetCollectedList())
            if (e && bad(e->count))
                Report("stock", NameOf(*item),
                       std::string(EnumName(e->resourceType)) + " held " + Amount(e->count), now);
        for (const auto& [type, count] : item->inProcessCollectingResourcePair)
            if (bad(count))
                Report("stock", NameOf(*item), std::string(EnumName(type)) + " on the way " + Amount(count),
                       now);
    }
    for (AbstractResourceCollector* c : People(m)) {
        if (bad(c->backpackCollectedCount))
            Report("stock", NameOf(*c),
                   "carries " + Amount(c->backpackCollectedCount) + " " +
                       EnumName(c->backpackCollectedResource),
                   now);
        // Portions are only tested for being finite; a negative one is not reported here.
        for (const auto& p : c->requiredList)
            if (!Finite(p.count))
                Report("stock", NameOf(*c),
                       std::string("portion of ") + EnumName(p.resourceType) + " " + Amount(p.count), now);
    }
    for (AbstractResourceProducer* p : AbstractResourceProducer::Live())
        for (const auto& [type, given] : p->resourceGiven)
            if (bad(given))
                Report("stock", NameOf(*p), std::string(EnumName(type)) + " handed out " + Amount(given),
                       now);
}

void CampInvariants::CheckCapacities(Main& m, double now) {
    for (auto& ref : m.storageList) {
        AbstractStorage* s = ref.Get();
        if (!s || s->level <= 0)
            continue;
        const float capacity = m.GetStorageCapacity(*s);
        // The capacity holds for each type on its own: a storage with capacity 100 and two types
        // may hold 100 of both.
        for (ResourceType type : s->resourceTypeList) {
            const float held = s->GetAlreadyCollectedResource(type);
            // A storage or type not seen when the session started, such as one built since, begins
            // with its plain capacity as allowance.
            auto it = capacityAllowance_.try_emplace({s, type}, capacity).first;
            float& allowed = it->second;
            // An upgrade takes deliveries beyond the capacity and leaves what is beyond its price.
            if (Upgrading(*s)) {
                // The allowance follows the stock during an upgrade, so what is left over when it
                // ends is accepted at the next check instead of being reported.
                allowed = std::max(capacity, held);
                continue;
            }
            const float limit = std::max(capacity, allowed);
            if (held > limit + kAmountTolerance)
                Report("capacity", NameOf(*s),
                       std::string(EnumName(type)) + " held " + Amount(held) + " above its capacity " +
                           Amount(capacity) +
                           (limit > capacity ? " and the " + Amount(limit) + " it had" : ""),
                       now);
            // The allowance can shrink but not grow here. With capacity 100 and 130 allowed, a
            // stock of 120 lowers it to 120, and a later 125 is reported. A stock above the limit
            // leaves the allowance at the limit, so the excess goes on being found.
            allowed = std::max(capacity, std::min(limit, held));
        }
    }
}

// Compares what the camp holds with what it should hold: the stock at the start plus the ledger's
// net change since. With 10 at the start and a net change of 5, 15 is expected, and a stock of 17
// is reported.
void CampInvariants::CheckConservation(Main& m, double now) {
    const auto held = Holdings(m);
    // Every type held or booked is balanced, also one that appeared from nowhere.
    for (const auto& [type, amount] : held)
        balance_[type];
    for (const auto& [type, totals] : m.resourceLedger.All())
        balance_[type];
    for (auto& [type, b] : balance_) {
        auto it = held.find(type);
        b.held = it == held.end() ? 0 : it->second;
        b.now = m.resourceLedger.Of(type);
        const double expected = b.heldAtStart + b.now.Net() - b.atStart.Net();
        // Rounding errors grow with the amounts moved, so the slack does too: at a scale of
        // 2,000,000 it is 0.001 + 2, while for small camps it stays near 0.001.
        const double scale = std::abs(b.now.taken) + std::abs(b.now.spent) + std::abs(b.heldAtStart);
        if (std::abs(b.held - expected) > kAmountTolerance + 1e-6 * scale) {
            const ResourceLedger::Totals d{b.now.taken - b.atStart.taken, b.now.lent - b.atStart.lent,
                                           b.now.spent - b.atStart.spent, b.now.made - b.atStart.made};
            Report("conservation", EnumName(type),
                   "held " + Amount(b.held) + " where " + Amount(expected) + " is accounted for (" +
                       Amount(b.heldAtStart) + " at the start, then " + Amount(d.taken) +
                       " taken from sources, " + Amount(d.lent) + " lent by storages, " + Amount(d.made) +
                       " made, " + Amount(d.spent) + " spent)",
                   now);
        }
    }
}

// Looks for survivors and craft jobs that make no progress for longer than kStallBound although
// they are busy or could be served. The clocks are rebuilt on each pass, so anything found working
// again loses its old start time.
void CampInvariants::CheckWork(Main& m, double now) {
    std::map<std::string, double> stalled;
    // Gives how long this key has been stalled without a break, 0 the first time. It carries the
    // start time into the new map; keys not passed here during this pass are dropped.
    auto stall = [&](const std::string& key) {
        auto it = stalledSince_.find(key);
        const double since = it == stalledSince_.end() ? now : it->second;
        stalled[key] = since;
        return now - since;
    };

    const auto people = People(m);
    std::map<std::string, Walk> walks;
    for (AbstractResourceCollector* c : people) {
        if (!c->isEnable || !c->isBusy)
            continue;
        // A walk is work while it gets nearer; one the crowd holds where it is stands still.
        if (NavMeshAgent* agent = c->agent.Get(); agent && c->IsOnTheWay()) {
            const std::string key = StallKey("walk:", *c);
            const float left = agent->remainingDistance();
            const std::uint64_t number = c->WalksStarted();
            // The checks sample the walks: a survivor that sets out again as it arrives may never be seen
            // near the end of one, so each walk is watched on its own.
            auto it = walks_.find(key);
            // Stepping aside comes nearer to the spot beside it, not to where it goes.
            const bool aside = c->IsGivingWay() && it != walks_.end() && it->second.walk == number;
            // The record restarts for a new walk or once the distance falls by more than
            // kWalkProgress below the nearest. Smaller gains leave nearest as it is, so slow steps
            // add up until they count, while trembling on the spot does not reset the clock.
            Walk walk = !aside && (it == walks_.end() || it->second.walk != number ||
                                   left < it->second.nearest - kWalkProgress)
                            ? Walk{left, now, number}
                            : it->second;
            walks[key] = walk;
            if (now - walk.since > kStallBound)
                Report("busy", NameOf(*c),
                       "walking for " + Amount(now - walk.since) + " s as " +
                           EnumName(c->collectorActionType) + " without coming nearer than " +
                           Amount(walk.nearest) + " to where it goes",
                       now);
            // A walker is judged by its walk alone and must not also start the clock for standing
            // still.
            continue;
        }
        if (HasReachableWork(*c))
            continue;
        const double standing = stall(StallKey("survivor:", *c));
        if (standing > kStallBound)
            Report("busy", NameOf(*c),
                   "busy for " + Amount(standing) + " s as " + EnumName(c->collectorActionType) +
                       (c->managerParams ? std::string(" with assignment ") + EnumName(Assignment(*c))
                                         : " with no assignment") +
                       (c->requiredItemCount ? ", portion " + Amount(c->requiredItemCount->count) + " " +
                                                   EnumName(c->requiredItemCount->resourceType)
                                             : "") +
                       ", and nothing it can reach",
                   now);
    }

    // Every craft job the camp knows: those waiting for survivors and those survivors work on.
    std::vector<std::shared_ptr<CollectResourceTask>> jobs;
    // Several survivors can share one task, and it may be in the waiting list as well, so each is
    // taken once. The item test here is what lets the loop below use the item without checking it.
    auto addJob = [&](const std::shared_ptr<CollectResourceTask>& t) {
        if (t && t->itemImprovement.Get() && t->collectorActionType == CollectorActionType::collect &&
            std::find(jobs.begin(), jobs.end(), t) == jobs.end())
            jobs.push_back(t);
    };
    ResourceManager* rm = SharedService<ResourceManager>();
    if (rm)
        for (const auto& t : rm->uncomplectedTasksList)
            addJob(t);
    for (AbstractResourceCollector* c : people)
        if (c->managerParams)
            addJob(c->managerParams->collectResourceTask);

    for (const auto& job : jobs) {
        ItemImprovement* item = job->itemImprovement.Get();
        // A running timer means the craft itself is under way, so the job is not waiting for
        // resources.
        if (item->craftTimer.isTimerActive())
            continue;
        const auto crew = job->GetCollectorsList();
        std::vector<ResourceType> wanted;
        auto want = [&](ResourceType type) {
            if (std::find(wanted.begin(), wanted.end(), type) == wanted.end())
                wanted.push_back(type);
        };
        // What is still missing is made up of the portions nobody has taken yet and those the crew
        // has been sent for.
        for (const auto& p : job->needCollectablesQueue)
            want(p.resourceType);
        bool fetching = false;
        for (AbstractResourceCollector* c : crew) {
            if (Assignment(*c) != CollectorActionType::collect)
                continue;
            if (c->requiredItemCount)
                want(c->requiredItemCount->resourceType);
            fetching |= CanFetch(*c);
        }
        // A job that wants nothing, or has a collector able to go on, is progressing. Skipping it
        // also drops its stall clock.
        if (wanted.empty() || fetching)
            continue;
        // Who could fetch for it: its own survivors and whoever is free.
        std::vector<AbstractResourceCollector*> hands = crew;
        for (AbstractResourceCollector* c : people)
            if (c->isEnable && !c->isBusy)
                hands.push_back(c);
        // Stays empty while no wanted type can be had. The first one that can is enough, and its
        // description goes into the report.
        std::string within;
        for (ResourceType type : wanted) {
            if (!within.empty())
                break;
            const std::optional<float> price = rm ? rm->OwnStockPrice(*job, type) : std::nullopt;
            // Stock that already meets the price leaves nothing to fetch: with 50 held against a
            // price of 40, a job still waiting for that type is stuck. Somebody must be at hand to
            // carry on with it.
            if (price && !hands.empty() && item->GetAlreadyCollectedResource(type) >= *price) {
                within = std::string(EnumName(type)) + " its own stock already covers (" +
                         Amount(item->GetAlreadyCollectedResource(type)) + " against a price of " +
                         Amount(*price) + ")";
                break;
            }
            for (AbstractResourceCollector* c : hands)
                if (AbstractResourceProducer* p = c->ChooseSource(type, item, false)) {
                    within = std::string(EnumName(type)) + " that " + NameOf(*p) + " gives";
                    // Leaves only the search over the hands; the test at the top of the outer loop
                    // then ends the search over types.
                    break;
                }
        }
        // Nobody can get what is missing, so the wait is legitimate and no clock runs. The job
        // gets its full time again once a source turns up.
        if (within.empty())
            continue;
        const double standing = stall(StallKey("job:", *item));
        if (standing > kStallBound)
            Report("waiting", NameOf(*item),
                   "its craft job waited " + Amount(standing) + " s, with " + std::to_string(crew.size()) +
                       " survivors and " + std::to_string(job->needCollectablesQueue.size()) +
                       " portions queued, for " + within,
                   now);
    }
    // The maps are replaced, not merged; otherwise a survivor that worked in between would keep
    // its old start time and be reported at its next short pause.
    stalledSince_ = std::move(stalled);
    walks_ = std::move(walks);
}

// The break figures run over all sessions, while the resource figures cover the current one, as
// differences from its baseline. The list holds at most kKeptBreaks entries, so breakCount can be
// larger than its length.
void CampInvariants::Write(nlohmann::json& out) const {
    out["ok"] = breakCount_ == 0;
    out["checks"] = checks_;
    out["breakCount"] = breakCount_;
    auto& list = out["breaks"] = nlohmann::json::array();
    for (const auto& b : breaks_)
        list.push_back({{"rule", b.rule},
                        {"object", b.object},
                        {"detail", b.detail},
                        {"time", b.time},
                        {"repeats", b.repeats}});
    auto& resources = out["resources"] = nlohmann::json::object();
    for (const auto& [type, b] : balance_) {
        const auto d = [&](double now, double start) { return now - start; };
        resources[std::string(EnumName(type))] = {{"held", b.held},
                                                  {"heldAtStart", b.heldAtStart},
                                                  {"taken", d(b.now.taken, b.atStart.taken)},
                                                  {"lent", d(b.now.lent, b.atStart.lent)},
                                                  {"made", d(b.now.made, b.atStart.made)},
                                                  {"spent", d(b.now.spent, b.atStart.spent)}};
    }
}

void CampInvariantsSystem::FixedStep(Engine& engine) {
    // Counted even when the checks are switched off, so the count shows that the system is being
    // stepped.
    ++fixedSteps;
    if (everyTick)
        invariants.Check(engine, false);
}

CampInvariantsSystem& AddCampInvariants(Engine& engine) {
    // Reuses the system if the engine has one, so repeated calls share one set of baselines and
    // results and the camp is not checked twice per step.
    if (auto* existing = engine.GetSystem<CampInvariantsSystem>())
        return *existing;
    return engine.AddSystem(std::make_unique<CampInvariantsSystem>());
}

} // namespace rh
