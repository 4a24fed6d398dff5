/*
 * Records the keep-awake request and switches SDL's screensaver to match it.
 */
#include "platform/sdl/SdlScreenSleep.h"

#include <SDL.h>

namespace rh {

void SdlScreenSleep::SetKeepAwake(bool on) {
    keepAwake_ = on;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

} // namespace rh
