/*
 * Creates golden crates, both for new calls and for those read from the save, and lists the lying
 * ones for the next save. Both ways in start the same routine, which waits for the services it
 * needs, looks for a lying crate of the same resource and then makes a new one from the template.
 * The stored record, when there is one, tells a restore from a call and decides about sound, place
 * and camera.
 */
#include "bonuses/GoldenDropHandler.h"

#include "bonuses/AdsHandler.h"
#include "bonuses/GoldenAirdropResource.h"
#include "core/MainRefs.inl"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "seasonal/ContentReplacer.h"

#include <cmath>

namespace rh {

void GoldenDropHandler::Awake() {
    AnnounceService(this);
}

void GoldenDropHandler::CallGoldenAirdrop(const CollectablesItemCount& drop) {
    StartRoutine(GoldenDrop(drop.resourceType, drop.count, std::nullopt));
}

void GoldenDropHandler::RestoreGoldenDrop(const AirdropData& data) {
    StartRoutine(GoldenDrop(data.resourceType, data.count, data));
}

// The parameters are taken by value, because the routine can outlive its caller across the waits
// and a reference could be left dangling.
Routine GoldenDropHandler::GoldenDrop(ResourceType resource, float count, std::optional<AirdropData> data) {
    // Placed at once when the services stand, so that a save right after a load still finds the crate.
    if (!Get<AdsHandler>())
        co_await WaitUntil([this] { return Get<AdsHandler>() != nullptr; });
    if (!Get<SharedObjects>())
        co_await WaitUntil([this] { return Get<SharedObjects>() != nullptr; });
    // Looked up after the waits, so the pointers are current when they are used.
    AdsHandler* ads = Get<AdsHandler>();
    SharedObjects* shared = Get<SharedObjects>();
    if (!ads || !shared)
        co_return;
    // The search comes before CreateAirDrop, so the new crate cannot be mistaken for one already
    // lying. Crates that are emptied or about to be destroyed are passed over, since an amount
    // added to them would vanish with them.
    GoldenAirdropResource* lying = nullptr;
    for (IAirdropExtension* crate : ads->Airdrops())
        if (auto* golden = dynamic_cast<GoldenAirdropResource*>(crate);
            golden && golden->resourceType == resource && !golden->IsDestroyRequested() &&
            golden->Count() > 0) {
            lying = golden;
            break;
        }
    TemplateRef tpl = shared->GetAirdropPrefab(resource);
    if (const ContentReplacer* seasonal = scene().FindObjectOfType<ContentReplacer>())
        tpl = seasonal->GetNewTemplate(tpl);
    // Tested after the seasonal replacement, which may have changed the template.
    if (!tpl) {
        // The amount is not lost while a crate of it lies in the world.
        if (lying)
            lying->AddResourceCount(resource, count);
        else
            Log::Error("GoldenDropHandler: no golden crate template for " + EnumName(resource) + "; " +
                       std::to_string(count) + " of it " + (data ? "kept in the save was" : "called is") +
                       " not dropped");
        co_return;
    }
    GameObject* made = ads->CreateAirDrop(tpl, true);
    auto* fresh = made ? made->GetComponent<GoldenAirdropResource>() : nullptr;
    if (!fresh) {
        Log::Error("GoldenDropHandler: the template " + tpl->name() + " is no golden crate");
        if (made)
            scene().Destroy(made);
        co_return;
    }
    // Must be set before the amount is added, as a golden crate books any amount under its own
    // resourceType. If a lying crate has 30 left and 100 is called, the lying one ends with 130
    // and the new one gets nothing; when it holds nothing else, Land removes it on landing.
    fresh->resourceType = resource;
    (lying ? lying : fresh)->AddResourceCount(resource, count);
    if (data) {
        // Silenced before it can land, since Land reads the flag at that moment.
        fresh->SetSound(false);
        const Vector3 at{data->posX, data->posY, data->posZ};
        const Vector3 angles{data->rotX, data->rotY, data->rotZ};
        // A damaged place falls at the drop point instead.
        if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
            fresh->transform().SetPosition(at);
        // Tested apart from the position, so a damaged rotation does not cost the crate its place.
        if (std::isfinite(angles.x) && std::isfinite(angles.y) && std::isfinite(angles.z))
            fresh->transform().SetEulerAngles(angles);
    } else if (Main* m = Get<Main>()) {
        // Only a new call moves the camera; a restored crate leaves the view alone.
        if (GameObject* point = scene().Find("AirdropsPoint"))
            m->AlignCameraOnTarget(point->transform().position(), true, true);
    }
}

std::vector<AirdropData> GoldenDropHandler::CollectGoldenDrops() const {
    std::vector<AirdropData> out;
    AdsHandler* ads = Get<AdsHandler>();
    if (!ads)
        return out;
    for (IAirdropExtension* crate : ads->Airdrops()) {
        auto* golden = dynamic_cast<GoldenAirdropResource*>(crate);
        // An emptied crate can still be listed while it awaits destruction; saving it would bring
        // back a crate with nothing in it.
        if (!golden || golden->IsDestroyRequested() || golden->Count() <= 0)
            continue;
        const Vector3 p = golden->transform().position();
        const Vector3 r = golden->transform().eulerAngles();
        out.push_back({p.x, p.y, p.z, r.x, r.y, r.z, golden->Count(), golden->resourceType});
    }
    return out;
}

} // namespace rh
