// pads.cpp: gamepads in the raw input and the per-frame pad tables.
//
// The pump keeps each pad's buttons, axes and hat as they arrive; a button
// or direction pressed in this frame's pump stays held until the next frame
// even when it is let go in the same pump, as the keys' quick taps do.
#include "platform/pads_impl.h"

#include <cstdint>

#include <handheld/platform/event.h>
#include <handheld/platform/input.h>

namespace handheld {

RawPad raw_pads[PAD_COUNT];
PadState pads[PAD_COUNT];

namespace {

constexpr uint16_t DPAD_BUTTONS = 0xF << PAD_DPAD_FIRST_BUTTON;

// The standard layout's d-pad buttons (up, down, left, right) as PAD_HAT_ bits.
uint8_t dpad_bits(uint16_t buttons) {
    const uint16_t d = static_cast<uint16_t>(buttons >> PAD_DPAD_FIRST_BUTTON);
    return static_cast<uint8_t>(((d & 1) ? PAD_HAT_UP : 0) | ((d & 2) ? PAD_HAT_DOWN : 0) |
                                ((d & 4) ? PAD_HAT_LEFT : 0) | ((d & 8) ? PAD_HAT_RIGHT : 0));
}

// The directions of the first stick beyond the dead zone.
uint8_t stick_bits(int16_t x, int16_t y) {
    uint8_t bits = 0;
    if (x > PAD_DEAD_ZONE) bits |= PAD_HAT_RIGHT;
    if (x < -PAD_DEAD_ZONE) bits |= PAD_HAT_LEFT;
    if (y > PAD_DEAD_ZONE) bits |= PAD_HAT_DOWN;
    if (y < -PAD_DEAD_ZONE) bits |= PAD_HAT_UP;
    return bits;
}

// The hat bits the pad shows: its hat, or the standard layout's d-pad buttons.
uint8_t hat_bits(const RawPad& p) { return static_cast<uint8_t>(p.hat | (p.standard_layout ? dpad_bits(p.buttons) : 0)); }

// Every direction the pad holds now: d-pad and stick.
uint8_t direction_bits(const RawPad& p) { return static_cast<uint8_t>(hat_bits(p) | stick_bits(p.axis[0], p.axis[1])); }

// After a change: a new direction is held at once; one let go stays held
// for this frame if this pump pressed it.
void directions_follow(RawPad& p) {
    const uint8_t now = direction_bits(p);
    const uint8_t pressed = static_cast<uint8_t>(now & ~p.directions_held);
    p.directions_pumped |= pressed;
    p.directions_held = static_cast<uint8_t>(now | (p.directions_held & p.directions_pumped));
}

void button_take(RawPad& p, int button, bool down) {
    if (button < 0 || button >= PAD_BUTTON_COUNT) return;
    const uint16_t bit = static_cast<uint16_t>(1u << button);
    if (down) {
        p.buttons |= bit;
        p.buttons_held |= bit;
        p.buttons_pumped |= bit;
        // Any button is Return, but the standard layout's d-pad is directions only.
        if (!(p.standard_layout && (bit & DPAD_BUTTONS))) {
            raw_input.raw_key[BUTTON_RETURN] = 1;
            raw_input.key_release_pending[BUTTON_RETURN] = 1;
        }
    } else {
        p.buttons &= static_cast<uint16_t>(~bit);
        if (!(p.buttons_pumped & bit)) p.buttons_held &= static_cast<uint16_t>(~bit);
    }
    directions_follow(p);
}

uint8_t slot_bit(int slot) {
    switch (slot) {
        case BUTTON_UP: return PAD_HAT_UP;
        case BUTTON_DOWN: return PAD_HAT_DOWN;
        case BUTTON_LEFT: return PAD_HAT_LEFT;
        case BUTTON_RIGHT: return PAD_HAT_RIGHT;
        default: return 0;
    }
}

}  // namespace

void pads_take(const Event& event) {
    if (event.pad >= PAD_COUNT) return;
    RawPad& p = raw_pads[event.pad];
    switch (event.kind) {
        case EVENT_PAD_ADDED:
            p = RawPad{};
            p.connected = 1;
            p.standard_layout = event.value == PAD_LAYOUT_STANDARD ? 1 : 0;
            break;
        case EVENT_PAD_REMOVED:
            p = RawPad{};  // everything it held is let go at once
            break;
        case EVENT_PAD_BUTTON_DOWN:
        case EVENT_PAD_BUTTON_UP:
            if (p.connected) button_take(p, event.button, event.kind == EVENT_PAD_BUTTON_DOWN);
            break;
        case EVENT_PAD_AXIS:
            if (!p.connected || event.button >= PAD_AXIS_COUNT) break;
            p.axis[event.button] = event.value;
            directions_follow(p);
            break;
        case EVENT_PAD_HAT:
            if (!p.connected || event.button != 0) break;
            p.hat = static_cast<uint8_t>(event.value & 0xF);
            directions_follow(p);
            break;
        default:
            break;
    }
}

void pads_release_deferred() {
    for (RawPad& p : raw_pads) {
        p.buttons_held = p.buttons;
        p.buttons_pumped = 0;
        p.directions_held = direction_bits(p);
        p.directions_pumped = 0;
    }
}

bool pads_direction_held(int slot) {
    const uint8_t bit = slot_bit(slot);
    for (const RawPad& p : raw_pads)
        if (p.directions_held & bit) return true;
    return false;
}

void pads_update() {
    for (int i = 0; i < PAD_COUNT; ++i) {
        const RawPad& r = raw_pads[i];
        PadState& s = pads[i];
        s.connected = r.connected;
        for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
            const uint8_t now = (r.buttons_held >> b) & 1;
            s.button_pressed[b] = (now && !s.button_down[b]) ? 1 : 0;
            s.button_released[b] = (!now && s.button_down[b]) ? 1 : 0;
            s.button_down[b] = now;
        }
        for (int a = 0; a < PAD_AXIS_COUNT; ++a) s.axis[a] = r.axis[a];
        s.hat = hat_bits(r);
    }
}

void pads_clear() {
    for (RawPad& p : raw_pads) p = RawPad{};
    for (PadState& s : pads) s = PadState{};
}

}  // namespace handheld
