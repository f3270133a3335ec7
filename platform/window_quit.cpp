// window_quit.cpp: the close request as SDL_QUIT in SDL's own queue, for the
// backends without a native window to send it to.
#include <SDL/SDL.h>

#include <cstring>

#include "platform/window_impl.h"

namespace handheld {

void window_push_quit() {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace handheld
