#pragma once
// Tutorials for tests of the game's gates: one step per name, each waiting for any signal, as the
// senders key on the step's name.
#include "platform/scene/GameObject.h"
#include "tutorial/Tutorial.h"
#include "tutorial/blocks/TutorialWaitBlocks.h"

#include <string>
#include <vector>

namespace rh::test {

inline void UseNamedSteps(Tutorial& t, const std::vector<std::string>& tags) {
    auto* block = t.gameObject().GetComponent<DelayForSignalByTagTutorial>();
    if (!block)
        block = t.gameObject().AddComponent<DelayForSignalByTagTutorial>();
    block->dataList.clear();
    block->isGoal = false;
    t.stepDatasList.clear();
    for (size_t i = 0; i < tags.size(); ++i) {
        DelayForSignalByTagDataTutorial part;
        part.id = 1000 + static_cast<int>(i);
        part.tag = tags[i];
        block->dataList.push_back(part);
        t.stepDatasList.push_back({block->RefAs<AbstractTutorialBlock>(), part.id});
    }
}

} // namespace rh::test
