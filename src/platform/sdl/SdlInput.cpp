/*
 * Translates SDL events into calls on Input. FeedInput picks the event type, converts mouse and
 * touch positions to drawable pixels with y running up, and renumbers buttons, fingers and keys on
 * the way. It keeps no state of its own, so the caller must pass a PointerSpace that fits the
 * current window.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

namespace rh {

namespace {
// With scaleY 2 and a drawable height of 1200, window y 100 becomes 1200 - 200 = 1000.
Vector2 FromWindow(const PointerSpace& s, int x, int y) {
    return {static_cast<float>(x) * s.scaleX,
            static_cast<float>(s.drawableHeight) - static_cast<float>(y) * s.scaleY};
}
Vector2 FromTouch(const PointerSpace& s, float nx, float ny) {
    // Touch positions come normalised to the window.
    return {nx * static_cast<float>(s.drawableWidth), (1.0f - ny) * static_cast<float>(s.drawableHeight)};
}
// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Other
// buttons give -1, which FeedInput drops.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
// Finger ids are 64-bit and arbitrary; the game sees small non-negative ids.
int FingerId(SDL_FingerID id) {
    // Keeping the low 31 bits rules out a negative result: 0x180000005 becomes 5. The same finger
    // maps alike on down, move and up.
    return static_cast<int>(static_cast<unsigned long long>(id) & 0x7fffffff);
}
} // namespace

// The ranges rely on consecutive values both in SDL and in Key: SDLK_c is SDLK_a + 2, so it gives
// Key::A + 2. Reordering the letters, digits or function keys in Key would break this.
Key KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return Key::Alt;
    case SDLK_PLUS:
    // Plus shares its key with equals on many layouts, so it counts without Shift.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return Key::Minus;
    default:
        return Key::Unknown;
    }
}

// True means the event was of an input kind, even when it was dropped, as with a mouse event made
// from a touch or an unmapped button.
bool FeedInput(const SDL_Event& e, const PointerSpace& s, Input& input) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // SDL also reports touches as a mouse; those arrive as touches already.
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        input.MouseMove(FromWindow(s, e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return true;
        if (int b = MouseButton(e.button.button); b >= 0)
            input.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, FromWindow(s, e.button.x, e.button.y));
        return true;
    case SDL_MOUSEWHEEL: {
        float steps = static_cast<float>(e.wheel.y);
        // A flipped wheel reports the opposite sign, so -1 becomes 1 here.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            steps = -steps;
        input.MouseWheel(steps);
        return true;
    }
    case SDL_FINGERDOWN:
        input.TouchDown(FingerId(e.tfinger.fingerId), FromTouch(s, e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        input.TouchMove(FingerId(e.tfinger.fingerId), FromTouch(s, e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_FINGERUP:
        input.TouchUp(FingerId(e.tfinger.fingerId), FromTouch(s, e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats SDL_KEYDOWN while a key is held, and those repeats are passed on too, as are
        // unmapped keys, as Key::Unknown.
        input.KeyChange(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        return true;
    default:
        return false;
    }
}

} // namespace rh
