// events.cpp: the event pump that turns the window's events into RawInput.
#include "platform/events_impl.h"

#include <handheld/platform/event.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "platform/backend_impl.h"
#include "platform/pads_impl.h"
#include "platform/keyboard_impl.h"
#include "platform/video_impl.h"

namespace handheld {

int events_key_slot(int key) {
    switch (key) {
        case KEY_UP: return BUTTON_UP;
        case KEY_DOWN: return BUTTON_DOWN;
        case KEY_RIGHT: return BUTTON_RIGHT;
        case KEY_LEFT: return BUTTON_LEFT;
        case KEY_RETURN: return BUTTON_RETURN;
        case KEY_RSHIFT: return BUTTON_RSHIFT;
        case KEY_M: return BUTTON_MUTE;
        case KEY_C: return BUTTON_MARKS;
        default: return -1;
    }
}

int events_key_code(int key) {
    // The number keys of the main row and of the keypad enter codes 1 to 7.
    if (key >= KEY_1 && key <= KEY_7) return key - KEY_1 + 1;
    if (key >= KEY_KP1 && key <= KEY_KP7) return key - KEY_KP1 + 1;
    return -1;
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
bool fullscreen_key(const Event& event) {
    return event.key == KEY_F11 || (event.key == KEY_RETURN && (event.modifiers & KEY_MOD_ALT) != 0);
}

}  // namespace

int events_pump() {
    int (*poll)(Event*) = frame_seams.poll_event ? frame_seams.poll_event : frame_poll_event;
    int resize_width = -1;
    events_resize_height = -1;
    Event event;
    while (poll(&event)) {
        switch (event.kind) {
            case EVENT_KEY_DOWN: {
                if (event.key == KEY_ESCAPE) {
                    quit_request();
                    break;
                }
                if (fullscreen_key(event)) {
                    window_toggle_fullscreen();
                    break;
                }
                keyboard_key_down(event.key, event.text);
                const int code = events_key_code(event.key);
                if (code > 0) raw_input.raw_key[BUTTON_CODE] = static_cast<uint8_t>(code);
                const int slot = events_key_slot(event.key);
                if (slot < 0) break;
                raw_input.raw_key[slot] = 1;
                raw_input.key_release_pending[slot] = 1;
                break;
            }
            case EVENT_KEY_UP: {
                // As with the stylus, a key let go in the pump that saw it go
                // down stays down for this frame, so a quick tap is not lost.
                keyboard_key_up(event.key);
                const int slot = events_key_slot(event.key);
                if (slot < 0) break;
                if (raw_input.key_release_pending[slot] == 0)
                    raw_input.raw_key[slot] = 0;
                else
                    raw_input.key_release_pending[slot] = 2;
                break;
            }
            case EVENT_MOUSE_MOTION:
                stylus_place(event.x, event.y);
                break;
            case EVENT_MOUSE_BUTTON_DOWN:
                if (event.button != MOUSE_BUTTON_LEFT) break;
                // The press carries its own position: a touch lands without a
                // motion before it, so the stylus is where the press is.
                stylus_place(event.x, event.y);
                raw_input.raw_stylus_down = 1;
                raw_input.release_pending = 1;
                break;
            case EVENT_MOUSE_BUTTON_UP:
                if (event.button != MOUSE_BUTTON_LEFT) break;
                // A release in the pump that saw the press waits one frame, so
                // the press is seen by at least one input_update.
                if (raw_input.release_pending == 0)
                    raw_input.raw_stylus_down = 0;
                else
                    raw_input.release_pending = 2;
                break;
            case EVENT_QUIT:
                quit_request();
                break;
            case EVENT_RESIZE:
                resize_width = event.width;
                events_resize_height = event.height;
                break;
            case EVENT_PAD_ADDED:
            case EVENT_PAD_REMOVED:
            case EVENT_PAD_BUTTON_DOWN:
            case EVENT_PAD_BUTTON_UP:
            case EVENT_PAD_AXIS:
            case EVENT_PAD_HAT:
                pads_take(event);
                break;
            default:
                break;
        }
    }
    return resize_width;
}

}  // namespace handheld
