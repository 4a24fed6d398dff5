#pragma once
#include "economy/AbstractStorage.h"

namespace rh {

// A storage with no behaviour of its own.
class StuffStorage : public AbstractStorage {};

} // namespace rh
