// The end of a level: what the next level scene starts from, and its load.
#include "core/world/CraftItemsLevelToNewSceneTranslation.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "persistence/SavingManager.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "tutorial/Tutorial.h"

#include <algorithm>

namespace rh {

namespace {
constexpr const char* kSceneIndexKey = "sceneIndex";
// The train's wheels the second level starts with, in the storage that keeps the train's parts.
constexpr float kCarriedWheels = 8.0f;
} // namespace

int Main::NextSceneIndex() const {
    const int next = GetSceneIndex() + 1;
    return next >= std::max(engine().LevelScenesInBuild(), 1) ? 0 : next;
}

void Main::EndLevel() {
    if (nextSceneLoad_) {
        Log::Warning("Main: the level has already ended; the next scene is loading");
        return;
    }
    SavingManager* saver = savingManager.Get();
    if (!saver) {
        Log::Error("Main: the level cannot end: Main.savingManager is not set, so nothing can be carried");
        return;
    }
    const int finished = GetSceneIndex();
    OnSceneLevelComlete.Invoke(finished);
    // The carry is taken from the camp as it is now, not as the last save left it: a survivor who came
    // or an item finished since then goes along too.
    if (!saver->dontSave)
        saver->SaveData(true);
    saver->savingData.finishedSceneIndex = finished;

    const int next = NextSceneIndex();
    IPreferences& prefs = engine().preferences();
    prefs.SetInt(kSceneIndexKey, next);
    if (!prefs.Save())
        Log::Error("Main: the next level's index could not be written to the preferences");

    std::vector<std::shared_ptr<CraftItemData>> craftItems = saver->savingData.craftItemsList;
    std::vector<std::shared_ptr<CollectorData>> survivors = saver->savingData.collectorDatasList;
    saver->ResetSavingData();

    if (next > 0) {
        const CraftItemsLevelToNewSceneTranslation* table = craftItemsLevelToNewSceneTranslation.Get();
        if (!table)
            Log::Error("Main: craftItemsLevelToNewSceneTranslation is not set; every craft item starts the "
                       "next level at level 0");
        for (const auto& data : craftItems)
            if (data) {
                data->level = table ? table->GetCraftItemLevel(data->id) : 0;
                data->collectedList.clear();
                // An upgrade under way when the level ended stays behind with its stock: the next level
                // would otherwise start it again with nothing delivered and nobody to fetch for it.
                data->isInImproveProgress = false;
            }
        saver->savingData.craftItemsList = craftItems;
        // The camp's people go on with it into every later level: a third level would otherwise start
        // with its placed crew and the survivors the player gathered would be lost.
        saver->savingData.collectorDatasList = survivors;
        if (next == 1) {
            const AbstractStorage* trainStorage = GetStorageWithThisResource(ResourceType::trainFuelTank);
            auto record = std::find_if(craftItems.begin(), craftItems.end(), [&](const auto& d) {
                return d && trainStorage && d->id == trainStorage->id;
            });
            if (record == craftItems.end()) {
                Log::Error("Main: no storage of this level keeps trainFuelTank, so the next level starts "
                           "without the train's wheels");
            } else {
                (*record)->level = 1;
                (*record)->collectedList.push_back(std::make_shared<CollectablesItemCount>(
                    CollectablesItemCount{ResourceType::trainWheel, kCarriedWheels}));
            }
        }
    }

    // This level's tutorial counts as finished; the record keeps the step of the last ordinary save.
    if (Tutorial* t = Get<Tutorial>())
        t->step = t->GetStepsCount();

    saver->dontSave = false;
    saver->SaveData(false);
    saver->dontSave = true;

    const std::string scene = Engine::kLevelScenePrefix + std::to_string(next);
    Log::Info("Main: level " + std::to_string(finished) + " ended; loading " + scene);
    nextSceneLoad_ = engine().LoadSceneAsync(scene);
}

} // namespace rh
