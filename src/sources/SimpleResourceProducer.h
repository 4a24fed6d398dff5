#pragma once
#include "sources/AbstractResourceProducer.h"

namespace rh {

// A source placed in a scene with the base behaviour only: timed trips, hidden for good when empty.
class SimpleResourceProducer : public AbstractResourceProducer {};

} // namespace rh
