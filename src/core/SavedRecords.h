#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "core/OrderedMap.h"
#include "core/Vector3Serialized.h"

// Records written to the save file, with exactly these fields in this order. Owners hold them by
// std::shared_ptr: the save holds the very object the live component fills.

namespace rh {

// The state of one craft item (building, tool, storage).
struct CraftItemData {
    std::int32_t level = 0;
    // Resources delivered toward the next level, or a storage's stock.
    std::vector<std::shared_ptr<CollectablesItemCount>> collectedList;
    bool isInImproveProgress = false;
    std::string id;
    std::string name; // informative only

    template <class V> static void Fields(V& v) {
        v("level", &CraftItemData::level);
        v("collectedList", &CraftItemData::collectedList);
        v("isInImproveProgress", &CraftItemData::isInImproveProgress);
        v("id", &CraftItemData::id);
        v("name", &CraftItemData::name);
    }
};

// One survivor.
struct CollectorData {
    std::int32_t prefabIndex = 0; // index into the survivor templates
    bool isEnable = false;
    std::int32_t hairIndex = 0;
    Vector3Serialized pos;
    std::string id; // vehicles re-seat survivors by it

    bool operator==(const CollectorData&) const = default;

    template <class V> static void Fields(V& v) {
        v("prefabIndex", &CollectorData::prefabIndex);
        v("isEnable", &CollectorData::isEnable);
        v("hairIndex", &CollectorData::hairIndex);
        v("pos", &CollectorData::pos);
        v("id", &CollectorData::id);
    }
};

// One loot container.
struct LootContainerState {
    std::string id;
    bool isHacked = false; // opened
    bool isEnable = false;
    bool isVisible = false;
    std::string name; // informative only

    bool operator==(const LootContainerState&) const = default;

    template <class V> static void Fields(V& v) {
        v("id", &LootContainerState::id);
        v("isHacked", &LootContainerState::isHacked);
        v("isEnable", &LootContainerState::isEnable);
        v("isVisible", &LootContainerState::isVisible);
        v("name", &LootContainerState::name);
    }
};

// One resource source.
struct ResourceProducerState {
    std::string id;
    bool isEnable = false;
    bool isVisible = false; // its scene object is active
    std::int32_t level = 0;
    InsertionOrderedMap<ResourceType, float> resourceGiven; // how much was already taken
    Vector3Serialized pos;
    Vector3Serialized rot; // Euler degrees
    ResourceProducerType producerType = ResourceProducerType::none;
    std::vector<std::shared_ptr<CollectablesItemCount>> resourcesList; // contents of a run-time source
    // Absent unless the source lives inside a container; kept apart from an empty id so that a load
    // writes back what it read.
    std::optional<std::string> producerContainerId;
    std::string name; // informative only

    template <class V> static void Fields(V& v) {
        v("id", &ResourceProducerState::id);
        v("isEnable", &ResourceProducerState::isEnable);
        v("isVisible", &ResourceProducerState::isVisible);
        v("level", &ResourceProducerState::level);
        v("resourceGiven", &ResourceProducerState::resourceGiven);
        v("pos", &ResourceProducerState::pos);
        v("rot", &ResourceProducerState::rot);
        v("producerType", &ResourceProducerState::producerType);
        v("resourcesList", &ResourceProducerState::resourcesList);
        v("producerContainerId", &ResourceProducerState::producerContainerId);
        v("name", &ResourceProducerState::name);
    }
};

// One vehicle.
struct TransportState {
    Vector3Serialized pos;
    Vector3Serialized rot;                      // Euler degrees
    float stateIndex = 0;                       // 0: parked at home
    std::vector<std::string> collectorsIDsList; // survivors on board
    std::string id;

    bool operator==(const TransportState&) const = default;

    template <class V> static void Fields(V& v) {
        v("pos", &TransportState::pos);
        v("rot", &TransportState::rot);
        v("stateIndex", &TransportState::stateIndex);
        v("collectorsIDsList", &TransportState::collectorsIDsList);
        v("id", &TransportState::id);
    }
};

// One golden drop lying in the world.
struct AirdropData {
    float posX = 0;
    float posY = 0;
    float posZ = 0;
    float rotX = 0; // Euler degrees
    float rotY = 0;
    float rotZ = 0;
    float count = 0;
    ResourceType resourceType = ResourceType::none;

    bool operator==(const AirdropData&) const = default;

    template <class V> static void Fields(V& v) {
        v("posX", &AirdropData::posX);
        v("posY", &AirdropData::posY);
        v("posZ", &AirdropData::posZ);
        v("rotX", &AirdropData::rotX);
        v("rotY", &AirdropData::rotY);
        v("rotZ", &AirdropData::rotZ);
        v("count", &AirdropData::count);
        v("resourceType", &AirdropData::resourceType);
    }
};

} // namespace rh
