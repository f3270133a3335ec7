// input.cpp: per-frame input state.
//
// The event pump only writes RawInput; input_update runs once at the end of
// every frame_sync and derives the stylus edges, tap analysis and the button
// slots' held / pressed / released flags from it.
#include <handheld/platform/input.h>

#include <cstdint>

#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include "platform/pads_impl.h"
#include "platform/keyboard_impl.h"

namespace handheld {

RawInput raw_input = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CODE_NONE}, 0, 0, 0, 0, {}};
InputState input = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CODE_NONE},
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CODE_NONE},
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CODE_NONE}};

namespace {

constexpr int HELD_SLOTS[] = {BUTTON_UP, BUTTON_DOWN, BUTTON_RIGHT, BUTTON_LEFT};
// Pulse slots that carry a plain flag; BUTTON_CODE is a pulse slot too but holds a code.
constexpr int PULSE_SLOTS[] = {BUTTON_RETURN, BUTTON_RSHIFT, 8, 10, 11};
// Pulse slots left out of BUTTON_ANY.
constexpr int SWITCH_SLOTS[] = {BUTTON_MUTE, BUTTON_MARKS};
constexpr int STILL_RADIUS_SQUARED = 9;

// A code byte is present when its sign bit is clear (0..127).
bool code_present(uint8_t code) { return (code & 0x80) == 0; }

// The frame counters stop at the largest 16-bit value instead of wrapping, so a
// very long hold or pause never turns negative and never looks like a fresh tap.
int16_t count_up(int16_t frames) { return frames == INT16_MAX ? frames : static_cast<int16_t>(frames + 1); }

void update_stylus() {
    const uint8_t cur = raw_input.raw_stylus_down;
    const uint8_t old_down = input.stylus_down;
    input.stylus_released = (cur == 0 && (old_down & 1)) ? 1 : 0;
    input.stylus_pressed = (old_down == 0 && (cur & 1)) ? 1 : 0;
    input.stylus_down = cur;

    // The previous press lasted held_frames and the stylus was then up up_frames.
    const int gap = int{input.held_frames} + int{input.up_frames};
    input.stylus_double_tap = (input.stylus_pressed && gap < DOUBLE_TAP_FRAMES) ? 1 : 0;

    if (input.stylus_released) input.up_frames = 0;
    if (cur == 0) input.up_frames = count_up(input.up_frames);

    if (cur == 0) return;  // while up, position, deltas and stillness stay frozen
    if (input.stylus_pressed) {
        input.stylus_dx = input.stylus_dy = 0;
        input.press_x = raw_input.raw_x;
        input.press_y = raw_input.raw_y;
        input.stylus_still = 1;
        input.held_frames = 0;
    } else {
        input.stylus_dx = static_cast<int16_t>(raw_input.raw_x - input.stylus_x);
        input.stylus_dy = static_cast<int16_t>(raw_input.raw_y - input.stylus_y);
    }
    input.stylus_x = raw_input.raw_x;
    input.stylus_y = raw_input.raw_y;
    input.held_frames = count_up(input.held_frames);
    if (input.stylus_still) {
        const int64_t dx = int64_t{input.stylus_x} - input.press_x;
        const int64_t dy = int64_t{input.stylus_y} - input.press_y;
        if (dx * dx + dy * dy > STILL_RADIUS_SQUARED) input.stylus_still = 0;
    }
}

// A drag ends at the first update with the stylus up, or at the third update in
// a row without a sprite_drag call that kept it.
void update_drag_hold() {
    const int next = drag_state.drag_idle_frames + 1;
    if (next <= 2 && raw_input.raw_stylus_down) {
        drag_state.drag_idle_frames = static_cast<int16_t>(next);
    } else {
        drag_state.dragging = 0;
        drag_state.drag_idle_frames = 0;
    }
}

// One pulse slot: down and pressed in the frame of the press only, released in the next.
void update_pulse(int slot) {
    input.key_released[slot] = input.key_down[slot];
    input.key_down[slot] = raw_input.raw_key[slot];
    input.key_pressed[slot] = raw_input.raw_key[slot];
    raw_input.raw_key[slot] = 0;
}

void update_buttons() {
    uint8_t any_pressed = 0, any_down = 0, any_released = 0;

    for (int slot : HELD_SLOTS) {
        const uint8_t r = raw_input.raw_key[slot] | (pads_direction_held(slot) ? 1 : 0);
        const uint8_t old_down = input.key_down[slot];
        input.key_released[slot] = (r == 0 && (old_down & 1)) ? 1 : 0;
        input.key_pressed[slot] = (old_down == 0 && (r & 1)) ? 1 : 0;
        input.key_down[slot] = r;
        any_pressed |= input.key_pressed[slot];
        any_down |= r != 0;
        any_released |= input.key_released[slot];
    }

    for (int slot : PULSE_SLOTS) {
        const uint8_t r = raw_input.raw_key[slot];
        any_released |= input.key_down[slot] != 0;
        any_pressed |= r != 0;
        any_down |= r != 0;
        update_pulse(slot);
    }
    for (int slot : SWITCH_SLOTS) update_pulse(slot);

    const uint8_t code = raw_input.raw_key[BUTTON_CODE];
    any_released |= code_present(input.key_down[BUTTON_CODE]);
    any_pressed |= code_present(code);
    any_down |= code_present(code);
    input.key_released[BUTTON_CODE] = input.key_down[BUTTON_CODE];
    input.key_down[BUTTON_CODE] = code;
    input.key_pressed[BUTTON_CODE] = code;
    raw_input.raw_key[BUTTON_CODE] = CODE_NONE;

    input.key_pressed[BUTTON_ANY] = any_pressed;
    input.key_down[BUTTON_ANY] = any_down;
    input.key_released[BUTTON_ANY] = any_released;
}

}  // namespace

void input_reset() {
    input.stylus_x = SCREEN_WIDTH / 2;
    input.stylus_y = static_cast<int16_t>(screen_height / 2);
    input.stylus_down = input.stylus_pressed = input.stylus_released = 0;
}

void input_clear() {
    raw_input = RawInput{};
    raw_input.raw_key[BUTTON_CODE] = CODE_NONE;
    input = InputState{};
    input.key_down[BUTTON_CODE] = input.key_released[BUTTON_CODE] = input.key_pressed[BUTTON_CODE] = CODE_NONE;
    drag_state = DragState{};
    pads_clear();
    keyboard_clear();
}

void input_release_deferred() {
    if (raw_input.release_pending == 2) raw_input.raw_stylus_down = 0;
    raw_input.release_pending = 0;
    for (int slot = 0; slot < BUTTON_COUNT; ++slot) {
        if (slot == BUTTON_CODE) continue;  // a code lasts one frame on its own
        if (raw_input.key_release_pending[slot] == 2) raw_input.raw_key[slot] = 0;
        raw_input.key_release_pending[slot] = 0;
    }
    pads_release_deferred();
    keyboard_release_deferred();
}

void input_update() {
    update_stylus();
    update_drag_hold();
    update_buttons();
    pads_update();
    keyboard_update();
}

}  // namespace handheld
