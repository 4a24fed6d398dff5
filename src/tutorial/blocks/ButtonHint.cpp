/*
 * Points the player at a button with up to three pieces: a copy above the cover, a bouncing
 * pointer and a tip text. Show builds those the look asks for, Follow moves pointer and tip to the
 * button's screen point, and Remove takes everything down.
 */
#include "tutorial/blocks/ButtonHint.h"

#include "platform/scene/GameObject.h"
#include "tutorial/AbstractTutorialBlock.h"
#include "tutorial/blocks/TipView.h"

namespace rh {

void ButtonHint::Show(Component& owner, GameObject& button, const AbstractTutorialBlockPart& part,
                      const Look& look) {
    // Clears an earlier hint first, since the references to its pieces are overwritten below.
    Remove();
    if (look.copyAboveCover)
        if (GameObject* c = TipView::CopyAbove(owner, button, look.folder))
            copy_ = c->ref();
    if (look.pointerPrefab)
        if (GameObject* p = TipView::Create(owner, look.pointerPrefab, look.folder)) {
            pointer_ = p->ref();
            TipView::Bounce(p);
        }
    if (look.tipPrefab && !look.tipText.empty())
        if (GameObject* t = TipView::Create(owner, look.tipPrefab, look.folder)) {
            tip_ = t->ref();
            TipView::SetTipText(t, part.GetIDTag(), look.tipText);
        }
    // Must be stored before Follow, which shifts the tip by it.
    correction_ = look.correction;
    Follow(&button);
}

void ButtonHint::Follow(const GameObject* button) {
    TipView::MirrorInteractable(copy_, button);
    Vector2 at;
    // Without a button or a screen point, pointer and tip stay where they were.
    if (!button || !TipView::ScreenPointOf(*button, at))
        return;
    TipView::PlaceAt(pointer_.Get(), at, {});
    TipView::PlaceAt(tip_.Get(), at, correction_);
}

void ButtonHint::Remove() {
    TipView::Remove(copy_);
    TipView::Remove(pointer_);
    TipView::Remove(tip_);
}

} // namespace rh
