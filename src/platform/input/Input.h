#pragma once
#include "platform/math/Vector2.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rh {

// The keys the game reacts to; the window maps its own key codes onto these.
enum class Key : int {
    Unknown = 0,
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Shift,
    Control,
    Alt,
    Plus,
    Minus,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventType { Down, Up, Move, Cancel, Wheel };

// The mouse is pointer kMousePointer; a touch is its finger id (0 and up).
inline constexpr int kMousePointer = -1;

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    int pointerId = kMousePointer;
    int button = 0; // mouse: 0 left, 1 right, 2 middle; touches: 0
    Vector2 position;
    Vector2 delta;      // Move: since the pointer's previous position
    float wheel = 0.0f; // Wheel: steps, positive away from the player
};

// Pointer, touch and key state for one frame, plus the frame's pointer events in the order they came.
// Positions are screen pixels from the bottom-left corner, y up: the convention of Camera's screen
// points, so a position goes straight into Camera::ScreenPointToRay.
//
// The window feeds it between frames: BeginFrame, then the events; the game reads it during the frame.
// "Down" and "Up" flags last for the frame in which the change arrived; a press and release within one
// frame reads as both down-this-frame and up-this-frame, and the events keep both.
class Input {
public:
    static constexpr int kMouseButtons = 3;

    // The one the window feeds and the game reads: the current engine context's (one player, one
    // pointer per game; defined with EngineContext). Headless runs leave it idle.
    static Input& Main();

    // Feeding.
    void BeginFrame();
    void MouseMove(Vector2 position);
    void MouseButton(int button, bool down, Vector2 position);
    void MouseWheel(float steps);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    void KeyChange(Key key, bool down);
    // Focus lost: every held button and key is released and every touch cancelled, with their events.
    void ReleaseAll();
    // Back to the state of a new process (tests).
    void Reset();

    // Reading.
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    float wheelDelta() const { return wheel_; }
    // Out-of-range buttons read as up.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    std::span<const Touch> touches() const { return touches_; }
    // Null when no touch has that finger id.
    const Touch* FindTouch(int fingerId) const;
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    std::span<const PointerEvent> events() const { return events_; }
    // Counts BeginFrame calls: a reader that keeps (batch, events read) takes each event once even when
    // frames run without the window starting new input frames (headless runs, tests).
    std::uint64_t batch() const { return batch_; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static int KeyIndex(Key k);
    Touch* Find(int fingerId);

    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    float wheel_ = 0.0f;
    std::array<bool, kMouseButtons> held_{}, pressed_{}, released_{};
    std::array<bool, kKeys> keyHeld_{}, keyPressed_{}, keyReleased_{};
    std::vector<Touch> touches_;
    std::vector<PointerEvent> events_;
    std::uint64_t batch_ = 0;
};

} // namespace rh
