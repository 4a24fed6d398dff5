#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "platform/assets/Template.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

// Records of prices, yields and configuration. Authored ones are filled by the level designer and read-only
// at run time.

namespace rh {

// One requirement line. For a craft item, collectablesItemCount.count is the base price of that resource.
struct NeedResource {
    // Never null in a record built here; every requirement gets its own amount object.
    std::shared_ptr<CollectablesItemCount> collectablesItemCount = std::make_shared<CollectablesItemCount>();
    std::int32_t fromLevel = 0;
    std::int32_t needResourceLevel = 0;
    Rect rect; // only the authoring tool uses it

    template <class V> static void Fields(V& v) {
        v("collectablesItemCount", &NeedResource::collectablesItemCount);
        v("fromLevel", &NeedResource::fromLevel);
        v("needResourceLevel", &NeedResource::needResourceLevel);
        v("rect", &NeedResource::rect);
    }
};

// One yield line of a resource source.
struct ProduceResource {
    std::shared_ptr<NeedResource> needResource; // null: nothing required to take from the source
    ResourceType produceResourceType = ResourceType::none;
    float produceCount = 0;
    float maxProduceCount = 0;
    float produceTime = 0;
    float stopDistance = 0;

    // Shallow: the copy shares needResource with this record.
    ProduceResource Clone() const { return *this; }

    template <class V> static void Fields(V& v) {
        v("needResource", &ProduceResource::needResource);
        v("produceResourceType", &ProduceResource::produceResourceType);
        v("produceCount", &ProduceResource::produceCount);
        v("maxProduceCount", &ProduceResource::maxProduceCount);
        v("produceTime", &ProduceResource::produceTime);
        v("stopDistance", &ProduceResource::stopDistance);
    }
};

// A requirement on another craft item's level, for the upgrade to forCraftLevel.
struct NeedOtherResource {
    std::int32_t forCraftLevel = 0;
    ResourceType needResource = ResourceType::none;
    std::int32_t needResourceLevel = 0;

    bool operator==(const NeedOtherResource&) const = default;

    template <class V> static void Fields(V& v) {
        v("forCraftLevel", &NeedOtherResource::forCraftLevel);
        v("needResource", &NeedOtherResource::needResource);
        v("needResourceLevel", &NeedOtherResource::needResourceLevel);
    }
};

// How an item's price grows per level and how long assembling takes.
struct CraftParameters {
    // Replaces coef for one step of the price formula.
    struct CoefOverride {
        std::int32_t forLevel = 0;
        float coef = 0;

        bool operator==(const CoefOverride&) const = default;

        template <class V> static void Fields(V& v) {
            v("forLevel", &CoefOverride::forLevel);
            v("coef", &CoefOverride::coef);
        }
    };

    float coef = 1;
    std::vector<CoefOverride> coefOverridesList;
    float craftTime = 1;
    float levelIncrement = 0;

    bool operator==(const CraftParameters&) const = default;

    template <class V> static void Fields(V& v) {
        v("coef", &CraftParameters::coef);
        v("coefOverridesList", &CraftParameters::coefOverridesList);
        v("craftTime", &CraftParameters::craftTime);
        v("levelIncrement", &CraftParameters::levelIncrement);
    }
};

// A named extra value of a configuration asset, read by tag.
struct AdditionalParameters {
    std::string paramName;
    std::string value;

    bool operator==(const AdditionalParameters&) const = default;

    template <class V> static void Fields(V& v) {
        v("paramName", &AdditionalParameters::paramName);
        v("value", &AdditionalParameters::value);
    }
};

// A survivor's carrying capacity for one resource per backpack step.
struct CollectorPrefs {
    ResourceType resourceType = ResourceType::none;
    float capacity = 0;

    bool operator==(const CollectorPrefs&) const = default;

    template <class V> static void Fields(V& v) {
        v("resourceType", &CollectorPrefs::resourceType);
        v("capacity", &CollectorPrefs::capacity);
    }
};

// A camera area; only developer tools read it.
struct WalkCollectParameters {
    float orthoSize = 0;
    Vector2 xArea;
    Vector2 zArea;

    bool operator==(const WalkCollectParameters&) const = default;

    template <class V> static void Fields(V& v) {
        v("orthoSize", &WalkCollectParameters::orthoSize);
        v("xArea", &WalkCollectParameters::xArea);
        v("zArea", &WalkCollectParameters::zArea);
    }
};

// A craft type with a level.
struct DebugData {
    ResourceType type = ResourceType::none;
    std::int32_t level = 1;

    bool operator==(const DebugData&) const = default;

    template <class V> static void Fields(V& v) {
        v("type", &DebugData::type);
        v("level", &DebugData::level);
    }
};

struct ResourceGOPrefab {
    ResourceType resourceType = ResourceType::none;
    TemplateRef gameObject;

    bool operator==(const ResourceGOPrefab&) const = default;

    template <class V> static void Fields(V& v) {
        v("resourceType", &ResourceGOPrefab::resourceType);
        v("gameObject", &ResourceGOPrefab::gameObject);
    }
};

struct CraftItemIcon {
    ResourceType resourceType = ResourceType::none;
    std::string sprite; // sprite name

    bool operator==(const CraftItemIcon&) const = default;

    template <class V> static void Fields(V& v) {
        v("resourceType", &CraftItemIcon::resourceType);
        v("sprite", &CraftItemIcon::sprite);
    }
};

struct PathBlockIcon {
    PathBlockType blockType = PathBlockType::none;
    std::string sprite; // sprite name

    bool operator==(const PathBlockIcon&) const = default;

    template <class V> static void Fields(V& v) {
        v("blockType", &PathBlockIcon::blockType);
        v("sprite", &PathBlockIcon::sprite);
    }
};

// One row of the panel's list of what an item still needs. Built at run time.
struct CraftItemNeedResources {
    std::vector<CollectablesItemCount> list;
    // Null until the row has requirements on other items.
    std::shared_ptr<std::vector<NeedOtherResource>> needOtherResourcesList;
    ResourceType craftItemResource = ResourceType::none;

    template <class V> static void Fields(V& v) {
        v("list", &CraftItemNeedResources::list);
        v("needOtherResourcesList", &CraftItemNeedResources::needOtherResourcesList);
        v("craftItemResource", &CraftItemNeedResources::craftItemResource);
    }
};

// One row of the survivor-upgrade list. Built at run time.
struct CollectorsUpgradeNeedResources {
    float needFood = 0;
    std::int32_t level = 0;
    ResourceType needCraftResource = ResourceType::none;

    bool operator==(const CollectorsUpgradeNeedResources&) const = default;

    template <class V> static void Fields(V& v) {
        v("needFood", &CollectorsUpgradeNeedResources::needFood);
        v("level", &CollectorsUpgradeNeedResources::level);
        v("needCraftResource", &CollectorsUpgradeNeedResources::needCraftResource);
    }
};

} // namespace rh
