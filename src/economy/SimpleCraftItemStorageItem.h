#pragma once
#include "economy/RequiredResourcesCraftItem.h"

namespace rh {

// A tool or building that, once built, is also one stored unit in the storage of its type.
class SimpleCraftItemStorageItem : public RequiredResourcesCraftItem, public IStorageItem {};

} // namespace rh
