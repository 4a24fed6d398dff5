/*
 * Looks up icons and drop templates by scanning the matching list in order, so the first entry for
 * a type wins and a miss logs an error.
 */
#include "core/SharedObjects.h"

#include "core/MainRefs.inl"
#include "platform/io/Log.h"

namespace rh {

void SharedObjects::Awake() {
    AnnounceService(this);
}

std::string SharedObjects::GetResourceSprite(ResourceType type) const {
    for (auto& icon : craftItemIcons)
        if (icon.resourceType == type)
            return icon.sprite;
    // An entry whose sprite is empty returns above without this error, so an empty result alone
    // does not prove the entry is missing.
    Log::Error("No icon for: " + EnumName(type));
    return {};
}

std::string SharedObjects::GetPathBlockSprite(PathBlockType type) const {
    for (auto& icon : pathBlockIcons)
        if (icon.blockType == type)
            return icon.sprite;
    Log::Error("No icon for: " + EnumName(type));
    return {};
}

TemplateRef SharedObjects::GetAirdropPrefab(ResourceType type) const {
    for (auto& p : goldenAirdropPrefabsList)
        if (p.resourceType == type)
            return p.gameObject;
    Log::Error("No object for: " + EnumName(type));
    return {};
}

} // namespace rh
