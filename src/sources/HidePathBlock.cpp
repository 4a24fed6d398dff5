#include "sources/HidePathBlock.h"

namespace rh {

void HidePathBlock::Start() {
    PathBlock::Start();
    ShowLook();
}

void HidePathBlock::ShowLook() {
    if (GameObject* closed = hideGO.Get())
        closed->SetActive(!isHacked);
    if (GameObject* opened = showGO.Get())
        opened->SetActive(isHacked);
}

void HidePathBlock::PlayOpening() {
    ShowLook();
    // The cleared model may have colliders of its own: they are collected inside the block's bounds.
    UpdateNavigation(true);
}

} // namespace rh
