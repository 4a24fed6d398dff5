/*
 * Takes an expedition from boarding to unloading. CreateTransportTarget issues a move task, and
 * OnCollectorReachedPickup seats arrivals and starts MoveToExpedition when the expected number is
 * aboard. From there a vehicle's arrival event picks the next step by its target: the wait timer
 * and loot at the expedition point, ParkTransport at the parking point, LetOut at home. The
 * timer's end starts MoveFromExpedition. stateIndex records a vehicle's stage so that
 * SetTransportsStates can resume it, while collectorsList and collectorsCount are shared by the
 * whole party.
 */
#include "expeditions/ExpeditionTransportManager.h"

#include "core/ICampSaver.h"
#include "core/MainRefs.inl"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/ExpeditionHandler.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {

constexpr double kDepartureGap = 1.5;
constexpr double kReturnGap = 2.5;
constexpr double kLetOutDelay = 1.0;
constexpr double kReverseDelay = 0.2;
constexpr double kOutlineDelay = 0.1;

// A start date in year 1 or earlier stands for no expedition waiting; MoveFromExpedition resets
// the record with a default DateTime.
bool IsUnset(const DateTime& d) {
    return d.Year() <= 1;
}

} // namespace

void ExpeditionTransportManager::Awake() {
    transportManagerType = TransportManagerType::expeditionManager;
    AnnounceService(this);
}

void ExpeditionTransportManager::Start() {
    AbstractTransportManager::Start();
    expeditionTimer.OnTimerReached.Remove(this);
    expeditionTimer.OnTimerReached.Add(RefAs<ExpeditionTransportManager>(),
                                       [this] { OnExpeditionTimerRiched(); });
    if (Main* m = Get<Main>())
        garage = RefTo(m->GetCraftItemImprovement(ResourceType::garage));
    if (ItemImprovement* g = garage.Get()) {
        g->OnAssemblingComplete.Add(RefAs<ExpeditionTransportManager>(), [this] { CalculatePickupsCount(); });
        // Remembers the item actually subscribed to, so OnDestroy unhooks that one even if garage
        // is pointed elsewhere later.
        garageHooked_ = garage;
    } else {
        Log::Warning(
            "ExpeditionTransportManager: the level has no garage craft item; it sends no expeditions");
    }
    // The list is non-empty here when SetTransportsStates has run before Start; a plain false
    // would allow a second expedition during a restored one.
    isInProcess = !collectorsList.empty();
    HookVehicles();
    CalculatePickupsCount();
    status = "GO!";
    OnClickSomeBtn(0);
}

// Called from Start and again from SetTransportsStates. Remove before Add keeps one handler per
// vehicle, since a doubled one would run the arrival steps twice.
void ExpeditionTransportManager::HookVehicles() {
    for (AbstractTransport* v : GetTransportList()) {
        v->OnTransportReachedDestination.Remove(this);
        v->OnTransportReachedDestination.Add(
            RefAs<ExpeditionTransportManager>(),
            [this](AbstractTransport* t) { OnTransportReachedDestination(t); });
    }
}

void ExpeditionTransportManager::OnDestroy() {
    if (ItemImprovement* g = garageHooked_.Get())
        g->OnAssemblingComplete.Remove(this);
}

std::vector<AbstractTransport*> ExpeditionTransportManager::GetTransportList() const {
    std::vector<AbstractTransport*> out;
    for (const auto& r : pickupLists)
        if (AbstractTransport* v = r.Get())
            out.push_back(v);
    return out;
}

float ExpeditionTransportManager::GetFuelToPersCount() const {
    const ExpeditionHandler* h = Get<ExpeditionHandler>();
    return h ? h->fuelToPersSpendCount : 0;
}

ICampSaver* ExpeditionTransportManager::Record() const {
    Main* m = Get<Main>();
    return m ? m->GetCampSaver() : nullptr;
}

Vector3 ExpeditionTransportManager::ExpeditionPoint() const {
    const ExpeditionHandler* h = Get<ExpeditionHandler>();
    return h ? h->transform().position() : Vector3::zero();
}

// ---- Vehicles shown -------------------------------------------------------------------------------

bool ExpeditionTransportManager::IsShown(const AbstractTransport& vehicle) const {
    return vehicle.gameObject().activeSelf();
}

void ExpeditionTransportManager::CalculatePickupsCount() {
    const int level = garage ? garage->level : 0;
    int i = 0;
    for (AbstractTransport* v : GetTransportList()) {
        // A vehicle away or carrying people stays, whatever the garage says.
        const bool inUse = v->stateIndex != 0 || !v->GetCollectorsList().empty();
        // A begun group of six levels counts as a whole one: level 6 gives 1 > 0 and shows one
        // vehicle, level 7 gives about 1.17 > 1 and shows two. At level 0 only vehicles in use
        // remain.
        v->gameObject().SetActive(inUse || (level > 0 && static_cast<float>(level) / pickupSeatsCount > i));
        ++i;
    }
}

// The tightest of four limits: garage level, affordable fuel, survivors, and seats on shown
// vehicles. With level 9, 42 fuel at 5 each, 12 survivors and 12 seats, floor(42 / 5) = 8 decides.
// A disabled fuel storage counts as empty, and a price of zero or less gives 0, which also keeps
// the division valid.
int ExpeditionTransportManager::MaxExpeditionSurvivors() const {
    Main* m = Get<Main>();
    const float price = GetFuelToPersCount();
    if (!m || !garage || price <= 0)
        return 0;
    AbstractStorage* fuel = m->GetStorageWithThisResource(ResourceType::fuel);
    const float held = fuel && fuel->IsEnable() ? fuel->GetStorageFillingSpace(ResourceType::fuel) : 0;
    const auto everyone = m->GetCollectorsWorkOnItem(nullptr, 1);
    const int survivors = everyone ? static_cast<int>(everyone->size()) : 0;
    int seats = 0;
    for (AbstractTransport* v : GetTransportList())
        if (IsShown(*v))
            seats += v->SeatCount();
    return std::max(0,
                    std::min({garage->level, static_cast<int>(std::floor(held / price)), survivors, seats}));
}

// A new trip needs an enabled garage, no trip under way and no loot still riding on a vehicle,
// because a vehicle that already carries a source is given no new one at the expedition point.
bool ExpeditionTransportManager::GetButtonState() const {
    if (const Tutorial* t = Get<Tutorial>();
        t && t->isTutorialActive && t->step < t->GetStepByTag("expeditonAvalable"))
        return false;
    if (!garage || !garage->IsEnable() || isInProcess)
        return false;
    for (AbstractTransport* v : GetTransportList())
        if (v->CarriedSource())
            return false;
    return true;
}

float ExpeditionTransportManager::RemainingSeconds() const {
    return expeditionTimer.isTimerActive() ? expeditionTimer.GetRemainSeconds() : 0;
}

// ---- Boarding --------------------------------------------------------------------------------------

void ExpeditionTransportManager::CreateTransportTarget(TrasportTargetType, int count) {
    if (count <= 0 || isInProcess)
        return;
    collectorsCount = count;
    std::vector<AbstractResourceCollector*> everyone;
    if (Main* m = Get<Main>())
        if (auto all = m->GetCollectorsWorkOnItem(nullptr, 1))
            everyone = *all;
    // The whole party heads for the first vehicle; whoever finds it full is passed on, one at a
    // time, by OnCollectorReachedPickup.
    CreateTargetToPickup(count, 0, everyone);
    isInProcess = true;
    status = "Boarding";
}

void ExpeditionTransportManager::CreateTargetToPickup(int count, int pickupIndex,
                                                      const std::vector<AbstractResourceCollector*>& who) {
    const auto vehicles = GetTransportList();
    if (pickupIndex < 0 || pickupIndex >= static_cast<int>(vehicles.size()))
        return;
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->priority = kBoardingPriority;
    task->target = vehicles[pickupIndex]->gameObject().ref();
    task->needCollectorsCount = count;
    for (AbstractResourceCollector* c : who)
        task->needCollectorsList.push_back(RefTo(c));
    task->OnReachedDestination.Add(
        RefAs<ExpeditionTransportManager>(),
        [this, pickupIndex](AbstractResourceCollector* c) { OnCollectorReachedPickup(c, pickupIndex); });
    if (ResourceManager* rm = Get<ResourceManager>())
        rm->CreateMoveTask(task);
}

void ExpeditionTransportManager::OnCollectorReachedPickup(AbstractResourceCollector* collector,
                                                          int pickupIndex) {
    const auto vehicles = GetTransportList();
    if (!collector || pickupIndex < 0 || pickupIndex >= static_cast<int>(vehicles.size()))
        return;
    AbstractTransport* vehicle = vehicles[pickupIndex];
    if (!vehicle->CanEnter(collector)) {
        // With six seats in each vehicle and eight going, the seventh and eighth arrivals get
        // their own one-person tasks for vehicle 1. collectorsCount is left alone, because they
        // are still expected aboard.
        const int next = pickupIndex + 1;
        if (next < static_cast<int>(vehicles.size()) && IsShown(*vehicles[next])) {
            CreateTargetToPickup(1, next, {collector});
            return;
        }
        // No seat is left anywhere: this one stays in the camp and the expedition goes with those seated.
        Log::Warning("ExpeditionTransportManager: no free seat for " + collector->gameObject().name() +
                     "; it stays in the camp");
        // Releases the survivor and lowers the expected number; a departure still waiting for
        // eight would never start with seven aboard.
        collector->isBusy = false;
        collector->managerParams.reset();
        collectorsCount = std::max(0, collectorsCount - 1);
        if (ResourceManager* rm = Get<ResourceManager>())
            rm->TaskCompleted(collector, nullptr);
    } else {
        vehicle->OnTransportEnter(collector);
        collectorsList.push_back(RefTo(collector));
    }
    if (collectorsCount <= 0) {
        isInProcess = false;
        status = "GO!";
        return;
    }
    // Checked after either outcome, because the survivor left behind may be the last one awaited:
    // with seven seated, the count drops from eight to seven and the trip starts here.
    if (static_cast<int>(collectorsList.size()) == collectorsCount) {
        StartRoutine(MoveToExpedition());
        Main* m = Get<Main>();
        // Fuel is paid at departure for those seated, so at 5 each seven aboard cost 35 and anyone
        // left in the camp costs nothing.
        if (AbstractStorage* fuel = m ? m->GetStorageWithThisResource(ResourceType::fuel) : nullptr)
            fuel->SpendResource(ResourceType::fuel,
                                GetFuelToPersCount() * static_cast<float>(collectorsList.size()));
    }
}

// ---- Driving ----------------------------------------------------------------------------------------

Routine ExpeditionTransportManager::MoveToExpedition() {
    status = "Moving";
    const Vector3 point = ExpeditionPoint();
    for (AbstractTransport* v : GetTransportList()) {
        if (!IsShown(*v) || v->GetCollectorsList().empty())
            continue;
        Ref<AbstractTransport> keep = RefTo(v);
        v->MoveToTarget(point);
        v->stateIndex = 1;
        co_await Wait(kDepartureGap);
        if (!keep)
            co_return;
    }
}

// Can run once per arriving vehicle, but the start is written to the camp record the first time
// and later calls count from it. The same date carries a wait over a restart: a 480-second trip
// begun 300 seconds ago has 180 left. Without a record the count begins now.
void ExpeditionTransportManager::StartWait(float duration) {
    ICampSaver* record = Record();
    const DateTime now = Time::UtcNow();
    if (!record || IsUnset(record->GetStartExpeditionDateTime())) {
        if (record)
            record->SetStartExpeditionDateTime(now);
        expeditionTimer.StartTimer(duration, now, 1);
        return;
    }
    // A start in the future (the clock was moved back) would be a wait longer than any expedition.
    DateTime start = record->GetStartExpeditionDateTime();
    if (start > now) {
        Log::Warning("ExpeditionTransportManager: the expedition started after now (the clock was moved "
                     "back); it is counted from now");
        start = now;
        record->SetStartExpeditionDateTime(now);
    }
    expeditionTimer.StartTimer(duration, start, 1);
}

void ExpeditionTransportManager::OnTransportReachedDestination(AbstractTransport* vehicle) {
    if (!vehicle)
        return;
    // An arrival is told apart by where the vehicle was heading, within 0.01, so targetPos must
    // still hold the destination when the event is raised.
    const Vector3 where = vehicle->targetPos;
    if (Vector3::Distance(where, vehicle->defaultPos) < 0.01f) {
        StartRoutine(LetOut(RefTo(vehicle)));
        return;
    }
    if (Vector3::Distance(where, ExpeditionPoint()) < 0.01f) {
        if (ExpeditionHandler* h = Get<ExpeditionHandler>()) {
            // Uses the whole party, not this vehicle's passengers, so vehicles arriving later set
            // the same duration.
            StartWait(h->CalculateExpeditionTime(static_cast<int>(collectorsList.size())));
            // A restored vehicle drives to the point again and may already carry its loot; a
            // second source would double it.
            if (!vehicle->CarriedSource())
                h->GenerateResources(*vehicle);
        }
        vehicle->stateIndex = 2;
        return;
    }
    if (pickupParkingPoint && Vector3::Distance(where, pickupParkingPoint->transform().position()) < 0.01f) {
        StartRoutine(ParkTransport(RefTo(vehicle)));
        vehicle->stateIndex = 4;
    }
}

Routine ExpeditionTransportManager::LetOut(Ref<AbstractTransport> vehicle) {
    co_await Wait(kLetOutDelay);
    if (!vehicle)
        co_return;
    // Must run while the survivors are still seated, because the vehicle's own list says whom to
    // remove. Dead references are dropped in the same pass.
    for (AbstractResourceCollector* c : vehicle->GetCollectorsList())
        std::erase_if(collectorsList,
                      [&](const Ref<AbstractResourceCollector>& r) { return !r || r.Get() == c; });
    vehicle->ExitTransportAllCollectors();
    // Set before the call below, which hands over loot only from vehicles in state 0 with empty
    // seats.
    vehicle->stateIndex = 0;
    OnClickSomeBtn(0);
}

void ExpeditionTransportManager::FixedUpdate() {
    if (!expeditionTimer.isTimerActive())
        return;
    expeditionTimer.TimerUpdate();
    // TimerUpdate can finish the timer and start the return trip, which sets its own status; this
    // second check keeps the countdown text from replacing it.
    if (expeditionTimer.isTimerActive())
        status = expeditionTimer.GetRemainUsualTime(3);
}

void ExpeditionTransportManager::OnExpeditionTimerRiched() {
    StartRoutine(MoveFromExpedition());
}

Routine ExpeditionTransportManager::MoveFromExpedition() {
    status = "Returning";
    const auto vehicles = GetTransportList();
    for (int i = static_cast<int>(vehicles.size()) - 1; i >= 0; --i) {
        AbstractTransport* v = vehicles[i];
        if (!v || !IsShown(*v) || v->GetCollectorsList().empty())
            continue;
        if (!pickupParkingPoint) {
            Log::Error("ExpeditionTransportManager: no pickupParkingPoint; the vehicles drive straight home");
            v->MoveToTarget(v->defaultPos);
        } else {
            v->MoveToTarget(pickupParkingPoint->transform().position());
        }
        v->stateIndex = 3;
        // The loop runs backwards, so the first vehicle leaves last and its departure closes the
        // wait. Left in place, the old start would make the next expedition's timer run from this
        // one's date.
        if (i == 0)
            if (ICampSaver* record = Record())
                record->SetStartExpeditionDateTime(DateTime());
        Ref<AbstractTransport> keep = RefTo(v);
        co_await Wait(kReturnGap);
    }
}

Routine ExpeditionTransportManager::ParkTransport(Ref<AbstractTransport> vehicle) {
    status = "Parking";
    co_await Wait(kReverseDelay);
    if (!vehicle)
        co_return;
    vehicle->TurnOnRevers(true);
    vehicle->MoveToTarget(vehicle->defaultPos);
    // Arrival at defaultPos starts LetOut, which empties the seats this condition watches, so
    // reverse stays on until everyone is out. Capturing by reference works because the parameter
    // lives in the coroutine frame for the whole wait.
    co_await WaitUntil([&vehicle] { return !vehicle || vehicle->GetCollectorsList().empty(); });
    if (!vehicle)
        co_return;
    vehicle->TurnOnRevers(false);
    isInProcess = false;
    status = "GO!";
    if (Tutorial* t = Get<Tutorial>();
        t && t->isTutorialActive && t->step == t->GetStepByTag("tutorial_5643")) {
        t->SetGoal();
        co_await Wait(kOutlineDelay);
        if (ClickablesContainersHandler* h = Get<ClickablesContainersHandler>())
            h->OnResourceCountChanged(ResourceType::none, 0);
    }
}

// ---- Loot ---------------------------------------------------------------------------------------------

void ExpeditionTransportManager::OnClickSomeBtn(int) {
    UI* ui = Get<UI>();
    const SharedObjects* shared = Get<SharedObjects>();
    for (AbstractTransport* v : GetTransportList()) {
        // Only a vehicle at home hands its loot to the camp.
        if (v->stateIndex != 0 || !v->GetCollectorsList().empty())
            continue;
        AbstractResourceProducer* source = v->CarriedSource();
        // An enabled source has been handed over already, so repeated calls open no second panel
        // for it.
        if (!source || source->isEnable)
            continue;
        source->SetEnable(true);
        if (ui && shared && shared->resourcePanelPrefab)
            ui->CreateCraftPanelUI(shared->resourcePanelPrefab, &source->gameObject(), &v->gameObject(),
                                   ui->gamePanelsFolder.Get());
    }
}

// ---- Restore ------------------------------------------------------------------------------------------

void ExpeditionTransportManager::HoldSeated(AbstractTransport& vehicle) {
    // One task is shared by all those seated in the vehicle. It has no arrival handler, so
    // restored survivors do not pass through OnCollectorReachedPickup; SetTransportsStates counts
    // them itself.
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->priority = kBoardingPriority;
    task->target = vehicle.gameObject().ref();
    for (AbstractResourceCollector* c : vehicle.GetCollectorsList()) {
        ResourceManagerParams p;
        p.collectorActionType = CollectorActionType::moveFinished;
        p.collectResourceTask = task;
        c->managerParams = std::move(p);
        c->isBusy = true;
        task->AddNewCollectorToList(c);
    }
}

void ExpeditionTransportManager::SetTransportsStates() {
    HookVehicles();
    for (AbstractTransport* v : GetTransportList()) {
        const auto seated = v->GetCollectorsList();
        if (seated.empty())
            continue;
        v->gameObject().SetActive(true);
        HoldSeated(*v);
        for (AbstractResourceCollector* c : seated)
            collectorsList.push_back(RefTo(c));
        collectorsCount = static_cast<int>(collectorsList.size());
        isInProcess = true;
        const int state = static_cast<int>(v->stateIndex);
        // A vehicle that was already waiting is sent to the point again too, because its arrival
        // is what restarts the timer, counted from the recorded start.
        if (state == 1 || state == 2) {
            v->MoveToTarget(ExpeditionPoint());
        } else if (state == 3 && pickupParkingPoint) {
            v->MoveToTarget(pickupParkingPoint->transform().position());
        } else if (state == 4 && pickupParkingPoint) {
            // Parking restarts from its beginning: position and heading are put back to the
            // parking point, from where ParkTransport reverses the vehicle home.
            v->transform().SetPosition(pickupParkingPoint->transform().position());
            v->transform().SetRotation(pickupParkingPoint->transform().rotation());
            StartRoutine(ParkTransport(RefTo(v)));
        } else {
            // A state the vehicle cannot resume from (or no parking point): it comes home.
            v->stateIndex = 4;
            StartRoutine(ParkTransport(RefTo(v)));
        }
    }
}

} // namespace rh
