/*
 * Turns reported mouse, touch and key changes into two views of one frame: state the getters
 * answer from, and a list of pointer events in arrival order. BeginFrame must run before a frame's
 * changes are fed, since it clears the one-frame flags, the deltas and the list. Mouse and touch
 * feeders update both views; key changes touch only the flags. Repeated or impossible reports are
 * dropped at the feeder, so a flag or event stands for a real change.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace rh {

// Returns -1 for Unknown (0), for Count and for values outside the enum, so callers can index the
// key arrays after one sign check.
int Input::KeyIndex(Key k) {
    int i = static_cast<int>(k);
    return i > 0 && i < static_cast<int>(Key::Count) ? i : -1;
}

Touch* Input::Find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
    return const_cast<Input*>(this)->Find(fingerId);
}

// Held buttons, held keys and the mouse position carry over; what is cleared here describes a
// single frame.
void Input::BeginFrame() {
    ++batch_;
    mouseDelta_ = {};
    wheel_ = 0.0f;
    pressed_.fill(false);
    released_.fill(false);
    keyPressed_.fill(false);
    keyReleased_.fill(false);
    events_.clear();
    // Finished touches stay listed until the next frame so the game can see their last phase. They
    // must go before the loop below, which would turn them back into Stationary.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

// Several moves in one frame add up in mouseDelta_, while each event keeps its own step: moves of
// 3 and 4 give a delta of 7 and two events.
void Input::MouseMove(Vector2 p) {
    Vector2 d = p - mousePosition_;
    mouseDelta_ += d;
    mousePosition_ = p;
    events_.push_back({PointerEventType::Move, kMousePointer, 0, p, d, 0.0f});
}

void Input::MouseButton(int button, bool down, Vector2 p) {
    // The move is recorded first, so a reader of the events sees the pointer arrive before the
    // button changes there. This happens even when the button number is then refused.
    if (p != mousePosition_)
        MouseMove(p);
    if (button < 0 || button >= kMouseButtons)
        return;
    auto b = static_cast<size_t>(button);
    // A repeated report of the same state is no change.
    if (held_[b] == down)
        return;
    held_[b] = down;
    (down ? pressed_ : released_)[b] = true;
    events_.push_back(
        {down ? PointerEventType::Down : PointerEventType::Up, kMousePointer, button, p, {}, 0.0f});
}

void Input::MouseWheel(float steps) {
    if (steps == 0.0f)
        return;
    wheel_ += steps;
    events_.push_back({PointerEventType::Wheel, kMousePointer, 0, mousePosition_, {}, steps});
}

void Input::TouchDown(int fingerId, Vector2 p) {
    // Reusing the entry keeps one touch per finger id, which Find relies on as it returns the
    // first match.
    if (Touch* t = Find(fingerId)) {
        // A finger reported down twice (a lost up): the old contact is cancelled, a new one begins.
        events_.push_back({PointerEventType::Cancel, fingerId, 0, t->position, {}, 0.0f});
        *t = Touch{fingerId, p, {}, TouchPhase::Began};
    } else {
        touches_.push_back(Touch{fingerId, p, {}, TouchPhase::Began});
    }
    events_.push_back({PointerEventType::Down, fingerId, 0, p, {}, 0.0f});
}

void Input::TouchMove(int fingerId, Vector2 p) {
    Touch* t = Find(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
        return;
    Vector2 d = p - t->position;
    t->deltaPosition += d;
    t->position = p;
    // A touch that moves in its first frame still reads as Began, so its start is not lost to
    // polling readers.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
    events_.push_back({PointerEventType::Move, fingerId, 0, p, d, 0.0f});
}

void Input::TouchUp(int fingerId, Vector2 p) {
    Touch* t = Find(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
        return;
    // A lift at a new place becomes a move followed by the up, so the last stretch is counted in
    // deltaPosition.
    if (p != t->position)
        TouchMove(fingerId, p);
    t = Find(fingerId);
    t->phase = TouchPhase::Ended;
    events_.push_back({PointerEventType::Up, fingerId, 0, p, {}, 0.0f});
}

void Input::TouchCancel(int fingerId) {
    Touch* t = Find(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
        return;
    t->phase = TouchPhase::Canceled;
    events_.push_back({PointerEventType::Cancel, fingerId, 0, t->position, {}, 0.0f});
}

void Input::KeyChange(Key key, bool down) {
    int i = KeyIndex(key);
    if (i < 0)
        return;
    auto k = static_cast<size_t>(i);
    // Key repeat reports "down" again while held; only changes count.
    if (keyHeld_[k] == down)
        return;
    keyHeld_[k] = down;
    (down ? keyPressed_ : keyReleased_)[k] = true;
}

void Input::ReleaseAll() {
    for (int b = 0; b < kMouseButtons; ++b)
        if (held_[static_cast<size_t>(b)])
            MouseButton(b, false, mousePosition_);
    for (size_t k = 0; k < kKeys; ++k)
        if (keyHeld_[k])
            KeyChange(static_cast<Key>(k), false);
    // TouchCancel looks touches up by id and ignores those already ended or cancelled, so passing
    // it each listed id is enough.
    std::vector<int> ids;
    for (const Touch& t : touches_)
        ids.push_back(t.fingerId);
    for (int id : ids)
        TouchCancel(id);
}

void Input::Reset() {
    // The batch keeps counting, so readers never mistake a fresh state's events for ones already read.
    const std::uint64_t batch = batch_ + 1;
    *this = Input();
    batch_ = batch;
}

bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < kMouseButtons && held_[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && pressed_[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && released_[static_cast<size_t>(b)];
}
bool Input::GetKey(Key key) const {
    int i = KeyIndex(key);
    return i >= 0 && keyHeld_[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(Key key) const {
    int i = KeyIndex(key);
    return i >= 0 && keyPressed_[static_cast<size_t>(i)];
}
bool Input::GetKeyUp(Key key) const {
    int i = KeyIndex(key);
    return i >= 0 && keyReleased_[static_cast<size_t>(i)];
}

} // namespace rh
