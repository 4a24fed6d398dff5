#pragma once
#include "core/CollectablesItemCount.h"
#include "core/CollectorCraftData.h"
#include "core/SavedRecords.h"
#include "core/Vector3Serialized.h"
#include "persistence/SaveMapping.h"
#include "persistence/SavingData.h"

#include <string_view>

// The class names of the saved records in the file: the record class names, without a namespace, in
// the game's record library. Renaming one makes older saves unreadable.

namespace rh {

inline constexpr std::string_view kSaveRecordLibrary =
    "Railhaven, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace rh

namespace rh::nrbf {

#define RH_SAVE_RECORD_CLASS(Type)                                                                           \
    template <> struct RecordClass<Type> { static constexpr std::string_view name = #Type; }

RH_SAVE_RECORD_CLASS(SavingData);
RH_SAVE_RECORD_CLASS(CraftItemData);
RH_SAVE_RECORD_CLASS(CollectablesItemCount);
RH_SAVE_RECORD_CLASS(CollectorData);
RH_SAVE_RECORD_CLASS(CollectorCraftData);
RH_SAVE_RECORD_CLASS(LootContainerState);
RH_SAVE_RECORD_CLASS(ResourceProducerState);
RH_SAVE_RECORD_CLASS(TransportState);
RH_SAVE_RECORD_CLASS(AirdropData);
RH_SAVE_RECORD_CLASS(Vector3Serialized);

#undef RH_SAVE_RECORD_CLASS

} // namespace rh::nrbf
