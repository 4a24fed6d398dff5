#pragma once
#include "platform/base/Ref.h"
#include "platform/math/Vector2.h"

namespace rh {

class GameObject;

// One pointer's state as the UI event system sees it, handed to every handler of that pointer's events.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;      // screen pixels, bottom-left origin, y up
    Vector2 delta;         // since the previous event of this pointer
    Vector2 pressPosition; // where it went down
    // Set once it moved past the drag threshold: the release that ends it is not a click.
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;    // topmost raycast target under the pointer
    Ref<GameObject> pointerPress;    // the object that took the press (a down or click handler)
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    Ref<GameObject> rawPointerPress; // what the press landed on, handler or not
    float scrollDelta = 0.0f;        // wheel steps of a scroll event, positive away from the player
};

// Handlers are found on the object the pointer hit or on its nearest ancestor that has one.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace rh
