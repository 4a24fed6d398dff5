/*
 * Tracks what a supply crate holds and runs its landing. The amounts sit in resourcesList, where
 * adding and setting look for an entry of the type before making a new one. A contact with the
 * ground or another crate leads to Land, which freezes the body and then either removes an empty
 * crate or enables it and has the controller open its panel. ResourceIsEmpty later takes the crate
 * out of the controller and the scene.
 */
#include "bonuses/AirdropResource.h"

#include "audio/ISoundMusic.h"
#include "bonuses/AdsHandler.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rh {

std::shared_ptr<CollectablesItemCount> AirdropResource::EntryOf(ResourceType type) {
    // Null entries are skipped. The result shares the entry with the list, so a caller that writes
    // to it changes the crate itself.
    for (auto& e : resourcesList)
        if (e && e->resourceType == type)
            return e;
    return nullptr;
}

float AirdropResource::GetRemainResourceCount(ResourceType type) {
    auto e = EntryOf(type);
    return e ? e->count : 0;
}

void AirdropResource::AddResourceCount(ResourceType type, float count) {
    if (auto e = EntryOf(type))
        e->count += count;
    else
        resourcesList.push_back(std::make_shared<CollectablesItemCount>(CollectablesItemCount{type, count}));
}

void AirdropResource::SetResourceCount(ResourceType type, float count) {
    if (auto e = EntryOf(type))
        e->count = count;
    else
        resourcesList.push_back(std::make_shared<CollectablesItemCount>(CollectablesItemCount{type, count}));
}

void AirdropResource::OnCollisionEnter(const Collision& collision) {
    if (isEnable || isLanded || !collision.gameObject)
        return;
    const std::string& name = collision.gameObject->name();
    // The ground must match exactly, while a crate needs only the word somewhere in its name, so
    // one that falls on another also lands.
    if (name != "Terrain" && name.find("Airdrop") == std::string::npos)
        return;
    Land();
}

void AirdropResource::Land() {
    if (isLanded)
        return;
    isLanded = true;
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>())
        body->isKinematic = true;
    if (isPlaySound)
        if (ISoundMusic* sound = Get<ISoundMusic>())
            sound->PlaySound(SoundType::airdropLanding);
    AdsHandler* ads = Get<AdsHandler>();
    // An empty list counts as empty too, because none_of is true when there is nothing to test.
    const bool empty =
        std::none_of(resourcesList.begin(), resourcesList.end(), [](auto& e) { return e && e->count > 0; });
    if (empty) {
        if (ads)
            ads->RemoveAirdrop(this);
        scene().Destroy(&gameObject());
        return;
    }
    SetEnable(true);
    if (ads)
        ads->CreateAirdropPanel(true, false);
}

void AirdropResource::ResourceIsEmpty() {
    // isLanded stays set, so a later contact cannot land the crate again.
    isEnable = false;
    if (AdsHandler* ads = Get<AdsHandler>())
        ads->RemoveAirdrop(this);
    scene().Destroy(&gameObject(), 0.1f);
}

} // namespace rh
