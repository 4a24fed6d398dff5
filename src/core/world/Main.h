#pragma once
#include "core/CollectablesItemCount.h"
#include "core/IReadyRegistry.h"
#include "core/MainRefs.h"
#include "core/Records.h"
#include "core/ResourceLedger.h"
#include "core/SavedRecords.h"
#include "platform/assets/Template.h"
#include "platform/base/Event.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rh {

class AbstractStorage;
class AbstractResourceCollector;
class ICampSaver;
class ItemImprovement;
class IScriptableObjectData;
class SceneLoadOperation;
class ResourceProducerSO;
class SavingManager;
class Camera;
class CraftItemsLevelToNewSceneTranslation;

// The hook through which a price may be adjusted per resource and item.
class ICountRecalculator {
public:
    virtual ~ICountRecalculator() = default;
    virtual float Recalculate(ResourceType type, float baseCount, ItemImprovement* item) = 0;
};

class PriceRecalculator : public ICountRecalculator {
public:
    float Recalculate(ResourceType, float baseCount, ItemImprovement*) override { return baseCount; }
};

// The world registry: every craft item, storage and survivor of the scene, and the queries that cut
// across them. It wakes before every other component, so that its lists exist before the last service
// reports ready and the scene initialises.
class Main : public MainRefs, public IReadyRegistry {
public:
    static inline ServiceSlot<Main> shared;
    static constexpr int kExecutionOrder = -100;
    // The highest level a craft item, a source or a skill takes; a save's levels outside 0..kMaxLevel are
    // clamped when it is restored, and prices of higher levels are those of kMaxLevel.
    static constexpr std::int32_t kMaxLevel = 1000;

    Ref<GameObject> craftFolder;
    Ref<Camera> mainCamera;
    std::vector<TemplateRef> collectorPrefabsList;
    Ref<GameObject> collectorsFolder;
    std::vector<Ref<AbstractStorage>> storageList;
    std::vector<Ref<ItemImprovement>> craftObjectsList;
    std::vector<Ref<AbstractResourceCollector>> resourceCollectorsList;
    float priceMultiplier = 1.0f;
    float speedMultiplayer = 1.0f;
    std::vector<WalkCollectParameters> walkCollectParameters;
    Ref<SavingManager> savingManager;
    std::unique_ptr<ICountRecalculator> priceRecalculator = std::make_unique<PriceRecalculator>();
    Ref<GameObject> lobbyPoint;
    TemplateRef ghostCraftItem;
    Event<ItemImprovement*> OnItemCrafted;
    TemplateRef itemCraftedPSObj;
    Event<int> OnSceneLevelComlete;
    Event<> OnCameraEndAlign;
    std::vector<Ref<MainRefs>> sharedObjectsReadyList;
    // The levels craft items carry into the next scene (EndLevel).
    Ref<CraftItemsLevelToNewSceneTranslation> craftItemsLevelToNewSceneTranslation;
    // What came into and went out of the camp's holdings in this scene, for the camp's checks.
    ResourceLedger resourceLedger;

    void Awake() override;
    void Start() override;
    void OnInitializeFinished() override;

    // Called once by each service when it is created; the last one initialises the scene.
    void AddReadySharedObject(MainRefs* service) override;
    bool IsInitialized() const { return initialized_; }
    // Why this level cannot be played, in words for the log and the player: the services that never
    // reported ready, or a savingManager that is not set (the camp would be neither restored nor kept).
    // None for a playable level. Known once every component of the scene has been created.
    std::optional<std::string> StartupProblem() const;
    // The save service, for the components below it that ask for saves; null when the scene has none.
    ICampSaver* GetCampSaver() const;

    bool HaveAnyStorageThisResource(ResourceType type, float count) const;
    AbstractStorage* GetStorageWithThisResource(ResourceType type) const;
    ItemImprovement* HaveCraftListThisItem(ResourceType type) const;
    ItemImprovement* GetCraftItemImprovement(ResourceType type) const { return HaveCraftListThisItem(type); }
    int GetCraftItemIndex(ResourceType type) const;
    ResourceType GetResourceType(ItemImprovement& item) const;
    float GetCraftPrice(ResourceType type, IScriptableObjectData* SOData, int currentLevel,
                        ItemImprovement* item) const;
    float GetStorageCapacity(AbstractStorage& storage) const;
    // How much of `type` one survivor carries. 0 (with an error line) when the survivors' configuration
    // has no capacity for it, so that nothing is carried.
    float GetBackpackCapacity(ResourceType type) const;
    bool IsInWalkableArea(Vector3) const { return true; }
    float HowMuchToolCanTake(ItemImprovement* tool) const;
    float HowMuchProducerCanGive(float baseCount, int level) const {
        return static_cast<float>(level) * baseCount;
    }
    GameObject* SpawnRandomCollector(Vector3 pos, const std::shared_ptr<CollectorData>& data,
                                     const std::string& tag);
    void RemoveCollectorFromList(AbstractResourceCollector* collector);
    Vector3 GetWorldPosFromScreen(Vector3 screenPos) const;
    // Where `collector` should stand to work at `target`: the nearest point of a ring of `radius` that lies
    // on the mesh, is not behind an obstacle and is not already some colleague's, so that several survivors
    // at one tree spread around it. The zero vector when no point of the ring is on the mesh.
    Vector3 GetAgentCirclePosition(GameObject* target, float radius, GameObject& collector,
                                   float pointFindRadius) const;
    // Keeps the target index current: who walks to what, so that standing points never scan the camp.
    // `oldTarget` may be gone already: its entries then go with it.
    void SetCollectorTarget(AbstractResourceCollector& collector, const Ref<GameObject>& oldTarget,
                            const Ref<GameObject>& newTarget);
    // How many survivors the target index lists as walking to `target`.
    size_t CollectorsIndexedFor(const Ref<GameObject>& target) const;
    void AddItemToStorage(ItemImprovement* item, ResourceType craftType);
    void CreateGhostCraftItem(ItemImprovement& item);
    // Survivors by mark; nullopt for an unknown mark.
    std::optional<std::vector<AbstractResourceCollector*>>
    GetCollectorsWorkOnItem(ItemImprovement* item, int collectorMarkIndex) const;
    std::vector<ItemImprovement*>
    GetEnableCraftItems(const std::vector<ItemImprovement*>* exeptItemsList) const;
    ProduceResource ConvertCollectablesItemCountToProduceResource(const CollectablesItemCount& collectables,
                                                                  const ResourceProducerSO& SOData) const;
    // Routines the caller runs on its own scheduler.
    static Routine DelayedAction(std::function<void()> action, float delay);
    static Routine ConditionalDelayedAction(std::function<void()> action, std::function<bool()> predicate);
    int GetSceneIndex() const;
    // The level EndLevel goes on to: the next one, or the first after the last level of the build.
    int NextSceneIndex() const;
    // Ends the level: records it as finished, writes the next level's index to the preferences, starts
    // the save afresh with the craft levels and the survivors (and, into the second level, the train's
    // wheels) carried over, and loads the next level scene. Once per scene: saving stays off afterwards.
    void EndLevel();
    // The next level's load, once EndLevel has started it.
    const std::shared_ptr<SceneLoadOperation>& nextSceneLoad() const { return nextSceneLoad_; }

    // Glides the camera in 1 s over `targetPos`, at its height, to where its line of sight meets the point:
    // the reverse view ray from the point must meet the camera plane (a collider on layer 10) within 100.
    // With leanCameraInclude the player's pan and pinch are off during the glide; with onEndActionEnable
    // OnEndAlignCamera runs at its end. Returns whether a glide started. When none can start and the end
    // action was asked for, the end runs at once, so whatever waits on OnCameraEndAlign (a queued craft)
    // goes ahead instead of waiting for ever.
    bool AlignCameraOnTarget(Vector3 targetPos, bool leanCameraInclude, bool onEndActionEnable);
    // The same, with `onArrived` (once) at the end of the glide, or at once when there is no glide.
    bool AlignCameraOnTarget(Vector3 targetPos, bool leanCameraInclude, std::function<void()> onArrived);
    void OnEndAlignCamera(bool leanCameraInclude);
    bool IsCameraGliding() const { return cameraGlide_.IsActive(); }
    // Switches the camera's pan and pinch gestures.
    void SetCameraGesturesEnabled(bool on);

    template <class T>
    T* GetTransformChild(GameObject& obj, const std::string& name, bool includeInactive, int findFlag) const {
        if (findFlag != 0 && findFlag != 1)
            return nullptr;
        for (T* c : obj.GetComponentsInChildren<T>(includeInactive)) {
            const std::string& n = c->gameObject().name();
            if (findFlag == 0 ? n == name : n.find(name) != std::string::npos)
                return c;
        }
        return nullptr;
    }

    template <class V> static void Fields(V& v) {
        v("craftFolder", &Main::craftFolder);
        v("mainCamera", &Main::mainCamera);
        v("collectorPrefabsList", &Main::collectorPrefabsList);
        v("collectorsFolder", &Main::collectorsFolder);
        v("priceMultiplier", &Main::priceMultiplier);
        v("speedMultiplayer", &Main::speedMultiplayer);
        v("walkCollectParameters", &Main::walkCollectParameters);
        v("savingManager", &Main::savingManager);
        v("lobbyPoint", &Main::lobbyPoint);
        v("ghostCraftItem", &Main::ghostCraftItem);
        v("itemCraftedPSObj", &Main::itemCraftedPSObj);
        v("craftItemsLevelToNewSceneTranslation", &Main::craftItemsLevelToNewSceneTranslation);
        v("storageList", &Main::storageList, kFieldRuntime);
        v("craftObjectsList", &Main::craftObjectsList, kFieldRuntime);
        v("resourceCollectorsList", &Main::resourceCollectorsList, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) { b("EndLevel", &Main::EndLevel); }

private:
    void OnAssemblingCompleteSendItem(ItemImprovement* item);
    bool IsPointBehindObstacle(Vector3 centre, Vector3 point, float radius,
                               const GameObject* centreObject) const;

    // The unrounded price after each level, per base price and coefficients: each level is the one before
    // times its coefficient in 32-bit floats, so a price is looked up, never recomputed level by level.
    const std::vector<float>& PriceSteps(float base, const CraftParameters& params, int level) const;

    // Keyed by what the target is, not where it was: a destroyed target's block soon holds another object.
    std::unordered_map<Ref<GameObject>, std::vector<Ref<AbstractResourceCollector>>, RefHash>
        collectorsByTarget_;
    mutable std::unordered_map<std::string, std::vector<float>> priceSteps_;
    void KeepScreenAwake();
    void RunInitialization();
    TweenHandle cameraGlide_;
    bool glideTookGestures_ = false;
    bool initialized_ = false;
    std::shared_ptr<SceneLoadOperation> nextSceneLoad_;
};

} // namespace rh
