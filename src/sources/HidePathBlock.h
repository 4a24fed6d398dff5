#pragma once
#include "sources/PathBlock.h"

namespace rh {

// A block whose closed model is swapped for its cleared one when survivors have worked it open: rubble
// pushed aside, a fallen fence set straight.
class HidePathBlock : public PathBlock {
public:
    Ref<GameObject> hideGO; // shown while closed
    Ref<GameObject> showGO; // shown once opened
    PathBlockType pathBlockType = PathBlockType::destroyablePathBlock;

    void Start() override;
    PathBlockType GetPathBlockType() const override { return pathBlockType; }

    template <class V> static void Fields(V& v) {
        PathBlock::Fields(v);
        v("hideGO", &HidePathBlock::hideGO);
        v("showGO", &HidePathBlock::showGO);
        v("pathBlockType", &HidePathBlock::pathBlockType);
    }

protected:
    void ShowOpenedAtOnce() override { ShowLook(); }
    void PlayOpening() override;

private:
    void ShowLook();
};

} // namespace rh
