#include "platform/tween/SequenceTween.h"

#include "platform/io/Log.h"

#include <algorithm>
#include <cmath>

namespace rh {

SequenceTween::SequenceTween() : Tween(0.0f, Ease::Linear) {}

bool SequenceTween::CanTake(const std::shared_ptr<Tween>& tween) const {
    if (!IsActive() || HasBegun() || IsNested())
        return false;
    if (!tween || tween.get() == this || !tween->IsActive() || tween->IsNested() || tween->HasBegun()) {
        Log::Warning(
            "Tween sequence: a tween that is inactive, playing or already in a sequence was not added");
        return false;
    }
    return true;
}

void SequenceTween::Insert(const std::shared_ptr<Tween>& tween, double start) {
    if (tween->Loops() < 0)
        Log::Warning("Tween sequence: a tween looping forever plays once inside a sequence");
    tween->MarkNested();
    Item item{tween, start, tween->Span(), false};
    items_.push_back(item);
    lastStart_ = start;
    length_ = std::max(length_, start + item.span);
    SetDuration(static_cast<float>(length_));
}

bool SequenceTween::Append(const std::shared_ptr<Tween>& tween) {
    if (!CanTake(tween))
        return false;
    Insert(tween, length_);
    return true;
}

bool SequenceTween::Join(const std::shared_ptr<Tween>& tween) {
    if (!CanTake(tween))
        return false;
    Insert(tween, lastStart_);
    return true;
}

bool SequenceTween::AppendInterval(float seconds) {
    if (!IsActive() || HasBegun() || IsNested())
        return false;
    lastStart_ = length_;
    if (std::isfinite(seconds) && seconds > 0.0f)
        length_ += seconds;
    SetDuration(static_cast<float>(length_));
    return true;
}

void SequenceTween::Apply(std::int64_t, double fraction, bool forward) {
    const double eased =
        GetEase() == Ease::Linear ? fraction : EvaluateEase(GetEase(), static_cast<float>(fraction));
    RenderAt(eased * Duration(), forward);
}

void SequenceTween::OnPlayEnded(std::int64_t loop) {
    // Show the end of the play that finished, so nested tweens reach their ends and call back, before
    // the next play rewinds them.
    const bool forward = !(GetLoopType() == LoopType::Yoyo && loop % 2 == 1);
    RenderAt(forward ? Duration() : 0.0, forward);
    for (auto& item : items_)
        item.atEnd = false;
}

void SequenceTween::OnEnded(bool completed) {
    // Copied: an ended tween's callbacks may reach back into this sequence.
    auto items = items_;
    for (auto& item : items)
        item.tween->EndWithParent(completed);
}

void SequenceTween::RenderAt(double position, bool forward) {
    // Tweens ahead of `position` are rewound first, the latest first; then the others in order. Where
    // several tweens drive the same value, the one playing at `position` writes last.
    for (size_t i = items_.size(); i-- > 0;) {
        if (!IsActive())
            return;
        if (items_[i].start > position)
            Seek(items_[i], position, forward);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!IsActive())
            return;
        if (items_[i].start <= position)
            Seek(items_[i], position, forward);
    }
}

void SequenceTween::Seek(Item& item, double position, bool forward) {
    // Held while its setter and callback run, whatever they do to this sequence.
    std::shared_ptr<Tween> tween = item.tween;
    if (!tween->IsActive())
        return;
    if (!tween->PassesGuard()) {
        tween->Kill();
        return;
    }
    const double local = position - item.start;
    if (!tween->HasBegun()) {
        if (local < tween->Delay())
            return;
        tween->BeginNow();
    }
    const double clamped = std::clamp(local, 0.0, item.span);
    tween->RenderAtTime(clamped);
    const bool reachedEnd = clamped >= item.span;
    if (reachedEnd && forward && !item.atEnd) {
        item.atEnd = true;
        tween->FirePassComplete();
    } else if (!reachedEnd) {
        item.atEnd = false;
    }
}

} // namespace rh
