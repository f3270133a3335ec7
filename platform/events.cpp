// events.cpp: the event pump that turns SDL events into RawInput.
#include "platform/events_impl.h"

#include <SDL/SDL.h>

#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "platform/video_impl.h"

namespace handheld {

int events_key_slot(int sym) {
    switch (sym) {
        case SDLK_UP: return BUTTON_UP;
        case SDLK_DOWN: return BUTTON_DOWN;
        case SDLK_RIGHT: return BUTTON_RIGHT;
        case SDLK_LEFT: return BUTTON_LEFT;
        case SDLK_RETURN: return BUTTON_RETURN;
        case SDLK_RSHIFT: return BUTTON_RSHIFT;
        case SDLK_m: return BUTTON_MUTE;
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

// Window pixels to ScreenBuffer pixels: the picture's offset taken off, then
// divided by its scale (rounding down, also left of and above the picture).
int16_t view_place(int position, int32_t offset, int32_t scale) {
    const int32_t p = position - offset;
    return static_cast<int16_t>(p >= 0 ? p / scale : -((-p + scale - 1) / scale));
}

void stylus_place(int x, int y) {
    if (!video_view_shown()) {  // halved in the doubled window
        raw_input.raw_x = static_cast<int16_t>(x >> window_doubled);
        raw_input.raw_y = static_cast<int16_t>(y >> window_doubled);
        return;
    }
    raw_input.raw_x = view_place(x, screen_view.x, screen_view.scale);
    raw_input.raw_y = view_place(y, screen_view.y, screen_view.scale);
}

}  // namespace

int32_t events_resize_height = -1;

namespace {

// Escape and the close box: the end of the program, or a request the game reads.
void quit_request() {
    if (!catch_quit) frame_exit_process(0);
    quit_pending = 1;
}

// Alt+Enter and F11 switch the window between its snapped size and the whole screen.
bool fullscreen_key(const SDL_keysym& key) {
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

}  // namespace

int events_pump() {
    int (*poll)(SDL_Event*) = frame_seams.poll_event ? frame_seams.poll_event : SDL_PollEvent;
    int resize_width = -1;
    events_resize_height = -1;
    SDL_Event event;
    while (poll(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN: {
                if (event.key.keysym.sym == SDLK_ESCAPE) {
                    quit_request();
                    break;
                }
                if (fullscreen_key(event.key.keysym)) {
                    window_toggle_fullscreen();
                    break;
                }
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
                quit_request();
                break;
            case SDL_VIDEORESIZE:
                resize_width = event.resize.w;
                events_resize_height = event.resize.h;
                break;
            default:
                break;
        }
    }
    return resize_width;
}

}  // namespace handheld
