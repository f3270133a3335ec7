// event.h: the window's events as the frame loop takes them.
//
// The frame loop's pump takes one Event at a time from frame_seams.poll_event
// (the window system's queue by default) and turns it into the InputState a
// game reads. A test or a port feeds its own events through that seam: an
// Event is a plain record, every member meaningful only for the kinds named
// beside it and 0 otherwise. Keys are named by the KEY_ constants below,
// whatever window system reported them; a key with no constant arrives as
// KEY_NONE (its press and release still arrive, and change nothing).
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
// Event kinds.
constexpr uint8_t EVENT_NONE = 0;
constexpr uint8_t EVENT_KEY_DOWN = 1;           // key, modifiers
constexpr uint8_t EVENT_KEY_UP = 2;             // key, modifiers
constexpr uint8_t EVENT_MOUSE_MOTION = 3;       // x, y
constexpr uint8_t EVENT_MOUSE_BUTTON_DOWN = 4;  // button, x, y
constexpr uint8_t EVENT_MOUSE_BUTTON_UP = 5;    // button, x, y
constexpr uint8_t EVENT_RESIZE = 6;             // width, height
constexpr uint8_t EVENT_QUIT = 7;               // the close box, or window_close
constexpr uint8_t EVENT_PAD_ADDED = 8;          // pad, value (PAD_LAYOUT_STANDARD or 0): a pad came
constexpr uint8_t EVENT_PAD_REMOVED = 9;        // pad: the pad went away
constexpr uint8_t EVENT_PAD_BUTTON_DOWN = 10;   // pad, button (the pad's button number)
constexpr uint8_t EVENT_PAD_BUTTON_UP = 11;     // pad, button
constexpr uint8_t EVENT_PAD_AXIS = 12;          // pad, button (the axis number), value (-32768..32767)
constexpr uint8_t EVENT_PAD_HAT = 13;           // pad, button (the hat number), value (PAD_HAT_ bits, input.h)

// Keys. Digits, keypad digits and letters each run in order (KEY_0 + 5 is
// KEY_5, KEY_A + 2 is KEY_C, KEY_A + 12 is KEY_M).
constexpr uint16_t KEY_NONE = 0;
constexpr uint16_t KEY_RETURN = 13;
constexpr uint16_t KEY_ESCAPE = 27;
constexpr uint16_t KEY_SPACE = 32;
constexpr uint16_t KEY_0 = 48, KEY_1 = 49, KEY_2 = 50, KEY_3 = 51, KEY_4 = 52;
constexpr uint16_t KEY_5 = 53, KEY_6 = 54, KEY_7 = 55, KEY_8 = 56, KEY_9 = 57;
constexpr uint16_t KEY_A = 65, KEY_C = 67, KEY_M = 77, KEY_Z = 90;
constexpr uint16_t KEY_KP0 = 256, KEY_KP1 = 257, KEY_KP2 = 258, KEY_KP3 = 259, KEY_KP4 = 260;
constexpr uint16_t KEY_KP5 = 261, KEY_KP6 = 262, KEY_KP7 = 263, KEY_KP8 = 264, KEY_KP9 = 265;
constexpr uint16_t KEY_UP = 272;
constexpr uint16_t KEY_DOWN = 273;
constexpr uint16_t KEY_LEFT = 274;
constexpr uint16_t KEY_RIGHT = 275;
constexpr uint16_t KEY_LSHIFT = 288;
constexpr uint16_t KEY_RSHIFT = 289;
constexpr uint16_t KEY_F11 = 320;

// Modifier bits held with a key.
constexpr uint16_t KEY_MOD_NONE = 0;
constexpr uint16_t KEY_MOD_ALT = 1;  // either Alt key

// Mouse buttons.
constexpr uint8_t MOUSE_BUTTON_LEFT = 1;
constexpr uint8_t MOUSE_BUTTON_MIDDLE = 2;
constexpr uint8_t MOUSE_BUTTON_RIGHT = 3;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct Event {
    uint8_t kind;           // EVENT_
    uint16_t key;           // KEY_
    uint16_t modifiers;     // KEY_MOD_ bits
    uint8_t button;         // MOUSE_BUTTON_
    int32_t x, y;           // window pixels from the client area's top-left corner
    int32_t width, height;  // the client area's new size
    uint8_t pad;            // pad events: the pad, 0..PAD_COUNT - 1 (input.h)
    int16_t value;          // EVENT_PAD_AXIS: the axis' position; EVENT_PAD_HAT: the hat's bits
};

}  // namespace handheld
