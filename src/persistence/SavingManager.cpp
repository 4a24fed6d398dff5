/*
 * Restores a camp from the save file into the level's live objects, and later gathers those
 * objects back into the same SavingData to write it. StartLoadData has to run before any save: it
 * decodes the file, passes the records on and sets restoreRan_, without which SaveData refuses to
 * write. Start then shows a pending notice, delivers carried resources and issues interrupted
 * upgrades again. Focus loss, quitting and finished crafts lead to SaveData, where CollectParams
 * refreshes savingData and WriteFile encodes it. Survivor and stock records are shared with the
 * live objects, not copied.
 */
#include "persistence/SavingManager.h"

#include "audio/SoundMusic.h"
#include "bonuses/GoldenDropHandler.h"
#include "core/ExtensionClasses.h"
#include "core/IIDExtention.h"
#include "core/Logger.h"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/AbstractTransportManager.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveRecordClasses.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/StoredValues.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Scene.h"
#include "platform/services/Random.h"
#include "platform/text/Printable.h"
#include "platform/text/Utf8.h"
#include "platform/time/Time.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/IResourceProducerExtention.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/HumanCraft.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace rh {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoadingSceneName = "Loading Scene";
// SpawnRunTimeProducer searches the objects with this tag for the container a stored source
// belonged to.
constexpr const char* kProducerContainerTag = "ResourceProducerContainer";
// The largest offset from the lobby on x and on z: with the lobby at x 10, a restored survivor is
// spawned between 6 and 14.
constexpr float kLobbySpread = 4.0f;
constexpr float kFirstStartOffset = 3.0f;
constexpr float kTaskReissueDelay = 0.2f;
// Counted from the reissue, not from Start: with the 0.2 waited before it, a train filling leaves
// inProgressItemsList about 0.3 after Start.
constexpr float kTrainFillingLeaveDelay = 0.1f;
constexpr float kResourcePanelDelay = 0.2f;

// The id of the first id-bearing component on `obj`; none when it has none.
std::optional<std::string> IdOn(const GameObject& obj) {
    // A component may return an empty string. That still counts as an id here, and CollectParams
    // logs it when saving.
    if (auto* withId = obj.GetComponent<IIDExtention>())
        return withId->GetID();
    return std::nullopt;
}

// The id of the nearest id-bearing component on `obj` or above it.
std::optional<std::string> NearestId(const GameObject* obj) {
    // The walk begins with the object itself, so its own id wins over a parent's, and a null
    // argument gives none.
    for (; obj; obj = obj->parent())
        if (auto id = IdOn(*obj))
            return id;
    return std::nullopt;
}

GameObject& ObjectOf(ILootContainer& container) {
    return container.GetTransform().gameObject();
}

// Returned by value, so the restore and save loops walk a list of their own. Without a handler it
// is empty, and then no container is restored or stored.
std::vector<Ref<ILootContainer>> LootContainersOf(ClickablesContainersHandler* handler) {
    if (!handler)
        return {};
    // The handler fills its list when it starts, which is after the restore.
    return handler->IsStarted() ? handler->clickablesContainersList : handler->GetLootContainers();
}

// The sources of `scene`: templates hold sources too, outside every scene.
std::vector<AbstractResourceProducer*> SourcesOf(const Scene* scene) {
    // The scene pointer decides, because Live() is not limited to one scene. A source whose
    // destruction has been requested can still be listed; it is left out so that it is neither
    // restored nor saved again.
    std::vector<AbstractResourceProducer*> out;
    for (AbstractResourceProducer* p : AbstractResourceProducer::Live())
        if (p && p->gameObject().scene() == scene && !p->IsDestroyRequested())
            out.push_back(p);
    return out;
}

// Only a component that says "0" excludes a source. A source without an id component is still
// saved, and CollectParams stores it under "0".
bool IsExcludedSource(const AbstractResourceProducer& p) {
    auto id = IdOn(p.gameObject());
    return id && *id == "0";
}

} // namespace

SavingManager::SavingManager() = default;
// Defaulted here, where SaveFile.h is included, because destroying the unique_ptr in file_ needs
// the complete type.
SavingManager::~SavingManager() = default;

// Gives an empty path when there is no scene, engine or data directory. StartLoadData, WriteFile
// and DestroyData test for that before they call File().
fs::path SavingManager::SaveFilePath() const {
    const fs::path& dir = gameObject().scene() && gameObject().scene()->engine()
                              ? gameObject().scene()->engine()->persistentDataPath()
                              : fs::path();
    if (dir.empty())
        return {};
    return dir / kFileName;
}

// Keeps one SaveFile while the path stays the same and builds a new one when it changes. The
// callback may capture this because the manager owns the SaveFile that holds it.
SaveFile& SavingManager::File() {
    const fs::path target = SaveFilePath();
    if (!file_ || file_->File() != target)
        file_ = std::make_unique<SaveFile>(target, [this](std::span<const std::uint8_t> bytes) {
            // Emptied before decoding: if DecodeSavingData throws, no camp from an earlier file is
            // left for StartLoadData to move out.
            decoded_.reset();
            decoded_ = DecodeSavingData(bytes, &decodedLibrary_);
        });
    return *file_;
}

void SavingManager::LogStep(std::string_view message, std::string_view value) {
    if (Logger* l = Get<Logger>())
        l->Log(kLogTag, message, value);
}

// ---- Load and restore ------------------------------------------------------------------------------

void SavingManager::StartLoadData() {
    SetRefs();
    const fs::path file = SaveFilePath();
    path = file.string();
    // The empty path is tested first, so File() is not asked for a SaveFile without a target.
    const bool exists = !file.empty() && File().Exists();
    LogStep("FileExist:", exists ? "True" : "False");
    if (!exists) {
        // Each branch has to raise this flag, even where nothing is restored; for a loaded camp
        // RecoverAllParameters does it.
        isSavingDataLoadComplete = true;
    } else if (dontSave) {
        // A level that has ended writes no more and restores nothing; its sources must still register.
        isSavingDataLoadComplete = true;
    } else {
        SaveFile::LoadResult result = File().Load();
        std::vector<fs::path> keptAs;
        for (const SaveFile::Problem& p : result.problems) {
            Log::Error("SavingManager: the save " + p.file.string() +
                       " cannot be read: " + EscapeForDisplay(p.reason) +
                       (p.keptAs ? "; kept as " + p.keptAs->string() : "; it stays where it is"));
            // A file that was not moved goes in under its own path. So there is one entry for each
            // problem, and TellPlayer can take an empty list to mean that the latest save was
            // missing.
            keptAs.push_back(p.keptAs.value_or(p.file));
        }
        if (result.source == SaveFile::Source::none) {
            loadedFrom.clear();
            if (!result.problems.empty())
                TellPlayer(keptAs, false);
            isSavingDataLoadComplete = true;
        } else {
            loadedFrom = result.source == SaveFile::Source::main ? "main" : "backup";
            loadedDigest = SaveFile::Digest(result.bytes);
            if (result.source == SaveFile::Source::backup) {
                Log::Warning("SavingManager: the camp comes from the backup " + File().Backup().string());
                TellPlayer(keptAs, true);
            }
            if (decodedLibrary_ != kSaveRecordLibrary)
                Log::Info("SavingManager: the save's records come from the library '" +
                          EscapeForDisplay(decodedLibrary_) + "'; the next save writes them as '" +
                          std::string(kSaveRecordLibrary) + "'");
            // The callback in File() has already decoded the accepted bytes during Load, so the
            // camp is moved from there instead of being decoded a second time.
            savingData = std::move(*decoded_);
            decoded_.reset();
            RecoverAllParameters();
            LogStep("Loaded");
        }
    }
    // Runs on every branch, so a new camp gets the default sound switches too.
    RecoverSettings();
    // A save written by ResetSavingData has no craft items either, so the level after a reset
    // takes the first-start path like a new game.
    if (savingData.craftItemsList.empty())
        SpawnCollectorsOnFirstStart();
    // Set last, for a new camp as well as a loaded one. From here on savingData and the scene
    // belong together, and SaveData may replace the file.
    restoreRan_ = true;
}

// Puts the argument in place of the first {0}, whose three characters are the 3 in the replace.
// The key "kept as {0}." with the argument "a.bak" gives "kept as a.bak."; a key without the mark
// comes back unchanged.
std::string SavingManager::Notice::English() const {
    std::string text = key;
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, argument);
    return text;
}

// Only prepares the message; Start shows it. The key and its argument stay separate because
// ShowNotice takes them that way, while loadProblem keeps the filled-in English for DumpState. Two
// kept files are named as "a, b".
void SavingManager::TellPlayer(const std::vector<fs::path>& keptAs, bool fromBackup) {
    std::string names;
    for (const fs::path& p : keptAs)
        names += (names.empty() ? "" : ", ") + p.filename().string();
    if (fromBackup && keptAs.empty())
        loadNotice =
            Notice{"Your latest save was missing, so your camp was restored from the save before it.", {}};
    else if (fromBackup)
        loadNotice = Notice{"Your latest save could not be read, so your camp was restored from the save "
                            "before it. The damaged file was kept as {0}.",
                            names};
    else
        loadNotice = Notice{"Your saved camp could not be read, so a new camp has been started. The damaged "
                            "file was kept as {0}.",
                            names};
    loadProblem = loadNotice->English();
}

// Without a hub the message goes to the log, so a failed save or load still leaves a trace.
void SavingManager::Tell(const Notice& notice) {
    if (UI* hub = Get<UI>())
        hub->ShowNotice(notice.key, notice.argument);
    else
        Log::Error("SavingManager: no hub to tell the player: " + notice.English());
}

// RecoverCollectors has to come before RecoverTransports, which seats survivors by looking them up
// in the camp. The numbered log steps show how far a restore got if one part fails. The completion
// flag is raised at the end, though the vehicle routine may still be waiting for its manager at
// that point.
void SavingManager::RecoverAllParameters() {
    LogStep("RecoverAllParameters_", "1");
    RecoverTutorial();
    LogStep("RecoverAllParameters_", "2");
    RecoverCraftItems();
    LogStep("RecoverAllParameters_", "3");
    RecoverSkills();
    LogStep("RecoverAllParameters_", "4");
    RecoverCollectors();
    LogStep("RecoverAllParameters_", "5");
    RecoverLootContainers();
    LogStep("RecoverAllParameters_", "6");
    RecoverResourceProducers();
    LogStep("RecoverAllParameters_", "7");
    RecoverTransports();
    LogStep("RecoverAllParameters_", "8");
    RecoverGoldenDrops();
    LogStep("RecoverAllParameters_", "9");
    isSavingDataLoadComplete = true;
}

// Must list the same fields as SetPlayerSettings: with a setting missing from either one, a caller
// that reads, changes and stores the settings would lose its value.
PlayerSettings SavingManager::GetPlayerSettings() const {
    PlayerSettings p;
    p.rateUsCount = savingData.rateUsCount;
    p.lastDateRateUsShown = savingData.lastDateRateUsShown;
    p.rateUsStarsCount = savingData.rateUsStarsCount;
    p.isGDRPAccepted = savingData.isGDRPAccepted;
    p.comicsCount = savingData.comicsCount;
    p.sceneIndex = savingData.sceneIndex;
    p.isSoundOn = savingData.isSoundOn;
    p.isMusicOn = savingData.isMusicOn;
    return p;
}

// Changes savingData alone. The file follows at the next save, and a running SoundMusic is not
// told.
void SavingManager::SetPlayerSettings(const PlayerSettings& p) {
    savingData.rateUsCount = p.rateUsCount;
    savingData.lastDateRateUsShown = p.lastDateRateUsShown;
    savingData.rateUsStarsCount = p.rateUsStarsCount;
    savingData.isGDRPAccepted = p.isGDRPAccepted;
    savingData.comicsCount = p.comicsCount;
    savingData.sceneIndex = p.sceneIndex;
    savingData.isSoundOn = p.isSoundOn;
    savingData.isMusicOn = p.isMusicOn;
}

// The sound service applies the switches when it starts, which is after this.
void SavingManager::RecoverSettings() {
    if (SoundMusic* sound = SoundMusic::shared.Get()) {
        sound->isSoundOn = savingData.isSoundOn;
        sound->isMusicOn = savingData.isMusicOn;
    }
}

void SavingManager::RecoverTutorial() {
    Tutorial* t = Get<Tutorial>();
    if (!t)
        return;
    // A craft- or upgrade-button hint needs the panel the step before it opened, which is closed after
    // loading: such a step resumes one earlier.
    t->step = t->StepToResume(savingData.tutorialStep);
}

void SavingManager::RecoverCraftItems() {
    Main* m = Get<Main>();
    if (!m)
        return;
    // Records are matched to the level's items by id, and the first match wins. A record without a
    // match is skipped and is gone after the next CollectParams, which rebuilds the list from the
    // level.
    for (const auto& data : savingData.craftItemsList) {
        if (!data)
            continue;
        ItemImprovement* item = nullptr;
        for (auto& ref : m->craftObjectsList)
            if (ItemImprovement* candidate = ref.Get(); candidate && candidate->id == data->id) {
                item = candidate;
                break;
            }
        if (!item)
            continue;
        const std::string where = "the craft item " + item->gameObject().name();
        // Set before the stock is checked, because StockLimit is given this item and would
        // otherwise see the level it has in the scene file.
        item->level = StoredValues::Level(data->level, where);
        // The stock entries are the record's own objects: the item fills what the next save writes.
        ItemImprovement::StockList stock;
        for (const auto& entry : data->collectedList)
            if (entry) {
                entry->count =
                    StoredValues::Amount(entry->count, where + "'s stock of " + EnumName(entry->resourceType),
                                         StoredValues::StockLimit(*m, *item, entry->resourceType));
                stock.push_back(entry);
            }
        item->SetCollectedList(std::move(stock));
        item->isInImproveProgress = data->isInImproveProgress;
        m->AddItemToStorage(item, ResourceType::unknown);
        // Remembered for ReissueUpgradesRoutine, which starts these upgrades again after Start.
        if (data->isInImproveProgress)
            inProgressItemsList.push_back(item->RefAs<ItemImprovement>());
    }
}

void SavingManager::RecoverSkills() {
    Main* m = Get<Main>();
    auto* skills = m ? dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)) : nullptr;
    if (!skills || !savingData.collectorCraftData)
        return;
    CollectorCraftData& stored = *savingData.collectorCraftData;
    // Fields calls this with a name and a member pointer for each skill it lists, and the
    // defaulted last parameter takes its optional flags. The checked value is written back into
    // the stored record, which is then copied whole to HumanCraft. The two are separate from then
    // on, so CollectParams has to copy the skills back before a save.
    auto clamp = [&](std::string_view name, auto member, unsigned = kFieldDefault) {
        stored.*member = StoredValues::Level(stored.*member, "the survivors' skill " + std::string(name));
    };
    CollectorCraftData::Fields(clamp);
    skills->collectorCraftData = stored;
}

void SavingManager::RecoverCollectors() {
    Main* m = Get<Main>();
    if (!m)
        return;
    // The crew placed in the level stands for the first start's survivor; a saved camp brings its own,
    // unless the level has no templates to make it from.
    std::vector<AbstractResourceCollector*> authored;
    if (!savingData.craftItemsList.empty() && !m->collectorPrefabsList.empty())
        for (auto& ref : m->resourceCollectorsList)
            if (AbstractResourceCollector* c = ref.Get(); c && c->isNeedSave)
                authored.push_back(c);
    // A second pass, because RemoveCollectorFromList changes the list the loop above walks.
    // Deactivating the object first takes the survivor out of play without relying on when Destroy
    // takes effect.
    for (AbstractResourceCollector* c : authored) {
        m->RemoveCollectorFromList(c);
        c->gameObject().SetActive(false);
        scene().Destroy(&c->gameObject());
    }
    const Vector3 lobby = m->lobbyPoint ? m->lobbyPoint->transform().position() : Vector3::zero();
    for (const auto& data : savingData.collectorDatasList) {
        if (!data)
            continue;
        // The stored position is not used here: each survivor gets a random point around the
        // lobby, or around the origin when the level has no lobby point.
        const float dx = Random::Global().RangeFloat(-kLobbySpread, kLobbySpread);
        const float dz = Random::Global().RangeFloat(-kLobbySpread, kLobbySpread);
        m->SpawnRandomCollector(lobby + Vector3{dx, 0, dz}, data, "");
    }
}

void SavingManager::RecoverLootContainers() {
    // The raw pointers stay valid because savingData keeps the records alive during the whole
    // method. Of two records with the same id, emplace keeps the first.
    std::unordered_map<std::string, const LootContainerState*> byId;
    for (const auto& state : savingData.lootContainersList)
        if (state)
            byId.emplace(state->id, state.get());
    for (const Ref<ILootContainer>& ref : LootContainersOf(Get<ClickablesContainersHandler>())) {
        ILootContainer* container = ref.Get();
        if (!container)
            continue;
        // Begins with the container's present state, so a container without an id or a stored
        // record simply has its own values set again.
        bool hacked = container->IsHacked();
        bool enable = container->IsContainerEnable();
        bool visible = ObjectOf(*container).activeSelf();
        if (auto id = IdOn(ObjectOf(*container)))
            if (auto it = byId.find(*id); it != byId.end()) {
                hacked = it->second->isHacked;
                enable = it->second->isEnable;
                visible = it->second->isVisible;
            }
        container->SetEnableState(enable, nullptr);
        container->SetHackedState(hacked);
        container->SetVisible(visible);
    }
}

void SavingManager::RecoverResourceProducers() {
    std::unordered_map<std::string, AbstractResourceProducer*> onScene;
    // An inactive source is no candidate, so a record whose placed object is inactive is treated
    // like one whose object is gone.
    for (AbstractResourceProducer* p : SourcesOf(gameObject().scene())) {
        if (!p->gameObject().activeInHierarchy() || IsExcludedSource(*p))
            continue;
        if (auto id = IdOn(p->gameObject()))
            onScene.emplace(*id, p);
    }
    for (const auto& state : savingData.resourceProducersList) {
        if (!state)
            continue;
        const std::string where = "the stored source " + (state->name.empty() ? state->id : state->name);
        // The checks write into the stored record before either path below reads it, so placed and
        // newly spawned sources both receive the checked values.
        state->level = StoredValues::Level(state->level, where);
        for (auto& [type, given] : state->resourceGiven)
            given = StoredValues::Amount(given, where + "'s given " + EnumName(type));
        for (const auto& entry : state->resourcesList)
            if (entry)
                entry->count =
                    StoredValues::Amount(entry->count, where + "'s " + EnumName(entry->resourceType));
        if (state->id != "0" && state->producerType == ResourceProducerType::onScene) {
            if (auto it = onScene.find(state->id); it != onScene.end())
                it->second->RestoreProducerState(*state);
            continue; // a placed source that is gone stays gone
        }
        // What reaches this point is a source made during play or a placed one stored under "0".
        // The latter cannot be matched to an object and is passed over.
        if (state->producerType != ResourceProducerType::onScene)
            SpawnRunTimeProducer(*state);
    }
}

// Makes a source again that was created during play: the kind selects a template, the copy goes
// into its old container or to its stored pose, and then it receives its resources.
void SavingManager::SpawnRunTimeProducer(const ResourceProducerState& state) {
    SharedObjects* shared = Get<SharedObjects>();
    TemplateRef tpl;
    switch (state.producerType) {
    case ResourceProducerType::loot:
        // The first entry alone selects the loot template. An empty list or a null first entry
        // leaves tpl unset, which ends in the error below.
        if (shared && !state.resourcesList.empty() && state.resourcesList.front())
            for (const ResourceGOPrefab& prefab : shared->lootPrefabsList)
                if (prefab.resourceType == state.resourcesList.front()->resourceType) {
                    tpl = prefab.gameObject;
                    break;
                }
        break;
    case ResourceProducerType::expedition:
        if (shared)
            tpl = shared->expeditionProducerPrefab;
        break;
    case ResourceProducerType::kpp:
        if (shared)
            tpl = shared->kppProducerPrefab;
        break;
    default:
        break;
    }
    // The record is then lost from the next collected save, because CollectParams lists only
    // sources that exist in the scene.
    if (!tpl) {
        Log::Error("SavingManager: no template for the stored source " + state.name + " of kind " +
                   EnumName(state.producerType) + "; it is not placed again");
        return;
    }
    GameObject* copy = engine().Instantiate(*tpl.get());
    if (!copy)
        return;
    auto* producer = copy->GetComponent<AbstractResourceProducer>();
    if (producer)
        producer->SetEnable(state.isEnable);
    GameObject* container = nullptr;
    // The id may sit on a parent of the tagged object, hence NearestId. A candidate without any id
    // gives none and so cannot equal a stored id.
    if (state.producerContainerId)
        for (GameObject* candidate : scene().FindGameObjectsWithTag(kProducerContainerTag, true))
            if (NearestId(candidate) == state.producerContainerId) {
                container = candidate;
                break;
            }
    // Inside a container the copy sits at the container's origin and the stored pose is ignored.
    // If the container was named but not found, the stored world pose is used instead.
    if (container) {
        copy->SetParent(container, false);
        copy->transform().SetLocalPosition(Vector3::zero());
    } else {
        copy->transform().SetPosition(ExtensionClasses::ConvertToVector3(state.pos));
        copy->transform().SetEulerAngles(ExtensionClasses::ConvertToVector3(state.rot));
    }
    if (auto* spawned = dynamic_cast<IResourceProducerExtention*>(producer)) {
        // The panel routine waits before it does anything with the source, so the resource list
        // set on the next line is there in time. It gets a Ref because the copy may be destroyed
        // during the wait.
        StartRoutine(CreateResourcePanelRoutine(copy->ref()));
        spawned->SetResourceList(state.resourcesList);
    }
}

Routine SavingManager::CreateResourcePanelRoutine(Ref<GameObject> producer) {
    if (!producer || producer->layer() == AbstractResourceProducer::kReservedLayer)
        co_return;
    co_await Wait(kResourcePanelDelay);
    // The handler is looked up and the source tested only now, as either may have come or gone
    // during the wait.
    if (ClickablesContainersHandler* handler = Get<ClickablesContainersHandler>(); handler && producer)
        handler->CreateResourcePanel(producer.Get());
}

void SavingManager::RecoverTransports() {
    StartRoutine(RecoverTransportsRoutine());
}

Routine SavingManager::RecoverTransportsRoutine() {
    // The wait also ends once AllRefsSet() turns false, so that the routine cannot hang; that is
    // why the manager is tested again below.
    co_await WaitUntil([this] { return Get<AbstractTransportManager>() != nullptr || !AllRefsSet(); });
    if (!Get<AbstractTransportManager>())
        co_return;
    AbstractTransportManager* manager = Get<AbstractTransportManager>();
    Main* m = Get<Main>();
    const auto vehicles = manager->GetTransportList();
    for (const auto& state : savingData.transportStatesList) {
        // A vehicle stored in state 0 keeps the place and state the level gives it.
        if (!state || state->stateIndex == 0)
            continue;
        auto found = std::find_if(vehicles.begin(), vehicles.end(),
                                  [&](AbstractTransport* v) { return v->GetID() == state->id; });
        if (found == vehicles.end()) {
            Log::Error("SavingManager: the stored vehicle " + Quoted(state->id) +
                       " is not in this level; its survivors come back in the camp");
            continue;
        }
        AbstractTransport* v = *found;
        v->transform().SetPosition(ExtensionClasses::ConvertToVector3(state->pos));
        v->transform().SetEulerAngles(ExtensionClasses::ConvertToVector3(state->rot));
        v->stateIndex = state->stateIndex;
        for (const std::string& id : state->collectorsIDsList) {
            // Survivors are found by the id in their record. The search runs through the whole
            // list, so with duplicate ids the last one is seated.
            AbstractResourceCollector* seated = nullptr;
            if (m)
                for (auto& ref : m->resourceCollectorsList)
                    if (AbstractResourceCollector* c = ref.Get();
                        c && c->collectorData && c->collectorData->id == id)
                        seated = c;
            if (seated)
                v->OnTransportEnter(seated);
            else
                Log::Error("SavingManager: the survivor " + Quoted(id) + " stored in " + Quoted(state->id) +
                           " is not in the camp");
        }
    }
    // Called once, after the vehicles have their stateIndex and passengers, and also when no
    // stored vehicle matched.
    manager->SetTransportsStates();
}

void SavingManager::RecoverGoldenDrops() {
    GoldenDropHandler* handler = Get<GoldenDropHandler>();
    if (!handler) {
        if (!savingData.airdropDatasList.empty())
            Log::Error("SavingManager: the level has no GoldenDropHandler; " +
                       std::to_string(savingData.airdropDatasList.size()) +
                       " stored golden drops stay in the save unplaced");
        return;
    }
    for (const auto& data : savingData.airdropDatasList) {
        if (!data)
            continue;
        // A copy, so the checked count does not alter the record in savingData. A drop whose count
        // comes out as zero or less is not placed.
        AirdropData drop = *data;
        drop.count =
            StoredValues::Amount(drop.count, "a stored golden drop of " + EnumName(drop.resourceType));
        if (drop.count > 0)
            handler->RestoreGoldenDrop(drop);
    }
}

void SavingManager::SpawnCollectorsOnFirstStart() {
    Main* m = Get<Main>();
    if (!m)
        return;
    // A level that places its own crew has its first survivors already.
    for (auto& ref : m->resourceCollectorsList)
        if (AbstractResourceCollector* c = ref.Get(); c && c->isNeedSave)
            return;
    const Vector3 lobby = m->lobbyPoint ? m->lobbyPoint->transform().position() : Vector3::zero();
    // There is no stored record to pass yet, hence the nullptr. With the lobby at x 10 the
    // survivor is spawned at x 7.
    m->SpawnRandomCollector(lobby - Vector3{kFirstStartOffset, 0, 0}, nullptr, "");
}

// ---- Start -----------------------------------------------------------------------------------------

void SavingManager::Start() {
    MainRefs::Start();
    if (loadNotice)
        Tell(*loadNotice);
    // Has to follow the restore: the free room in a storage can be worked out only when its stored
    // stock is back.
    DeliverCarriedResources();
    StartRoutine(ReissueUpgradesRoutine());
    Ref<SavingManager> self = RefAs<SavingManager>();
    if (Main* m = Get<Main>())
        m->OnItemCrafted.Add(self, [this](ItemImprovement*) { StartRoutine(SaveDataDelay()); });
    // An unset date reads as year 1. ResetSavingData carries the stamp over, so it marks the
    // player's first start and not the current camp's.
    if (savingData.firstStartDate.Year() == 1)
        savingData.firstStartDate = Time::UtcNow();
    // The limit is tested only here. The handler adds without looking at it, so the total can go
    // past the limit within a session.
    if (savingData.totalPlayTime <= kPlayTimeCountLimit) {
        timer.OnTimerReached.Add(self, [this] { ++savingData.totalPlayTime; });
        timer.StartTimer(1.0f, 1);
    }
}

void SavingManager::DeliverCarriedResources() {
    Main* m = Get<Main>();
    // Without a Main no storage is found, so each amount is logged and dropped, and the StockLimit
    // call further down can rely on m.
    for (const auto& [type, stored] : savingData.backpackCollectedResources) {
        // Only what was really carried comes back: a negative tally is a bookkeeping error, not wood.
        if (stored < 0) {
            Log::Warning("SavingManager: a carried amount of " + std::to_string(stored) + " " +
                         EnumName(type) + " is not delivered");
            continue;
        }
        float amount = StoredValues::Amount(stored, "the survivors' backpacks' " + EnumName(type));
        if (Mathf::Approximately(amount, 0.0f))
            continue;
        AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
        if (!storage) {
            Log::Warning("SavingManager: no storage keeps " + EnumName(type) + "; the " +
                         std::to_string(amount) + " survivors carried is dropped");
            continue;
        }
        // With a limit of 100 and 85 in stock there is room for 15. A storage already holding 110
        // gives -10, which std::max turns into a limit of 0.
        const float room =
            StoredValues::StockLimit(*m, *storage, type) - storage->GetStorageFillingSpace(type);
        amount =
            StoredValues::Amount(amount, "the survivors' backpacks' " + EnumName(type), std::max(room, 0.0f));
        storage->ReceiveResource(type, amount, true);
    }
    // Emptied completely, including what was refused or dropped, so that a later load does not
    // deliver the same amounts again.
    savingData.backpackCollectedResources.clear();
}

Routine SavingManager::ReissueUpgradesRoutine() {
    co_await Wait(kTaskReissueDelay);
    // Walks a copy, so changes to the member list during the loop do no harm. The entries are Refs
    // because an item may have gone since the restore.
    std::vector<Ref<ItemImprovement>> items = inProgressItemsList;
    for (const Ref<ItemImprovement>& ref : items) {
        ItemImprovement* item = ref.Get();
        if (!item)
            continue;
        IScriptableObjectData* so = item->GetSOData();
        const ResourceType type = so ? so->GetCraftItem() : ResourceType::none;
        // The delayed action captures ref by value, because the copied list it comes from may no
        // longer exist when the action runs.
        if (type == ResourceType::trainFillFood || type == ResourceType::trainFillFuel) {
            // The train's fillings are started again from the train panel, not from here.
            StartRoutine(Main::DelayedAction([this, ref] { std::erase(inProgressItemsList, ref); },
                                             kTrainFillingLeaveDelay));
            continue;
        }
        // Through the hub, as the player's own craft: its progress panel shows and the craft button
        // waits for it.
        if (UI* hub = Get<UI>())
            hub->CraftItem(item, &item->gameObject(), false);
        else
            Log::Error("SavingManager: the upgrade of " + item->gameObject().name() +
                       " cannot be issued again: the scene has no hub");
    }
}

// ---- Save ------------------------------------------------------------------------------------------

void SavingManager::SaveData(bool collectParams) {
    // Counts requests, including the ones refused below; savesWritten counts the files that were
    // really written.
    ++saveRequests;
    LogStep("SaveData, dontSave:", dontSave ? "True" : "False");
    if (dontSave)
        return;
    // Saving a scene that was never restored would collect its untouched starting state and put
    // that over the player's camp. The error is logged once, however many requests follow.
    if (!restoreRan_) {
        if (!warnedNotRestored_)
            Log::Error("SavingManager: the camp was never restored in this scene (it did not initialise); "
                       "nothing is written, so the save on disk stays as it is");
        warnedNotRestored_ = true;
        return;
    }
    // ResetSavingData passes false, because collecting would fill the emptied record with the old
    // level's objects again.
    if (collectParams)
        CollectParams();
    if (WriteFile()) {
        // Moves only after a successful write, so OnApplicationQuit does not skip its save because
        // of an attempt that failed.
        lastSaveDate = Time::UtcNow();
        if (saveFailed)
            Log::Info("SavingManager: the camp is saved again");
        saveFailed = false;
        LogStep("Saved");
    }
}

bool SavingManager::WriteFile() {
    const fs::path file = SaveFilePath();
    path = file.string();
    if (file.empty()) {
        if (!warnedNoDirectory_)
            Log::Warning("SavingManager: the game has no data directory; the camp is not written");
        warnedNoDirectory_ = true;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // Encoding finishes in memory before File().Write is called, so an exception here leaves the
    // file on disk untouched and is reported like any other failed save.
    try {
        bytes = EncodeSavingData(savingData);
    } catch (const std::exception& e) {
        SaveFailed(std::string("it cannot be written: ") + e.what());
        return false;
    }
    std::string error;
    if (!File().Write(bytes, &error)) {
        SaveFailed(error);
        return false;
    }
    ++savesWritten;
    return true;
}

void SavingManager::SaveFailed(const std::string& reason) {
    Log::Error("SavingManager: the camp was not saved: " + reason);
    // saveFailed stays set until a save succeeds, so a run of failures shows the player one notice
    // while each failure is logged.
    if (!saveFailed)
        Tell(
            Notice{"Your camp could not be saved. Your last save is kept, and the game will try again.", {}});
    saveFailed = true;
}

// Each finished craft starts its own wait, so two crafts close together lead to two saves.
Routine SavingManager::SaveDataDelay() {
    co_await Wait(kSaveDelay);
    SaveData(true);
}

// Brings savingData up to date with the live level. Survivors have to be collected before
// vehicles, because a vehicle stores its passengers by id and a new survivor gets its id in that
// earlier loop. Members not touched here, such as the settings, the backpack tallies and the
// dates, are kept current by other methods and written as they stand.
void SavingManager::CollectParams() {
    Main* m = Get<Main>();
    savingData.craftItemsList.clear();
    if (m)
        for (auto& ref : m->craftObjectsList) {
            ItemImprovement* item = ref.Get();
            if (!item)
                continue;
            auto data = std::make_shared<CraftItemData>();
            // These are the item's own stock objects, not copies, so savingData goes on following
            // the live amounts after this call.
            for (const auto& entry : item->GetCollectedList())
                if (entry)
                    data->collectedList.push_back(entry);
            data->level = item->level;
            data->isInImproveProgress = item->isInImproveProgress;
            data->id = item->id;
            data->name = item->gameObject().name();
            if (data->id.empty())
                Log::Error(data->name + " id = null");
            savingData.craftItemsList.push_back(std::move(data));
        }

    savingData.collectorDatasList.clear();
    if (m)
        for (auto& ref : m->resourceCollectorsList) {
            AbstractResourceCollector* c = ref.Get();
            if (!c || !c->isNeedSave || !c->collectorData)
                continue;
            // A survivor placed in the level has no id until its first save; vehicles seat by it.
            if (c->collectorData->id.empty())
                c->collectorData->id = Random::Global().NewGuid();
            // Written into the live survivor's own record, which the list below then shares.
            c->collectorData->pos = ExtensionClasses::ConvertToVector3Serialized(c->transform().position());
            c->collectorData->isEnable = c->isEnable;
            savingData.collectorDatasList.push_back(c->collectorData);
        }

    // A fresh copy, so later skill changes reach savingData only at the next collection. Without a
    // HumanCraft the skills already in savingData stay.
    if (auto* skills =
            m ? dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)) : nullptr)
        savingData.collectorCraftData = std::make_shared<CollectorCraftData>(skills->collectorCraftData);

    savingData.lootContainersList.clear();
    for (const Ref<ILootContainer>& ref : LootContainersOf(Get<ClickablesContainersHandler>())) {
        ILootContainer* container = ref.Get();
        if (!container)
            continue;
        GameObject& obj = ObjectOf(*container);
        auto state = std::make_shared<LootContainerState>();
        state->id = IdOn(obj).value_or("");
        if (state->id.empty())
            Log::Error(obj.name() + " id = null");
        state->isEnable = container->IsContainerEnable();
        state->isHacked = container->IsHacked();
        state->isVisible = container->IsVisible();
        state->name = obj.name();
        savingData.lootContainersList.push_back(std::move(state));
    }

    savingData.resourceProducersList.clear();
    for (AbstractResourceProducer* p : SourcesOf(gameObject().scene())) {
        if (IsExcludedSource(*p))
            continue;
        auto state = std::make_shared<ResourceProducerState>(p->GetProducerState());
        // A source without an id component gets "0". An empty id from a component is kept and
        // logged below.
        state->id = IdOn(p->gameObject()).value_or("0");
        if (state->id.empty())
            Log::Error(state->name + " id = null");
        if (dynamic_cast<IResourceProducerExtention*>(p) && state->producerType == ResourceProducerType::none)
            Log::Error(state->name + " = ResourceProducerType.none");
        savingData.resourceProducersList.push_back(std::move(state));
    }

    // Without a manager the vehicle states already in savingData are kept and written again.
    if (auto* manager = Get<AbstractTransportManager>()) {
        savingData.transportStatesList.clear();
        for (AbstractTransport* v : manager->GetTransportList()) {
            auto state = std::make_shared<TransportState>();
            state->pos = ExtensionClasses::ConvertToVector3Serialized(v->transform().position());
            state->rot = ExtensionClasses::ConvertToVector3Serialized(v->transform().eulerAngles());
            state->stateIndex = v->stateIndex;
            state->id = v->GetID();
            for (AbstractResourceCollector* c : v->GetCollectorsList())
                if (c->collectorData)
                    state->collectorsIDsList.push_back(c->collectorData->id);
            savingData.transportStatesList.push_back(std::move(state));
        }
    }
    // Without the handler (a level that has none) what was loaded is written back unchanged.
    if (const GoldenDropHandler* handler = Get<GoldenDropHandler>()) {
        savingData.airdropDatasList.clear();
        for (const AirdropData& drop : handler->CollectGoldenDrops())
            savingData.airdropDatasList.push_back(std::make_shared<AirdropData>(drop));
    }

    // The live step is stored unchanged; stepping back to one that can be resumed happens in
    // RecoverTutorial.
    if (Tutorial* t = Get<Tutorial>())
        savingData.tutorialStep = t->step;
}

// ---- Focus, quit, reset ----------------------------------------------------------------------------

void SavingManager::OnApplicationFocus(bool hasFocus) {
    // Only losing focus saves; getting it back does nothing. The loading scene is left out here
    // and on quitting.
    if (hasFocus || scene().name() == kLoadingSceneName)
        return;
    SaveData(true);
}

void SavingManager::OnApplicationQuit() {
    if (scene().name() == kLoadingSceneName)
        return;
    // Closing the game often brings a focus loss just before the quit. If that save succeeded
    // within the last kQuitSaveInterval seconds, a second one is skipped.
    if ((Time::UtcNow() - lastSaveDate).TotalSeconds() <= kQuitSaveInterval)
        return;
    SaveData(true);
}

// Starts from a default record and copies over only what outlives the camp, so items, survivors,
// skills, containers, sources, vehicles and carried resources fall back to their defaults. A new
// member of SavingData is lost on a reset unless it is copied here.
void SavingManager::ResetSavingData() {
    SavingData fresh;
    fresh.rateUsCount = savingData.rateUsCount;
    fresh.lastDateRateUsShown = savingData.lastDateRateUsShown;
    fresh.isGDRPAccepted = savingData.isGDRPAccepted;
    fresh.isSoundOn = savingData.isSoundOn;
    fresh.isMusicOn = savingData.isMusicOn;
    fresh.rateUsStarsCount = savingData.rateUsStarsCount;
    fresh.sceneIndex = savingData.sceneIndex;
    fresh.tutorialStep = savingData.tutorialStep;
    fresh.airdropDatasList = savingData.airdropDatasList;
    fresh.firstStartDate = savingData.firstStartDate;
    fresh.totalPlayTime = savingData.totalPlayTime;
    fresh.finishedSceneIndex = savingData.finishedSceneIndex;
    savingData = std::move(fresh);
    // Has to come before dontSave is set, because SaveData returns early once it is. After that
    // the old level, which may still be running, can no longer write its objects over the reset
    // camp.
    SaveData(false);
    dontSave = true;
}

// Removes the stored camp and the sceneIndex preference. A failed removal is logged and the
// preference is deleted all the same; savingData in memory is not changed.
void SavingManager::DestroyData() {
    const fs::path file = SaveFilePath();
    if (!file.empty()) {
        std::string error;
        if (!File().Remove(&error))
            Log::Error("SavingManager: " + error);
    }
    engine().preferences().DeleteKey("sceneIndex");
    engine().preferences().Save();
    Log::Info("Saved Data Destroyed");
}

// ---- Backpacks -------------------------------------------------------------------------------------

void SavingManager::AddResourceToBackpack(ResourceType type, float count) {
    savingData.backpackCollectedResources[type] += count;
}

void SavingManager::RemoveResourceFromBackpack(ResourceType type, float count) {
    // There is no floor: taking 7 from a tally of 5 leaves -2, which DeliverCarriedResources logs
    // and does not deliver. A type that was never added is ignored, so no negative entry is
    // created for it.
    if (auto it = savingData.backpackCollectedResources.find(type);
        it != savingData.backpackCollectedResources.end())
        it->second -= count;
}

float SavingManager::GetBackpackResource(ResourceType type) const {
    // Uses find because the method is const and a query must not add an entry; a missing type
    // reads as 0.
    auto it = savingData.backpackCollectedResources.find(type);
    return it == savingData.backpackCollectedResources.end() ? 0.0f : it->second;
}

void SavingManager::DumpState(nlohmann::json& out) const {
    // Written as a JSON null when the load had no problem, so the key is present either way.
    out["loadProblem"] = loadProblem ? nlohmann::json(*loadProblem) : nlohmann::json();
    out["totalPlayTime"] = savingData.totalPlayTime;
    out["firstStartDate"] = savingData.firstStartDate.ToIsoString();
    nlohmann::json carried = nlohmann::json::object();
    for (const auto& [type, amount] : savingData.backpackCollectedResources)
        carried[EnumName(type)] = amount;
    out["backpackCollectedResources"] = std::move(carried);
}

} // namespace rh
