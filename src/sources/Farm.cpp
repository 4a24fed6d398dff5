/*
 * Ties a buildable field to the source that grows its food. Awake puts a callback on the source,
 * so a take ends in one crop piece being hidden; Start and the end of an assembly both switch the
 * source on at the field's current level.
 */
#include "sources/Farm.h"

#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "sources/RecoverableResourceProducer.h"
#include "sources/ResourcePieces.h"

namespace rh {

void Farm::Awake() {
    RequiredResourcesCraftItem::Awake();
    HookSource();
}

void Farm::HookSource() {
    RecoverableResourceProducer* source = resourceProducer.Get();
    if (!source) {
        Log::Error("Farm " + gameObject().Path() + ": no resourceProducer; the farm grows no food");
        return;
    }
    // Holds a Ref instead of a raw `this`: a take that finds the farm gone does nothing.
    source->action = [ref = RefAs<Farm>()](const ProduceResource& item) {
        if (Farm* farm = ref.Get())
            farm->OnResourceTaken(item);
    };
}

void Farm::Start() {
    RequiredResourcesCraftItem::Start();
    // At level 0 the source waits for OnAssemblingCompleteProcedure.
    if (level > 0)
        EnableResourceProducer();
}

void Farm::ImproveLevelWithResource(ResourceType type) {
    if (level <= 0 && isShowLevelStudies)
        ShowConstructionStage(type, false);
}

void Farm::OnAssemblingCompleteProcedure() {
    EnableResourceProducer();
    RequiredResourcesCraftItem::OnAssemblingCompleteProcedure();
}

void Farm::EnableResourceProducer() {
    RecoverableResourceProducer* source = resourceProducer.Get();
    if (!source)
        return;
    source->SetEnable(true);
    source->level = level;
    source->SetResourceItemsFolder();
}

void Farm::OnResourceTaken(const ProduceResource&) {
    if (RecoverableResourceProducer* source = resourceProducer.Get())
        ResourcePieces::HideFirstActive(source->resourceItemsFolder.Get(), 1);
}

} // namespace rh
