// events.cpp: the event pump that turns SDL events into RawInput.
#include "platform/events_impl.h"

#include <SDL/SDL.h>

#include "platform/frame.h"
#include "platform/input.h"

int events_key_slot(int sym) {
    switch (sym) {
        case SDLK_UP: return BUTTON_UP;
        case SDLK_DOWN: return BUTTON_DOWN;
        case SDLK_RIGHT: return BUTTON_RIGHT;
        case SDLK_LEFT: return BUTTON_LEFT;
        case SDLK_RETURN: return BUTTON_RETURN;
        case SDLK_RSHIFT: return BUTTON_RSHIFT;
        default: return -1;
    }
}

int events_key_code(int sym) {
    // The number keys of the main row and of the keypad enter codes 1 to 7.
    if (sym >= SDLK_1 && sym <= SDLK_7) return sym - SDLK_1 + 1;
    switch (sym) {
        case SDLK_KP1: return 1;
        case SDLK_KP2: return 2;
        case SDLK_KP3: return 3;
        case SDLK_KP4: return 4;
        case SDLK_KP5: return 5;
        case SDLK_KP6: return 6;
        case SDLK_KP7: return 7;
        default: return -1;
    }
}

namespace {

// Window pixels to ScreenBuffer pixels: halved in the doubled window.
void stylus_place(int x, int y) {
    raw_input.raw_x = static_cast<int16_t>(x >> window_doubled);
    raw_input.raw_y = static_cast<int16_t>(y >> window_doubled);
}

}  // namespace

int events_pump() {
    int (*poll)(SDL_Event*) = frame_seams.poll_event ? frame_seams.poll_event : SDL_PollEvent;
    int resize_width = -1;
    SDL_Event event;
    while (poll(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN: {
                if (event.key.keysym.sym == SDLK_ESCAPE) frame_exit_process(0);
                const int code = events_key_code(event.key.keysym.sym);
                if (code > 0) raw_input.raw_key[BUTTON_CODE] = static_cast<uint8_t>(code);
                const int slot = events_key_slot(event.key.keysym.sym);
                if (slot < 0) break;
                raw_input.raw_key[slot] = 1;
                raw_input.key_release_pending[slot] = 1;
                break;
            }
            case SDL_KEYUP: {
                // As with the stylus, a key let go in the pump that saw it go
                // down stays down for this frame, so a quick tap is not lost.
                const int slot = events_key_slot(event.key.keysym.sym);
                if (slot < 0) break;
                if (raw_input.key_release_pending[slot] == 0)
                    raw_input.raw_key[slot] = 0;
                else
                    raw_input.key_release_pending[slot] = 2;
                break;
            }
            case SDL_MOUSEMOTION:
                stylus_place(event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // The press carries its own position: a touch lands without a
                // motion before it, so the stylus is where the press is.
                stylus_place(event.button.x, event.button.y);
                raw_input.raw_stylus_down = 1;
                raw_input.release_pending = 1;
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // A release in the pump that saw the press waits one frame, so
                // the press is seen by at least one input_update.
                if (raw_input.release_pending == 0)
                    raw_input.raw_stylus_down = 0;
                else
                    raw_input.release_pending = 2;
                break;
            case SDL_QUIT:
                frame_exit_process(0);
            case SDL_VIDEORESIZE:
                resize_width = event.resize.w;
                break;
            default:
                break;
        }
    }
    return resize_width;
}
