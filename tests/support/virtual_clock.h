// virtual_clock.h: drive the frame loop in tests without real time or a user.
//
// install() points frame_seams at a virtual clock, a scripted event queue, a
// process exit that throws ProcessExit, and a window-message drain that
// reports a waiting quit request only when a test asks for it, and a window
// manager that keeps the window maximised only while a test says so. A thousand
// frames then run in milliseconds:
//
//   virtual_clock::install();
//   virtual_clock::key_down(KEY_RETURN);       // taken by the next frame's pump
//   frame_sync();
//   EXPECT_EQ(exit_status_of([] { virtual_clock::key_down(KEY_ESCAPE); frame_sync(); }), 0);
//
// The clock counts microseconds and shows milliseconds through get_ticks.
// Like a real machine, every clock read costs a little time (READ_COST_US)
// and every delay sleeps a little longer than asked (DELAY_OVERSHOOT_US), so
// the frame loop's naps through its last millisecond end as they do for real.
// Call frame_seams_reset() (or install() again) when done.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>

#include <handheld/platform/event.h>

#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>

using namespace handheld;

// What the test exit seam throws: the process would have ended with `status`.
struct ProcessExit {
    int status;
};

namespace virtual_clock {

inline constexpr uint32_t READ_COST_US = 5;
inline constexpr uint32_t DELAY_OVERSHOOT_US = 100;

inline uint64_t now_us = 0;
inline std::deque<Event> events;      // taken in order by the frame loop's pump
inline int quit_waiting = 0;          // non-zero: the window system holds a quit request
inline uint32_t delay_calls = 0;      // delays asked for since install()
inline uint32_t delayed_ms = 0;       // their total length
inline uint16_t pointer_x = 0;        // where the mouse is: every button event carries it
inline uint16_t pointer_y = 0;
inline uint32_t naps = 0;             // delays of 0 (naps shorter than a millisecond) among them
inline uint32_t clock_reads = 0;      // get_ticks calls since install()
inline bool maximised_now = false;    // the window manager keeps the window maximised

inline uint32_t get_ticks() {
    ++clock_reads;
    now_us += READ_COST_US;
    return static_cast<uint32_t>(now_us / 1000);
}
inline void delay(uint32_t ms) {
    ++delay_calls;
    delayed_ms += ms;
    naps += ms == 0;
    now_us += static_cast<uint64_t>(ms) * 1000 + DELAY_OVERSHOOT_US;
}
inline int poll_event(Event* event) {
    if (events.empty()) return 0;
    *event = events.front();
    events.pop_front();
    return 1;
}
[[noreturn]] inline void exit_process(int status) { throw ProcessExit{status}; }
inline int drain_messages() { return quit_waiting; }
inline bool maximised() { return maximised_now; }

// Replace the frame loop's seams; the clock starts at start_ms, no events queued.
inline void install(uint32_t start_ms = 0) {
    now_us = static_cast<uint64_t>(start_ms) * 1000;
    events.clear();
    quit_waiting = 0;
    delay_calls = 0;
    delayed_ms = 0;
    pointer_x = pointer_y = 0;
    naps = 0;
    clock_reads = 0;
    maximised_now = false;
    frame_seams = {get_ticks, delay, poll_event, exit_process, drain_messages, maximised};
}

// Let time pass outside the frame loop (game work between frames).
inline void advance(uint32_t ms) { now_us += static_cast<uint64_t>(ms) * 1000; }
// The clock in milliseconds, without the cost of a read.
inline uint32_t now_ms() { return static_cast<uint32_t>(now_us / 1000); }

// Scripted events, queued for the next pump.
inline void push(const Event& event) { events.push_back(event); }
// A zeroed event of this kind.
inline Event blank_event(uint8_t kind) {
    Event e{};
    e.kind = kind;
    return e;
}
inline void key(uint8_t kind, uint16_t key, uint16_t modifiers = KEY_MOD_NONE) {
    Event e = blank_event(kind);
    e.key = key;
    e.modifiers = modifiers;
    push(e);
}
inline void key_down(uint16_t key, uint16_t modifiers = KEY_MOD_NONE) { virtual_clock::key(EVENT_KEY_DOWN, key, modifiers); }
inline void key_up(uint16_t key) { virtual_clock::key(EVENT_KEY_UP, key); }
inline void mouse_motion(uint16_t x, uint16_t y) {
    Event e = blank_event(EVENT_MOUSE_MOTION);
    e.x = pointer_x = x;
    e.y = pointer_y = y;
    push(e);
}
// A button event at the pointer's position, as the window system reports one.
inline void mouse_button(bool down, uint8_t button = MOUSE_BUTTON_LEFT) {
    Event e = blank_event(down ? EVENT_MOUSE_BUTTON_DOWN : EVENT_MOUSE_BUTTON_UP);
    e.button = button;
    e.x = pointer_x;
    e.y = pointer_y;
    push(e);
}
// A finger landing at (x, y) with no motion before it, as the browser
// reports a touch: the press event alone carries the position.
inline void touch_down(uint16_t x, uint16_t y) {
    pointer_x = x;
    pointer_y = y;
    mouse_button(true);
}
inline void quit() { push(blank_event(EVENT_QUIT)); }
inline void resize(int w, int h) {
    Event e = blank_event(EVENT_RESIZE);
    e.width = w;
    e.height = h;
    push(e);
}

// A fresh engine on the dummy video driver under the virtual clock, as at
// program start: no layers, no input, default frame state, then engine_start
// with the frame-rate counter hidden.
inline void start_engine() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    install();
    frame_state_reset();
    layer_free_all();
    input_clear();
    engine_start();
    show_fps = 0;
}

}  // namespace virtual_clock

// Run f; the status the process would have ended with, or -1 when f returned.
template <typename F>
int exit_status_of(F&& f) {
    try {
        f();
    } catch (const ProcessExit& e) {
        return e.status;
    }
    return -1;
}
