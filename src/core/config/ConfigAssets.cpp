#include "core/config/ConfigAssets.h"

#include <memory>
#include <string>
#include <vector>

#include "core/config/CollectorSO.h"
#include "core/config/RequiredResourcesSO.h"
#include "core/config/ResourceProducerSO.h"
#include "core/config/StorageSO.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {
namespace {

// Every caller reads a requirement's amount at once, so authored nulls are refused when the file loads
// rather than crashing the first panel that shows the item.
void CheckRequirement(const std::shared_ptr<NeedResource>& need, const std::string& pointer,
                      ReadContext& ctx) {
    if (need && !need->collectablesItemCount)
        ctx.ErrorAt(pointer + "/collectablesItemCount", "a requirement must give its amount, not null");
}

void CheckRequirementList(const std::vector<std::shared_ptr<NeedResource>>& list, const std::string& pointer,
                          ReadContext& ctx) {
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = pointer + "/" + std::to_string(i);
        if (!list[i])
            ctx.ErrorAt(at, "a requirement line may not be null");
        CheckRequirement(list[i], at, ctx);
    }
}

// Adds a check that runs once the registered reader has filled the asset.
template <class T, class Check> void RegisterChecked(std::string_view name, Check check) {
    AssetType& type = TypeRegistry::Instance().RegisterAsset<T>(std::string(name));
    type.read = [read = type.read, check](Asset& a, const Json& j, ReadContext& ctx) {
        read(a, j, ctx);
        check(static_cast<const T&>(a), ctx);
    };
}

} // namespace

void RegisterConfigAssets() {
    TypeRegistry& registry = TypeRegistry::Instance();
    if (registry.FindAsset(RequiredResourcesSO::kTypeName))
        return; // already registered; wrapping the readers again would repeat every check

    RegisterChecked<RequiredResourcesSO>(RequiredResourcesSO::kTypeName,
                                         [](const RequiredResourcesSO& a, ReadContext& ctx) {
                                             CheckRequirementList(a.itemsList, "/itemsList", ctx);
                                         });
    RegisterChecked<StorageSO>(StorageSO::kTypeName, [](const StorageSO& a, ReadContext& ctx) {
        CheckRequirementList(a.needForCraftList, "/needForCraftList", ctx);
    });
    RegisterChecked<ResourceProducerSO>(
        ResourceProducerSO::kTypeName, [](const ResourceProducerSO& a, ReadContext& ctx) {
            for (size_t i = 0; i < a.itemsList.size(); ++i)
                CheckRequirement(a.itemsList[i].needResource,
                                 "/itemsList/" + std::to_string(i) + "/needResource", ctx);
        });
    registry.RegisterAsset<CollectorSO>(std::string(CollectorSO::kTypeName));
}

} // namespace rh
