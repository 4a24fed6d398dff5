#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "core/config/TaggedValue.h"

namespace rh {

// What every buildable or lootable thing's asset answers, so that the scheduler, the panels and the
// registry can treat craft items, storages and sources alike.
//
// An asset kind that cannot answer an operation logs an error naming the asset and the operation and
// returns a safe value (none, 0, an empty list, default parameters): a wrongly wired scene degrades and
// says so instead of stopping the game.
class IScriptableObjectData {
public:
    virtual ~IScriptableObjectData() = default;

    // A new list holding the asset's own requirement records: changing the list does not change the
    // asset, but the records are shared with it and are read-only.
    virtual std::vector<std::shared_ptr<NeedResource>> GetNeedResourceList() const = 0;
    virtual ResourceType GetCraftItem() const = 0;
    virtual float GetStopingDistance() const = 0;
    virtual float GetAssembleTime() const = 0;
    virtual std::int32_t GetCollectorsCount() const = 0;
    virtual const CraftParameters& GetCraftParameters() const = 0;
    virtual TaggedValue GetValueByTag(std::string_view tag, std::string_view returnType) const = 0;
    virtual float GetTakeResourceCount() const = 0;
    virtual const std::vector<NeedOtherResource>& GetNeedOtherResourceList() const = 0;
    virtual void SetNeedResourceList(const std::vector<std::shared_ptr<NeedResource>>& list) = 0;
    virtual const std::vector<AdditionalParameters>& GetAdditionalParameters() const = 0;
};

} // namespace rh
