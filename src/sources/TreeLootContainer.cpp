#include "sources/TreeLootContainer.h"

#include "platform/time/Time.h"

namespace rh {

void TreeLootContainer::SetHackedState(bool state) {
    isHacked = state;
    if (GameObject* closed = closedObject.Get())
        closed->SetActive(!state);
    if (GameObject* opened = openedObject.Get())
        opened->SetActive(state);
}

namespace {
Routine HideAfter(Ref<GameObject> obj, float seconds) {
    co_await Wait(seconds);
    if (GameObject* o = obj.Get())
        o->SetActive(false);
}
} // namespace

void HeapLootContainer::ResourceIsEmpty() {
    InstantLootContainer::ResourceIsEmpty();
    // Shown for two more frames, so that the piles are seen coming out of it.
    StartRoutine(HideAfter(gameObject().ref(), 2.0f * Time::DeltaTime()));
}

} // namespace rh
