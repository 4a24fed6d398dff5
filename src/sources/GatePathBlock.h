#pragma once
#include "sources/PathBlock.h"

namespace rh {

// A gate of one or two leaves that swing (or slide) open once survivors have worked it open. The way
// through counts as open when the second leaf has finished moving.
class GatePathBlock : public PathBlock {
public:
    Ref<GameObject> gate;  // the first leaf; a one-leaf gate leaves it empty
    Ref<GameObject> gate1; // the second leaf
    Vector3 gateOpenPoint; // open local rotation (Euler degrees) or local position of each leaf
    Vector3 gate1OpenPoint;
    float gatesOpeningTime = 1.0f;
    bool isRotateToOpen = true;

    PathBlockType GetPathBlockType() const override { return PathBlockType::destroyablePathBlock; }

    template <class V> static void Fields(V& v) {
        PathBlock::Fields(v);
        v("gate", &GatePathBlock::gate);
        v("gate1", &GatePathBlock::gate1);
        v("gateOpenPoint", &GatePathBlock::gateOpenPoint);
        v("gate1OpenPoint", &GatePathBlock::gate1OpenPoint);
        v("gatesOpeningTime", &GatePathBlock::gatesOpeningTime);
        v("isRotateToOpen", &GatePathBlock::isRotateToOpen);
    }

protected:
    void ShowOpenedAtOnce() override;
    void PlayOpening() override;
};

} // namespace rh
