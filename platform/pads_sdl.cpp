// pads_sdl.cpp: SDL's joysticks opened and closed as pads come and go.
//
// SDL 1.2 numbers its joysticks once, when its joystick subsystem starts, and
// reports no arrival or departure. So the engine counts the system's devices
// cheaply (pads_device_count) at the first poll, once every PAD_LOOK_MS and
// when the window regains the focus, and only when the count changed does it
// close every pad (EVENT_PAD_REMOVED), start the subsystem again and open
// what SDL finds now (EVENT_PAD_ADDED). A machine without pads opens none.
#include "platform/backend_impl.h"

#include <SDL/SDL.h>

#include <handheld/platform/event.h>
#include <handheld/platform/input.h>

namespace handheld {

namespace {

constexpr int QUEUE_SIZE = 2 * PAD_COUNT;  // every pad removed, then every pad added

SDL_Joystick* opened[PAD_COUNT];
bool subsystem_started = false;
int devices_seen = -1;  // the last count; -1 before the first look
bool look_now = true;
uint32_t last_look;
uint32_t last_update;
Event queue[QUEUE_SIZE];
int queue_head, queue_length;

void queue_push(uint8_t kind, int pad, int16_t value) {
    if (queue_length == QUEUE_SIZE) return;
    Event& e = queue[(queue_head + queue_length++) % QUEUE_SIZE];
    e = Event{};
    e.kind = kind;
    e.pad = static_cast<uint8_t>(pad);
    e.value = value;
}

void pads_close_all() {
    for (int i = 0; i < PAD_COUNT; ++i) {
        if (!opened[i]) continue;
        SDL_JoystickClose(opened[i]);
        opened[i] = nullptr;
        queue_push(EVENT_PAD_REMOVED, i, 0);
    }
}

void pads_open_all() {
    // Started again, SDL numbers the joysticks it finds now.
    if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    subsystem_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!subsystem_started) return;
    // The joysticks' events are on by default; SDL_JoystickEventState would
    // also drop every event waiting in the queue.
    // Every slot is tried: in the browser a pad may sit behind an empty one.
    for (int i = 0; i < PAD_COUNT; ++i) {
        opened[i] = SDL_JoystickOpen(i);
        if (opened[i]) queue_push(EVENT_PAD_ADDED, i, pads_standard_layout(i) ? PAD_LAYOUT_STANDARD : 0);
    }
}

void pads_look() {
    const int count = pads_device_count();
    if (count == devices_seen) return;
    devices_seen = count;
    pads_close_all();
    pads_open_all();
}

bool any_open() {
    for (SDL_Joystick* j : opened)
        if (j) return true;
    return false;
}

}  // namespace

void pads_look_again() { look_now = true; }

int pads_poll_event(Event* event) {
    const uint32_t now = SDL_GetTicks();
    if (look_now || now - last_look >= PAD_LOOK_MS) {
        look_now = false;
        last_look = now;
        pads_look();
    }
    // The browser's SDL reads its pads only when asked; elsewhere this is
    // what the event pump does anyway. Once a millisecond is enough.
    if (any_open() && now != last_update) {
        last_update = now;
        SDL_JoystickUpdate();
    }
    if (queue_length == 0) return 0;
    *event = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE_SIZE;
    --queue_length;
    return 1;
}

}  // namespace handheld
