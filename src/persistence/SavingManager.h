#pragma once
#include "core/Enums.h"
#include "core/ICampSaver.h"
#include "core/MainRefs.h"
#include "core/Timer.h"
#include "persistence/SavingData.h"
#include "platform/routines/Routine.h"
#include "platform/time/DateTime.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class ItemImprovement;
class SaveFile;
struct ResourceProducerState;

// Loads the camp at start-up, before any component starts, pushes the stored state into every subsystem
// in a fixed order, and writes the camp on its events: after upgrades and openings, when the game loses
// focus or quits, at the end of a level. The in-memory record shares its lists with the live objects
// where they are shared objects (craft item stocks, survivors' data), and is filled from them on a save.
class SavingManager : public MainRefs, public ICampSaver {
public:
    static constexpr const char* kFileName = "SavedData";
    static constexpr const char* kLogTag = "SavingManager";
    static constexpr float kSaveDelay = 3.0f;
    // Play time is counted by launches that start below this many seconds.
    static constexpr std::int32_t kPlayTimeCountLimit = 4399;
    // Quitting saves only when the last save is older than this.
    static constexpr double kQuitSaveInterval = 5.0;

    SavingData savingData;
    bool dontSave = false;
    bool isSavingDataLoadComplete = false;
    Timer timer{TimerMode::counterFixedUpdate, true};

    // Something the player must be told, for the hub's notice pop-up: the English text (the key of its
    // translation) with "{0}" standing for `argument`, the name of the file concerned.
    struct Notice {
        std::string key;
        std::string argument;
        std::string English() const;
    };

    // Words for the player when the save could not be read and the game fell back to the backup or to a
    // fresh camp, or when the camp came from the backup; the hub shows them once, when the scene starts.
    // Empty when the load went as it should.
    std::optional<std::string> loadProblem;
    std::optional<Notice> loadNotice;
    // The last save did not reach the disk (the file before it is untouched); the player has been told,
    // and every save point tries again.
    bool saveFailed = false;
    // Which file the camp came from: "" (none), "main" or "backup", and the digest of its bytes.
    std::string loadedFrom;
    std::uint64_t loadedDigest = 0;
    // Every SaveData call, written or not, so that callers' triggers can be followed.
    int saveRequests = 0;
    // Saves that reached the disk.
    int savesWritten = 0;

    SavingManager();
    ~SavingManager() override;

    // Puts back what survivors carried, re-issues interrupted upgrades, starts counting play time.
    void Start() override;
    void FixedUpdate() override { timer.TimerUpdate(); }
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // Loads the file and restores every subsystem; called by Main once the scene is initialised.
    virtual void StartLoadData();
    // Writes the file, after collecting every subsystem's state when `collectParams` is set.
    void SaveData(bool collectParams) override;
    // Waits kSaveDelay seconds, then saves with collecting.
    Routine SaveDataDelay();
    // A fresh record for a new level that keeps the player's settings; written, then saving stops.
    void ResetSavingData();
    // Deletes the save file (and its backup) and the preference "sceneIndex".
    void DestroyData();
    // One survivor at the lobby point moved 3 units along -x.
    void SpawnCollectorsOnFirstStart();

    // What survivors carry right now, so that a restart delivers it instead of losing it.
    void AddResourceToBackpack(ResourceType type, float count) override;
    void RemoveResourceFromBackpack(ResourceType type, float count) override;
    bool IsSavingDataLoadComplete() const override { return isSavingDataLoadComplete; }
    std::int32_t GetFinishedSceneIndex() const override { return savingData.finishedSceneIndex; }
    PlayerSettings GetPlayerSettings() const override;
    void SetPlayerSettings(const PlayerSettings& prompts) override;
    void SetFinishedSceneIndex(std::int32_t sceneIndex) override {
        savingData.finishedSceneIndex = sceneIndex;
    }
    DateTime GetStartExpeditionDateTime() const override { return savingData.startExpeditionDateTime; }
    void SetStartExpeditionDateTime(DateTime start) override { savingData.startExpeditionDateTime = start; }
    std::int32_t GetStoredSceneIndex() const override { return savingData.sceneIndex; }
    float GetBackpackResource(ResourceType type) const;

    // <persistent data directory>/SavedData; empty when the game has no data directory.
    std::filesystem::path SaveFilePath() const;
    // The backpack delivery of the start step, for a record loaded by other means.
    void DeliverCarriedResources();

    template <class V> static void Fields(V& v) {
        v("dontSave", &SavingManager::dontSave, kFieldRuntime);
        v("isSavingDataLoadComplete", &SavingManager::isSavingDataLoadComplete, kFieldRuntime);
        v("loadedFrom", &SavingManager::loadedFrom, kFieldRuntime);
        v("saveRequests", &SavingManager::saveRequests, kFieldRuntime);
        v("savesWritten", &SavingManager::savesWritten, kFieldRuntime);
        v("saveFailed", &SavingManager::saveFailed, kFieldRuntime);
    }
    void DumpState(nlohmann::json& out) const override;

private:
    // The restore, one step a subsystem, in the order the design fixes.
    void RecoverAllParameters();
    void RecoverSettings();
    void RecoverTutorial();
    void RecoverCraftItems();
    void RecoverSkills();
    void RecoverCollectors();
    void RecoverLootContainers();
    void RecoverResourceProducers();
    void RecoverTransports();
    void RecoverGoldenDrops();
    void SpawnRunTimeProducer(const ResourceProducerState& state);
    Routine CreateResourcePanelRoutine(Ref<GameObject> producer);
    Routine RecoverTransportsRoutine();
    Routine ReissueUpgradesRoutine();

    // Every subsystem's state into savingData.
    void CollectParams();
    // Writes savingData; false when it did not reach the disk.
    bool WriteFile();
    // A save that did not reach the disk: logged, and the player told once until a save succeeds.
    void SaveFailed(const std::string& reason);
    void Tell(const Notice& notice);
    SaveFile& File();
    void LogStep(std::string_view message, std::string_view value = {});
    void TellPlayer(const std::vector<std::filesystem::path>& keptAs, bool fromBackup);

    std::string path;
    std::vector<Ref<ItemImprovement>> inProgressItemsList;
    DateTime lastSaveDate;

    std::unique_ptr<SaveFile> file_;
    std::optional<SavingData> decoded_; // what the file reader took last
    std::string decodedLibrary_;        // the record library of that file
    bool warnedNoDirectory_ = false;
    // StartLoadData has run: the camp on disk has been restored (or there was none). Until then nothing
    // is written, so a scene that never restored the camp cannot write an empty one over it.
    bool restoreRan_ = false;
    bool warnedNotRestored_ = false;
};

} // namespace rh
