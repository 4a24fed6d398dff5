/*
 * Lays out the root canvases, raycasts pointer positions against the registered graphics, and
 * calls handlers found by walking up from the hit object. EarlyFrame makes the layout, refreshes
 * the mouse's hover and then feeds queued input through the same pointer methods that other code
 * may call directly; LateFrame clears the per-frame state. Layout and raycasts share a growing
 * range of drawing numbers, in which passStart_ separates current elements from stale ones.
 * Handlers may change the pointer list, so the press, move and release code hands them copies and
 * looks the entry up again before storing results.
 */
#include "platform/ui/EventSystem.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace rh {

namespace {

// The nearest handler of kind I at or above `from`, on an active and enabled component.
template <class I> I* FindHandler(GameObject* from, GameObject** owner = nullptr) {
    for (GameObject* o = from; o; o = o->parent()) {
        // An inactive object is passed over rather than ending the walk, since its parent may
        // still be active.
        if (!o->activeInHierarchy())
            continue;
        for (const auto& c : o->Components()) {
            if (c->IsDestroyRequested() || !c->isActiveAndEnabled())
                continue;
            // Within one object the first matching component in list order wins.
            if (I* h = dynamic_cast<I*>(c.get())) {
                if (owner)
                    *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

// Calls `fn` on the handler of kind I on `target` (or above it), if the object is still there.
template <class I, class Fn> void Send(const Ref<GameObject>& target, Fn&& fn) {
    // The handler is looked up at the moment of the call, so one disabled since the press is
    // skipped and a handler further up may receive the call instead.
    if (GameObject* o = target.Get())
        if (I* h = FindHandler<I>(o))
            fn(*h);
}

bool BlocksWorld(const Graphic* g) {
    return g && !g->worldSurface;
}

} // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // Whatever the window's input holds now happened before this engine existed.
    inputBatch_ = engine.input().batch();
    inputRead_ = engine.input().events().size();
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Of(Engine& engine) {
    return engine.GetSystem<EventSystem>();
}

EventSystem* EventSystem::Current() {
    Engine* e = Engine::Current();
    return e ? Of(*e) : nullptr;
}

void EventSystem::AddCanvas(Canvas& c) {
    // Removing first keeps one entry per canvas and puts a re-enabled one last. That order decides
    // between canvases of equal sortingOrder in Layout.
    RemoveCanvas(c);
    canvases_.push_back(c.RefAs<Canvas>());
}
void EventSystem::RemoveCanvas(Canvas& c) {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &c; });
}
void EventSystem::AddGraphic(Graphic& g) {
    RemoveGraphic(g);
    graphics_.push_back(g.RefAs<Graphic>());
}
void EventSystem::RemoveGraphic(Graphic& g) {
    std::erase_if(graphics_, [&](const Ref<Graphic>& r) { return !r || r.Get() == &g; });
}
std::vector<Canvas*> EventSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& c : canvases_)
        if (Canvas* p = c.Get())
            out.push_back(p);
    return out;
}

void EventSystem::SetScreenSize(int width, int height) {
    fixedScreen_ = true;
    // At least 1 pixel each way: a size of 0 would put log2(0) into a canvas's scale.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

Camera* EventSystem::MainCamera() {
    Camera* c = camera_.Get();
    // The remembered camera is checked on every call, so disabling, deactivating or retagging it
    // leads to a new search. While no main camera is found, nothing is remembered and each call
    // searches again.
    if (!c || !c->enabled() || !c->gameObject().activeInHierarchy() || !c->CompareTag("MainCamera")) {
        // A scene-wide search: only when the camera we knew is gone.
        c = Camera::MainIn(engine_.scene());
        camera_ = c ? c->RefAs<Camera>() : Ref<Camera>();
    }
    return c;
}

Vector2 EventSystem::ScreenSize() {
    if (fixedScreen_)
        return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    if (Camera* c = MainCamera())
        return {static_cast<float>(c->pixelWidth()), static_cast<float>(c->pixelHeight())};
    // A default-constructed camera supplies the fallback size.
    Camera probe;
    return {static_cast<float>(probe.pixelWidth()), static_cast<float>(probe.pixelHeight())};
}

void EventSystem::Layout() {
    // Stamped before the early return, so a frame without canvases also counts as laid out and its
    // events don't repeat the pass.
    laidOutFrame_ = engine_.time().frameCount;
    std::vector<Canvas*> roots;
    for (const auto& ref : canvases_)
        if (Canvas* c = ref.Get(); c && c->IsRoot())
            roots.push_back(c);
    if (roots.empty()) {
        passStart_ = nextOrder_; // nothing is laid out now
        return;                  // and a scene with no UI costs nothing, not even the camera search
    }
    const Vector2 size = ScreenSize();
    // A stable sort keeps canvases of equal sortingOrder in the order they were enabled, so the
    // later one is numbered higher and drawn above.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Numbers keep growing from pass to pass, so an element left out of this pass (its canvas switched
    // off) is recognised by its old number.
    if (nextOrder_ > (1 << 30))
        nextOrder_ = 0;
    int order = nextOrder_;
    // If one pass hands out 0 to 9, the next starts at 10, and a skipped element still holding 7
    // fails the passStart test in Graphic::Hits.
    passStart_ = order;
    for (Canvas* c : roots)
        c->Layout(static_cast<int>(size.x), static_cast<int>(size.y), order);
    nextOrder_ = order;
}

void EventSystem::EnsureLayout() {
    // Inside a frame the pass of its start holds; between frames (the runner, tests) the tree may have
    // changed since, so every injected event lays out afresh.
    if (!inFrame_ || laidOutFrame_ != engine_.time().frameCount)
        Layout();
}

Graphic* EventSystem::Raycast(Vector2 screen) {
    EnsureLayout();
    Graphic* best = nullptr;
    // Below every number that can pass Hits, as passStart_ is never negative, so the first hit is
    // always taken.
    int bestOrder = -1;
    for (const auto& ref : graphics_) {
        Graphic* g = ref.Get();
        if (!g || !g->Hits(screen, passStart_))
            continue;
        const int order = g->rectTransform()->drawOrder();
        if (order > bestOrder) {
            best = g;
            bestOrder = order;
        }
    }
    return best;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
    EnsureLayout();
    std::vector<Graphic*> out;
    for (const auto& ref : graphics_)
        if (Graphic* g = ref.Get(); g && g->Hits(screen, passStart_))
            out.push_back(g);
    std::sort(out.begin(), out.end(), [](const Graphic* a, const Graphic* b) {
        return a->rectTransform()->drawOrder() > b->rectTransform()->drawOrder();
    });
    return out;
}

float EventSystem::DragThresholdPixels(const GameObject* pressed) const {
    const Canvas* canvas = pressed ? pressed->GetComponentInParent<Canvas>(true) : nullptr;
    // With nothing pressed, or a press outside any canvas, the first registered canvas that still
    // exists lends its scale.
    if (!canvas)
        for (const auto& c : canvases_)
            if ((canvas = c.Get()))
                break;
    // A dragThreshold of 10 on a canvas of scale 2.5 comes to 25 pixels.
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    return dragThreshold * scale;
}

// Finds the pointer's entry or adds one. The reference is good only until the list changes, so it
// must be fetched again after a handler has run.
EventSystem::Pointer& EventSystem::State(int pointerId) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == pointerId)
            return p;
    Pointer p;
    p.data.pointerId = pointerId;
    pointers_.push_back(p);
    return pointers_.back();
}

const EventSystem::Pointer* EventSystem::FindPointer(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId)
            return &p;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    // The mouse counts while merely hovering; a finger counts only while it is down or in the
    // frame it lifted.
    return p && p->overUi && (pointerId == kMousePointer || p->down || p->releasedThisFrame);
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    // Hover follows the hit object, not the handler: moving between two children whose handler
    // sits on their shared parent sends that parent an exit and then an enter.
    if (p.data.pointerEnter.Get() == hit)
        return;
    Ref<GameObject> old = p.data.pointerEnter;
    // Switched before either call, so the exit handler already finds the new object in
    // pointerEnter.
    p.data.pointerEnter = hit ? hit->ref() : Ref<GameObject>();
    Send<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    Send<IPointerEnterHandler>(p.data.pointerEnter,
                               [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::PointerDown(int pointerId, Vector2 screen) {
    if (const Pointer* known = FindPointer(pointerId); known && known->down)
        PointerCancel(pointerId); // a lost release: the old press ends without a click
    Graphic* hit = Raycast(screen);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    Pointer& p = State(pointerId);
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    p.data.pressPosition = screen;
    p.data.dragging = false;
    p.data.eligibleForClick = true;
    p.data.rawPointerPress = hitObject ? hitObject->ref() : Ref<GameObject>();
    p.down = true;
    p.pressedThisFrame = true;
    // Fixed for the whole press: PointerMove copies it into overUi while the pointer is down, so a
    // drag begun on a panel stays the UI's after sliding off it, and one begun on the world stays
    // the world's.
    p.pressedOnUi = BlocksWorld(hit);
    p.overUi = p.pressedOnUi;
    UpdateHover(p, hitObject);

    GameObject* pressOwner = nullptr;
    GameObject* dragOwner = nullptr;
    IPointerDownHandler* down = FindHandler<IPointerDownHandler>(hitObject, &pressOwner);
    // Without a down handler, the object of the nearest click handler holds the press, and Release
    // compares it with the object under the lift.
    if (!down)
        FindHandler<IPointerClickHandler>(hitObject, &pressOwner);
    // The drag target is found separately, so a button inside a scrolling list can hold the press
    // while the list receives the drag.
    FindHandler<IDragHandler>(hitObject, &dragOwner);
    p.data.pointerPress = pressOwner ? pressOwner->ref() : Ref<GameObject>();
    p.data.pointerDrag = dragOwner ? dragOwner->ref() : Ref<GameObject>();
    if (down) {
        // Copy: the handler may add pointers (and so move this one in the list).
        PointerEventData data = p.data;
        down->OnPointerDown(data);
        // Fetched again because p may have moved, and stored so that what the handler changed in
        // the data is kept.
        State(pointerId).data = data;
    }
}

void EventSystem::PointerMove(int pointerId, Vector2 screen) {
    Graphic* hit = Raycast(screen);
    Pointer& p = State(pointerId);
    const Vector2 delta = screen - p.data.position;
    p.data.delta = delta;
    p.data.position = screen;
    // Sums the frame's moves, while data.delta holds only the latest: moves of 3 and then 4 pixels
    // leave a delta of 4 and a frameDelta of 7.
    p.frameDelta += delta;
    p.overUi = p.down ? p.pressedOnUi : BlocksWorld(hit);
    UpdateHover(p, hit ? &hit->gameObject() : nullptr);
    if (!p.down)
        return;
    PointerEventData data = p.data;
    // Distance is measured from the press position, not along the path, so small jitter never adds
    // up to a drag. Once set, dragging stays on until release, even if the pointer returns to
    // where it started.
    if (!data.dragging &&
        Vector2::Distance(data.pressPosition, screen) >= DragThresholdPixels(data.rawPointerPress.Get())) {
        data.dragging = true;
        data.eligibleForClick = false;
        Send<IBeginDragHandler>(data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The move that crosses the threshold sends the begin call and the first drag call together.
    if (data.dragging)
        Send<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
    State(pointerId).data = data;
}

void EventSystem::PointerUp(int pointerId, Vector2 screen) {
    const Pointer* known = FindPointer(pointerId);
    // A lift without a matching press, such as one after a cancel, is ignored.
    if (!known || !known->down)
        return;
    // A lift at a new position is treated as a move first, so a fast swipe with no move events in
    // between can still become a drag and lose its click.
    if (screen != known->data.position)
        PointerMove(pointerId, screen);
    Graphic* hit = Raycast(screen);
    Release(pointerId, hit ? &hit->gameObject() : nullptr, true);
}

// PointerUp passes the object under the lift and allows a click; PointerCancel passes no object
// and forbids it. Both still send the up call, and the drag's end if one was under way, so
// handlers can undo their pressed state.
void EventSystem::Release(int pointerId, GameObject* hitObject, bool mayClick) {
    Pointer& p = State(pointerId);
    p.down = false;
    p.releasedThisFrame = true;
    PointerEventData data = p.data;
    if (!mayClick)
        data.eligibleForClick = false;
    Send<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickOwner = nullptr;
    IPointerClickHandler* click = FindHandler<IPointerClickHandler>(hitObject, &clickOwner);
    // The click handler under the lift must be on the object that took the press. If the press
    // went to a down handler on a child, a click handler on its parent is not called.
    if (click && data.eligibleForClick && !data.dragging && clickOwner == data.pointerPress.Get())
        click->OnPointerClick(data);
    if (data.dragging)
        Send<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Fetched again because the handlers above may have changed the list.
    Pointer& after = State(pointerId);
    after.data = data;
    // The press is cleared only after all its calls are sent, since they need its targets and the
    // dragging flag.
    after.data.dragging = false;
    after.data.pointerPress.Reset();
    after.data.pointerDrag.Reset();
    after.data.rawPointerPress.Reset();
    // A finger that lifts is over nothing any more; the mouse stays where it is.
    if (!mayClick || pointerId != kMousePointer)
        UpdateHover(after, nullptr);
}

void EventSystem::Wheel(float steps) {
    // Adds the mouse's entry if it has none yet; the wheel event carries steps, and the position
    // is the last one known.
    Pointer& mouse = State(kMousePointer);
    Graphic* hit = Raycast(mouse.data.position);
    // The world surface counts as no UI here, so wheel steps over it go to the world.
    if (GameObject* o = hit && !hit->worldSurface ? &hit->gameObject() : nullptr)
        if (IScrollHandler* h = FindHandler<IScrollHandler>(o)) {
            PointerEventData data = mouse.data;
            data.scrollDelta = steps;
            h->OnScroll(data);
            return;
        }
    // Reached also when the UI under the mouse has no scroll handler. Steps add up until
    // EndFrameView clears them.
    wheel_ += steps;
}

void EventSystem::PointerCancel(int pointerId) {
    const Pointer* known = FindPointer(pointerId);
    if (!known || !known->down)
        return;
    Release(pointerId, nullptr, false);
}

void EventSystem::EndFrameView() {
    // Lifted fingers were shown to the world for the frame they lifted in; the mouse stays for its hover.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && p.data.pointerId != kMousePointer; });
    for (Pointer& p : pointers_) {
        // A press and lift within one frame leave both flags set until here, so a quick tap can
        // still be seen by the frame's ticks. The down flag is not touched, as it lasts as long as
        // the press.
        p.pressedThisFrame = p.releasedThisFrame = false;
        p.frameDelta = {};
    }
    wheel_ = 0.0f;
}

void EventSystem::ReadInput() {
    const Input& in = engine_.input();
    // A new batch number means a new list, read from its start. Within the same batch inputRead_
    // carries on, so no event is handled twice.
    if (in.batch() != inputBatch_) {
        inputBatch_ = in.batch();
        inputRead_ = 0;
    }
    const auto events = in.events();
    for (; inputRead_ < events.size(); ++inputRead_) {
        const PointerEvent& e = events[inputRead_];
        // Only the primary button presses; other buttons still move the pointer.
        switch (e.type) {
        case PointerEventType::Down:
            if (e.button == 0)
                PointerDown(e.pointerId, e.position);
            break;
        case PointerEventType::Up:
            if (e.button == 0)
                PointerUp(e.pointerId, e.position);
            break;
        case PointerEventType::Move:
            PointerMove(e.pointerId, e.position);
            break;
        case PointerEventType::Cancel:
            PointerCancel(e.pointerId);
            break;
        case PointerEventType::Wheel:
            Wheel(e.wheel);
            break;
        }
    }
}

void EventSystem::LateFrame(Engine&) {
    EndFrameView();
}

void EventSystem::EarlyFrame(Engine&) {
    // Lets the events handled below share the layout made here instead of each making its own
    // pass.
    inFrame_ = true;
    Layout();
    // The UI moves under a still mouse: what it is over is asked again each frame.
    for (Pointer& p : pointers_)
        if (!p.down && p.data.pointerId == kMousePointer) {
            // A still mouse gets no move event, so a panel opening or closing beneath it is
            // noticed only through this raycast.
            Graphic* hit = Raycast(p.data.position);
            p.overUi = BlocksWorld(hit);
            UpdateHover(p, hit ? &hit->gameObject() : nullptr);
        }
    if (readInput)
        ReadInput();
    // From here on every raycast lays out afresh, even later in the same frame.
    inFrame_ = false;
}

void EventSystem::SceneCleared(Engine&) {
    // Presses and hovers are dropped without up or exit calls. Canvases and graphics are left in
    // their lists, which shed dead references whenever a component is added or removed.
    pointers_.clear();
    camera_.Reset();
}

} // namespace rh
