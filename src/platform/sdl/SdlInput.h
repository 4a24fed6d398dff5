#pragma once
#include "platform/input/Input.h"

union SDL_Event;

namespace rh {

// Window points to drawable pixels, flipped so y runs up from the bottom edge.
struct PointerSpace {
    float scaleX = 1.0f, scaleY = 1.0f; // drawable pixels per window point
    int drawableWidth = 1, drawableHeight = 1;
};

Key KeyFromSdl(int sdlKeycode);
// Feeds one SDL event into `input`; false for events that are not input.
bool FeedInput(const SDL_Event& event, const PointerSpace& space, Input& input);

} // namespace rh
