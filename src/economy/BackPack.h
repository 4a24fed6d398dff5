#pragma once
#include "economy/RequiredResourcesCraftItem.h"

namespace rh {

// The survivors' backpack: only its level matters, scaling what every survivor carries.
class BackPack : public RequiredResourcesCraftItem {};

} // namespace rh
