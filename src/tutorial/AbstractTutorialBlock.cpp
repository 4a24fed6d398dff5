/*
 * Gives tutorial blocks their link to the running Tutorial and draws ids for new parts. Without a
 * Tutorial no block counts as current.
 */
#include "tutorial/AbstractTutorialBlock.h"

#include "core/MainRefs.inl"
#include "platform/services/Random.h"
#include "tutorial/Tutorial.h"

#include <algorithm>

namespace rh {

Tutorial* AbstractTutorialBlock::TheTutorial() const {
    return Get<Tutorial>();
}

bool AbstractTutorialBlock::IsCurrentBlock() const {
    const Tutorial* t = TheTutorial();
    return t && t->CheckActiveTutorialBlock(this);
}

// Draws until an id is unused, so at least one from 1000 to 9999 must be free.
int AbstractTutorialBlock::FreshId(const std::vector<AbstractTutorialBlockPart*>& parts) {
    for (;;) {
        const int id = Random::Global().RangeInt(1000, 10000);
        if (std::none_of(parts.begin(), parts.end(),
                         [id](const AbstractTutorialBlockPart* p) { return p->id == id; }))
            return id;
    }
}

} // namespace rh
