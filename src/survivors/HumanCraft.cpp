#include "survivors/HumanCraft.h"

namespace rh {

float HumanCraft::SkillValue(std::string_view tag, float fallback) const {
    if (!SOData)
        return fallback;
    return TaggedFloat(SOData->GetValueByTag(tag, "float"), fallback);
}

} // namespace rh
