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
#pragma once

#include <cstdint>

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
