// event.h: the window's events as the frame loop takes them.
//
// The frame loop's pump takes one Event at a time from frame_seams.poll_event
// (the window system's queue by default) and turns it into the InputState a
// game reads. A test or a port feeds its own events through that seam: an
// Event is a plain record, every member meaningful only for the kinds named
// beside it and 0 otherwise. Keys are named by the KEY_ constants below,
// whatever window system reported them; a key with no constant arrives as
// KEY_NONE (its press and release still arrive, and change nothing). A key
// press that types a character carries it too (Event::text), so a game reads
// typed text whatever the keyboard's layout.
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

// Keys. Digits, keypad digits, letters and function keys each run in order
// (KEY_0 + 5 is KEY_5, KEY_A + 2 is KEY_C, KEY_A + 12 is KEY_M, KEY_F1 + 8
// is KEY_F9). Every code is below KEY_COUNT. Letters and punctuation name the
// key where a US keyboard has it, whatever its layout prints on it.
constexpr uint16_t KEY_NONE = 0;
constexpr uint16_t KEY_BACKSPACE = 8;
constexpr uint16_t KEY_TAB = 9;
constexpr uint16_t KEY_RETURN = 13;
constexpr uint16_t KEY_ESCAPE = 27;
constexpr uint16_t KEY_SPACE = 32;
constexpr uint16_t KEY_QUOTE = 39, KEY_COMMA = 44, KEY_MINUS = 45, KEY_PERIOD = 46, KEY_SLASH = 47;
constexpr uint16_t KEY_0 = 48, KEY_1 = 49, KEY_2 = 50, KEY_3 = 51, KEY_4 = 52;
constexpr uint16_t KEY_5 = 53, KEY_6 = 54, KEY_7 = 55, KEY_8 = 56, KEY_9 = 57;
constexpr uint16_t KEY_SEMICOLON = 59, KEY_EQUALS = 61;
constexpr uint16_t KEY_A = 65, KEY_B = 66, KEY_C = 67, KEY_D = 68, KEY_E = 69, KEY_F = 70, KEY_G = 71;
constexpr uint16_t KEY_H = 72, KEY_I = 73, KEY_J = 74, KEY_K = 75, KEY_L = 76, KEY_M = 77, KEY_N = 78;
constexpr uint16_t KEY_O = 79, KEY_P = 80, KEY_Q = 81, KEY_R = 82, KEY_S = 83, KEY_T = 84, KEY_U = 85;
constexpr uint16_t KEY_V = 86, KEY_W = 87, KEY_X = 88, KEY_Y = 89, KEY_Z = 90;
constexpr uint16_t KEY_LEFTBRACKET = 91, KEY_BACKSLASH = 92, KEY_RIGHTBRACKET = 93, KEY_BACKQUOTE = 96;
constexpr uint16_t KEY_DELETE = 127;
constexpr uint16_t KEY_KP0 = 256, KEY_KP1 = 257, KEY_KP2 = 258, KEY_KP3 = 259, KEY_KP4 = 260;
constexpr uint16_t KEY_KP5 = 261, KEY_KP6 = 262, KEY_KP7 = 263, KEY_KP8 = 264, KEY_KP9 = 265;
constexpr uint16_t KEY_KP_PERIOD = 266, KEY_KP_DIVIDE = 267, KEY_KP_MULTIPLY = 268;
constexpr uint16_t KEY_KP_MINUS = 269, KEY_KP_PLUS = 270, KEY_KP_ENTER = 271;
constexpr uint16_t KEY_UP = 272;
constexpr uint16_t KEY_DOWN = 273;
constexpr uint16_t KEY_LEFT = 274;
constexpr uint16_t KEY_RIGHT = 275;
constexpr uint16_t KEY_INSERT = 277, KEY_HOME = 278, KEY_END = 279, KEY_PAGEUP = 280, KEY_PAGEDOWN = 281;
constexpr uint16_t KEY_LSHIFT = 288;
constexpr uint16_t KEY_RSHIFT = 289;
constexpr uint16_t KEY_LCTRL = 290, KEY_RCTRL = 291, KEY_LALT = 292, KEY_RALT = 293;
constexpr uint16_t KEY_F1 = 310, KEY_F2 = 311, KEY_F3 = 312, KEY_F4 = 313, KEY_F5 = 314, KEY_F6 = 315;
constexpr uint16_t KEY_F7 = 316, KEY_F8 = 317, KEY_F9 = 318, KEY_F10 = 319, KEY_F11 = 320, KEY_F12 = 321;
constexpr uint16_t KEY_COUNT = 322;  // one past the largest code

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
    uint32_t text;          // EVENT_KEY_DOWN: the character the press typed (a Unicode code point), 0 for none
};

}  // namespace handheld
