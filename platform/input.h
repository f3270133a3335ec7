// input.h: the per-frame input state of the stylus and the buttons.
//
// Window events only set raw values (RawInput) while the frame loop pumps
// them; once per frame, at the very end of frame_sync, input_update turns
// them into the InputState the game reads until the next frame, so every
// edge is visible for exactly one frame. A press that is released again
// before the frame ends (a quick tap of a key or the stylus) still counts: the
// release is held back to the next frame, so the tap shows as pressed in the
// frame that took it and as released in the one after.
//
// Bounds: positions are in ScreenBuffer pixels, as the window reported them
// (a stylus dragged outside the window may report positions off the screen);
// held_frames and up_frames stop at 32767. Ownership: RawInput and
// InputState are engine tables: the game reads `input` and writes neither.
// No call here can fail.
//
// Keys and their slots in key_down, key_pressed and key_released:
//   slot      name            key                                 kind
//   0         BUTTON_UP       cursor up                           held
//   1         BUTTON_DOWN     cursor down                         held
//   2         BUTTON_RIGHT    cursor right                        held
//   3         BUTTON_LEFT     cursor left                         held
//   4         BUTTON_RETURN   Return (Alt+Return is fullscreen)   pulse
//   5         BUTTON_RSHIFT   right Shift                         pulse
//   6         BUTTON_MUTE     M                                   switch
//   7         BUTTON_MARKS    C                                   switch
//   8, 10-11                  no key                              pulse, always 0
//   9         BUTTON_ANY      any of the slots above but 6 and 7, summary
//                             or a code
//   12        BUTTON_CODE     1 to 7, main row or keypad          code
// A held slot reads 1 in key_down for as long as the key is down, key_pressed
// in the frame it went down and key_released in the frame it came up. A pulse
// slot does not follow the key: key_down and key_pressed read 1 in the frame
// of the press only, however long the key stays down, and key_released reads
// 1 in the frame after it. BUTTON_ANY is the OR of the slots above (and of a
// code) for each of the three tables. A switch slot reads like a pulse slot
// but stays out of BUTTON_ANY: it is meant for a setting a game changes from
// any screen (M: sound off and on; C: the colours' marks shown and hidden),
// so it never also counts as the key that moves a screen on.
//
// The code channel pulses too: key_down[BUTTON_CODE] and
// key_pressed[BUTTON_CODE] hold the number pressed (1..7) in the frame of the
// press and CODE_NONE in every other frame, so compare them with CODE_NONE,
// never with 0; key_released[BUTTON_CODE] holds the previous frame's value.
// Escape, the close box, Alt+Enter and F11 fill no slot (platform/frame.h).
#pragma once

#include <cstdint>
#include <handheld/platform/event.h>  // the KEY_ codes the whole keyboard is read by

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int BUTTON_COUNT = 13;
constexpr int BUTTON_UP = 0;
constexpr int BUTTON_DOWN = 1;
constexpr int BUTTON_RIGHT = 2;
constexpr int BUTTON_LEFT = 3;
constexpr int BUTTON_RETURN = 4;
constexpr int BUTTON_RSHIFT = 5;
constexpr int BUTTON_MUTE = 6;
constexpr int BUTTON_MARKS = 7;
constexpr int BUTTON_ANY = 9;
constexpr int BUTTON_CODE = 12;
constexpr uint8_t CODE_NONE = 0xFF;
constexpr int DOUBLE_TAP_FRAMES = 45;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Put the stylus at the screen centre, up.
void input_reset();
// Apply the releases held back from the previous frame's pump (first step of
// every frame's intake, before its events are taken).
void input_release_deferred();
// Derive this frame's InputState from RawInput (last step of frame_sync).
// held_frames and up_frames stop at 32767 instead of wrapping.
void input_update();
// Return RawInput, InputState and the drag to their program-start values, for tests.
void input_clear();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct RawInput {
    uint8_t raw_key[BUTTON_COUNT];  // slot 12 is a signed code, CODE_NONE when empty
    uint8_t raw_stylus_down;
    int16_t raw_x, raw_y;           // pointer in ScreenBuffer pixels
    uint8_t release_pending;        // stylus: 1 = went down this pump, 2 = and up again
    uint8_t key_release_pending[BUTTON_COUNT];  // per key slot, as release_pending
};

struct InputState {
    uint8_t stylus_down;
    uint8_t stylus_released;
    uint8_t stylus_pressed;
    uint8_t stylus_double_tap;
    int16_t stylus_x, stylus_y;
    int16_t held_frames;
    int16_t up_frames;
    int16_t stylus_dx, stylus_dy;
    uint8_t stylus_still;
    int16_t press_x, press_y;
    uint8_t key_down[BUTTON_COUNT];
    uint8_t key_released[BUTTON_COUNT];
    uint8_t key_pressed[BUTTON_COUNT];
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern RawInput raw_input;
extern InputState input;

// ===========================================================================
// Pads
// ===========================================================================
// Up to PAD_COUNT gamepads (joysticks) are read, as the window system numbers
// them; a further one is ignored. Each pad has a table in `pads`, fixed once
// per frame like the keys: button_down while a button is held, button_pressed
// in the frame it went down, button_released in the frame it came up (a
// button pressed and let go within one frame's pump still shows pressed in
// that frame and released in the next); the first PAD_AXIS_COUNT axes as the
// pad reports them (-32768..32767, 0 at rest) and the first hat's PAD_HAT_
// bits. Buttons past PAD_BUTTON_COUNT and further axes and hats are not kept.
// A pad that goes away has connected 0 from the next frame on; what it held
// reads released in that frame, so nothing stays held.
//
// The default map: besides its own table, every pad feeds the button slots
// above, so a game written for the keys plays with a pad unchanged.
//   the pad's                                       slot
//   d-pad (first hat): up, down, left, right        BUTTON_UP, DOWN, LEFT, RIGHT (held)
//   first stick (axes 0, 1) beyond PAD_DEAD_ZONE    BUTTON_UP, DOWN, LEFT, RIGHT (held)
//   any button                                      BUTTON_RETURN (pulse, on its press)
// No pad button feeds BUTTON_RSHIFT (a game's close request) or a switch. A
// direction is held while a key, a d-pad or a stick holds it. In the browser
// a pad of the standard layout has its d-pad on buttons 12 to 15 (up, down,
// left, right): they feed the direction slots and the hat bits instead of
// Return, and still read as buttons in the pad's table.
//
// Pads come and go: the engine looks for pads at the first frame, again once
// a second (PAD_LOOK_MS, by a cheap count of the system's devices, so a frame
// with no change costs next to nothing) and when the window regains the
// keyboard focus; the pads are opened again whenever the count changes. A
// program without a pad sees no pad event and nothing else changes.
// ===========================================================================
constexpr int PAD_COUNT = 4;
constexpr int PAD_BUTTON_COUNT = 16;
constexpr int PAD_AXIS_COUNT = 6;
constexpr int16_t PAD_DEAD_ZONE = 8000;  // a stick counts as pushed beyond this, either way
constexpr uint32_t PAD_LOOK_MS = 1000;    // how often the engine looks for pads that came or went
constexpr int16_t PAD_LAYOUT_STANDARD = 1;  // EVENT_PAD_ADDED's value for the standard layout
constexpr int PAD_DPAD_FIRST_BUTTON = 12;   // up, down, left, right in the standard layout
constexpr uint8_t PAD_HAT_UP = 1;
constexpr uint8_t PAD_HAT_RIGHT = 2;
constexpr uint8_t PAD_HAT_DOWN = 4;
constexpr uint8_t PAD_HAT_LEFT = 8;

// One pad as the event pump leaves it (engine table; a game reads `pads`).
struct RawPad {
    uint8_t connected;
    uint16_t buttons;         // bit b: button b down now
    uint16_t buttons_held;    // as buttons, but a button pressed in this frame's pump stays set
    uint16_t buttons_pumped;  // bit b: button b went down in this frame's pump
    int16_t axis[PAD_AXIS_COUNT];
    uint8_t hat;              // the first hat's PAD_HAT_ bits
    uint8_t standard_layout;  // 1: buttons 12 to 15 are the d-pad (PAD_LAYOUT_STANDARD)
    uint8_t directions_held;  // PAD_HAT_ bits the pad holds for the direction slots, kept like buttons_held
    uint8_t directions_pumped;
};

// One pad as the game reads it, fixed once per frame.
struct PadState {
    uint8_t connected;
    uint8_t button_down[PAD_BUTTON_COUNT];
    uint8_t button_pressed[PAD_BUTTON_COUNT];
    uint8_t button_released[PAD_BUTTON_COUNT];
    int16_t axis[PAD_AXIS_COUNT];
    uint8_t hat;  // PAD_HAT_ bits
};

extern RawPad raw_pads[PAD_COUNT];
extern PadState pads[PAD_COUNT];


// ===========================================================================
// The whole keyboard
// ===========================================================================
// Beside the slots above (which stay as they are), every key with a KEY_ code
// (platform/event.h: Space, the letters, the digits, F1 to F12, the editing
// and modifier keys, the keypad) has a state of its own in `keyboard`, read
// by its code, and the frame's typed text is there too:
//   keyboard.down[key]      1 for as long as the key is down
//   keyboard.pressed[key]   1 in the frame it went down
//   keyboard.released[key]  1 in the frame it came up
//   keyboard.text           the characters typed in the frame, UTF-8, in the
//                           order typed, 0-terminated ("" when none)
// Every key follows the held slots' rules: its edges show for exactly one
// frame, and a quick tap (down and up within one frame's pump) shows as down
// and pressed in the frame that took it and as released in the next, so no
// tap is lost. A key also keeps filling its slot: M reads both in
// key_pressed[BUTTON_MUTE] and in keyboard.pressed[KEY_M]. Keys the frame loop
// acts on itself fill nothing here either: Escape, F11 and Alt+Return
// (platform/frame.h). F9 and F12 do, also while they take a screenshot or a
// recording (save/capture.h).
//
// Typed text is what the keyboard's layout and the system's input method
// made of the presses (Shift+A types "A", a dead key and a letter one accented
// letter), for a name entry or a chat line: read it, never keyboard.down, to
// learn what was typed. Control characters (Return, Backspace, Tab, Delete)
// type nothing: read those keys' presses. A frame keeps KEYBOARD_TEXT_SIZE - 1
// bytes at most; a character that would not fit whole is dropped, so the text
// is always whole characters. A system that does not report characters
// (none known today) leaves it empty.
//
// Bounds: keyboard_held, keyboard_pressed and keyboard_released take any
// code and answer false outside 0..KEY_COUNT - 1 (KEY_NONE is never down).
// Ownership: `keyboard` is the engine's, rewritten by every frame_sync; the
// game reads it between frames and never writes it. No call can fail.

constexpr int KEYBOARD_TEXT_SIZE = 64;  // bytes of keyboard.text, the terminator included

// Whether the key is down in this frame (keyboard.down[key]).
bool keyboard_held(int key);
// Whether the key went down in this frame (keyboard.pressed[key]).
bool keyboard_pressed(int key);
// Whether the key came up in this frame (keyboard.released[key]).
bool keyboard_released(int key);

struct KeyboardState {
    uint8_t down[KEY_COUNT];
    uint8_t pressed[KEY_COUNT];
    uint8_t released[KEY_COUNT];
    char text[KEYBOARD_TEXT_SIZE];  // UTF-8, 0-terminated
};

extern KeyboardState keyboard;

}  // namespace handheld
