/*
 * Lets the analytics reporters read the camp's state and hear its events through one interface.
 * Each query looks up its service at the moment of the call and gives a zero, empty, default or
 * false answer when the service is absent. The subscribe calls need Main to exist; their handlers
 * hold the reporter through a Ref and do nothing once it is gone. A finished item is copied into a
 * plain AssembledItem before it is passed on.
 */
#include "core/world/AnalyticsWorld.h"

#include "analytics/MilestoneReporter.h"
#include "bonuses/AdsHandler.h"
#include "bonuses/IAirdropExtension.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "persistence/SavingManager.h"
#include "survivors/HumanCraft.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace rh {

namespace {

// Keeps no fields, so nothing in it goes stale when the scene and its services are replaced.
class AnalyticsWorld final : public IAnalyticsWorld {
public:
    int StoredSceneIndex() const override {
        const Main* m = SharedService<Main>();
        return m ? m->GetSceneIndex() : 0;
    }
    float StorageFilling(ResourceType type) const override {
        const Main* m = SharedService<Main>();
        const AbstractStorage* s = m ? m->GetStorageWithThisResource(type) : nullptr;
        // Zero stands for no camp, no storage for this type and a filling of zero alike; a caller
        // cannot tell them apart.
        return s ? s->GetStorageFillingSpace(type) : 0.0f;
    }
    int AirdropCount() const override {
        const AdsHandler* ads = SharedService<AdsHandler>();
        return ads ? static_cast<int>(ads->Airdrops().size()) : 0;
    }
    float LastAirdropMax(ResourceType type) const override {
        const AdsHandler* ads = SharedService<AdsHandler>();
        IAirdropExtension* last = ads ? ads->lastAirdrop.Get() : nullptr;
        // The Ref can be empty even though AdsHandler exists, for instance before there is a last
        // airdrop, so both are tested.
        return last ? last->GetMaxResourceCount(type) : 0.0f;
    }
    int SurvivorCount() const override {
        const Main* m = SharedService<Main>();
        if (!m)
            return 0;
        int n = 0;
        // Empty references in the list are skipped: three entries of which one is empty count as
        // 2.
        for (const auto& c : m->resourceCollectorsList)
            n += c ? 1 : 0;
        return n;
    }
    std::vector<ResourceType> CraftPanelKeys() const override {
        std::vector<ResourceType> keys;
        if (const UI* ui = SharedService<UI>())
            for (const auto& entry : ui->craftTaskPanelUIResourcePairs)
                keys.push_back(entry.first);
        return keys;
    }
    bool ConsentGiven() const override {
        const SavingManager* s = Saves();
        // With no save manager to ask, the answer is that consent was not given.
        return s && s->savingData.isGDRPAccepted;
    }

    bool Subscribe(AnalyticsEventReporter& reporter) override {
        Main* m = SharedService<Main>();
        // Leaves before adding a handler, so after false the caller can try again without events
        // arriving twice.
        if (!m)
            return false;
        // The Ref is both the owner given to Add and what the handlers capture by value; a
        // captured plain reference could dangle if the reporter went before the event.
        Ref<AnalyticsEventReporter> self = reporter.RefAs<AnalyticsEventReporter>();
        m->OnSceneLevelComlete.Add(self, [self](int index) {
            if (AnalyticsEventReporter* r = self.Get())
                r->OnSceneLevelComlete(index);
        });
        // Covers the items listed at the time of the call; an item that joins the list later gets
        // no handler from here.
        for (const auto& ref : m->craftObjectsList)
            if (ItemImprovement* item = ref.Get())
                item->OnAssemblingCompleteSendItem.Add(self, [self](ItemImprovement* done) {
                    if (AnalyticsEventReporter* r = self.Get(); r && done)
                        r->OnAssembled(Describe(*done));
                });
        // The tutorial is optional: without one the call still succeeds, only with no step events.
        if (Tutorial* t = SharedService<Tutorial>())
            t->OnStepComplete.Add(self, [self](int step) {
                if (AnalyticsEventReporter* r = self.Get())
                    r->OnTutorialStepComplete(step);
            });
        return true;
    }

    bool SubscribeMilestones(MilestoneReporter& reporter) override {
        Main* m = SharedService<Main>();
        if (!m)
            return false;
        Ref<MilestoneReporter> self = reporter.RefAs<MilestoneReporter>();
        m->OnSceneLevelComlete.Add(self, [self](int index) {
            if (MilestoneReporter* r = self.Get())
                r->OnSceneLevelComlete(index);
        });
        // The timer belongs to the save manager, not to Main, so it is hooked separately, and its
        // absence does not make the call fail.
        if (SavingManager* s = m->savingManager.Get())
            s->timer.OnTimerReached.Add(self, [self] {
                if (MilestoneReporter* r = self.Get())
                    r->OnTimerReached();
            });
        return true;
    }
    void UnsubscribeMilestones(MilestoneReporter& reporter) override {
        if (Main* m = SharedService<Main>())
            m->OnSceneLevelComlete.Remove(static_cast<const void*>(&reporter));
    }
    DateTime FirstStartDate() const override {
        const SavingManager* s = Saves();
        return s ? s->savingData.firstStartDate : DateTime();
    }
    int TotalPlayTime() const override {
        const SavingManager* s = Saves();
        return s ? s->savingData.totalPlayTime : 0;
    }

private:
    static const SavingManager* Saves() {
        const Main* m = SharedService<Main>();
        return m ? m->savingManager.Get() : nullptr;
    }
    static AssembledItem Describe(ItemImprovement& item) {
        AssembledItem a;
        IScriptableObjectData* so = item.GetSOData();
        // An item without asset data is still described, with none as its type, and so never
        // counts as a bedroom.
        a.craftType = so ? so->GetCraftItem() : ResourceType::none;
        a.level = item.level;
        a.isBedroom = a.craftType == ResourceType::bedroom;
        // Only a HumanCraft fills in the skill fields; for other items they keep their defaults,
        // so isSkillItem tells whether they mean anything.
        if (auto* skills = dynamic_cast<HumanCraft*>(&item)) {
            // A skill raise announces the item as upgraded: the skill and the level it reached.
            a.isSkillItem = true;
            a.skillAction = skills->currentActionType;
            a.skillTypeLevel = skills->currentTypeLevel;
        }
        return a;
    }
};

} // namespace

std::shared_ptr<IAnalyticsWorld> MakeAnalyticsWorld() {
    return std::make_shared<AnalyticsWorld>();
}

} // namespace rh
