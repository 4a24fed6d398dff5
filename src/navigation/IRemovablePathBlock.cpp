/*
 * Turns a marker pointer into a handle tied to its component's life token; null gives an empty
 * handle.
 */
#include "navigation/IRemovablePathBlock.h"

#include "platform/scene/Component.h"

namespace rh {

Ref<IRemovablePathBlock> PathBlockRef(IRemovablePathBlock* block) {
    auto* component = dynamic_cast<Component*>(block);
    if (!component)
        return {};
    return Ref<IRemovablePathBlock>(block, component->LifeTokenPtr());
}

} // namespace rh
