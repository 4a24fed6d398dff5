#pragma once
#include "platform/base/Event.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

#include <cstdint>
#include <span>
#include <vector>

namespace rh {

class Button;
class Camera;
class Canvas;
class Graphic;

// The UI's pointer handling, one per engine. Every frame, before anything ticks, it lays out every
// screen canvas for the screen size and turns the frame's pointer events (the window's input, or the
// ones the runner and tests inject) into down, up, click, enter, exit and drag calls on the topmost
// raycast target's handlers.
//
// A press goes to the nearest down handler (or click handler) at or above the hit element; the
// release clicks when it lands on the same click handler, unless the pointer moved further than the
// drag threshold in between: a press that became a drag never clicks. An element with no handler
// swallows the pointer (a cover). World input (camera gestures, world taps) asks
// IsPointerOverGameObject, or reads the pointers' frame view, and leaves pointers on the UI alone.
class EventSystem final : public EngineSystem {
public:
    // The drag threshold for a canvas of scale 1; it grows with the canvas scale, so a finger's slip
    // counts the same on every screen.
    static constexpr float kDragThreshold = 10.0f;

    // A pointer as world input sees it in this frame.
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool pressedOnUi = false; // its press landed on UI that is not the world surface
        bool overUi = false;      // its position is over such UI now
        Vector2 frameDelta;       // movement this frame
    };

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    static EventSystem* Of(Engine& engine);
    static EventSystem* Current();

    float dragThreshold = kDragThreshold;
    // Every press of a button that acts (it is interactable), just before it acts: the game gives each
    // its click sound.
    Event<Button&> OnButtonPressed;
    // Read the window's input (Input::Main) every frame. Tests that inject pointers may switch it off.
    bool readInput = true;

    void EarlyFrame(Engine& engine) override;
    // The frame's view of the pointers ends with the frame: what arrives after it (the runner's and the
    // tests' pointers between frames too) is what the next frame's ticks see.
    void LateFrame(Engine& engine) override;
    void SceneCleared(Engine& engine) override;

    // The screen the canvases fill: as set, else the main camera's pixel size, else the default one.
    void SetScreenSize(int width, int height);
    void ClearScreenSize() { fixedScreen_ = false; }
    Vector2 ScreenSize();
    // The scene's main camera, remembered between frames (finding it searches the whole scene).
    Camera* MainCamera();
    // Lays out every root canvas, lowest sorting order first; later elements are drawn above.
    void Layout();

    // The topmost raycast target containing `screen` (pixels), or null.
    Graphic* Raycast(Vector2 screen);
    // Every one, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screen);

    // Pointer events, as a pointer would send them (the window's input arrives the same way).
    void PointerDown(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    void PointerCancel(int pointerId);
    // Wheel steps at the mouse: a scroll handler under it (a list) takes them, else the world does.
    void Wheel(float steps);

    // Whether the pointer is over UI that takes it (not the world surface): the world leaves it alone.
    // The mouse (kMousePointer) is known once it has moved; a lifted finger is over nothing.
    bool IsPointerOverGameObject(int pointerId = kMousePointer) const;
    // Pointers known this frame, in the order they first appeared (a lifted finger stays to the frame's end).
    std::span<const Pointer> pointers() const { return pointers_; }
    const Pointer* FindPointer(int pointerId) const;
    // Wheel steps this frame that no UI took.
    float wheelDelta() const { return wheel_; }
    // The drag threshold in pixels for a press on `pressed` (its canvas's scale), or on the first canvas.
    float DragThresholdPixels(const GameObject* pressed) const;

    // Registration by the components themselves.
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void AddGraphic(Graphic& g);
    void RemoveGraphic(Graphic& g);
    // The enabled canvases, roots and nested ones, in the order they were enabled.
    std::vector<Canvas*> canvases() const;

private:
    Pointer& State(int pointerId);
    void EndFrameView();
    void ReadInput();
    void UpdateHover(Pointer& p, GameObject* hit);
    // The end of a press: up, then (when it may click) the click, then the drag's end.
    void Release(int pointerId, GameObject* hitObject, bool mayClick);
    void EnsureLayout();

    Engine& engine_;
    // Registered by the components while enabled; weak, in case one goes without saying so.
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<Pointer> pointers_;
    float wheel_ = 0.0f;
    bool fixedScreen_ = false;
    int screenWidth_ = 0, screenHeight_ = 0;
    Ref<Camera> camera_;
    std::uint64_t inputBatch_ = 0;
    size_t inputRead_ = 0;
    bool inFrame_ = false;
    std::int64_t laidOutFrame_ = -1;
    int nextOrder_ = 0;
    int passStart_ = 0; // the first drawing number of the latest layout pass
};

} // namespace rh
