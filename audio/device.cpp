// device.cpp: when the sound device opens, waits for the page's first
// gesture or closes (the device itself is the backend's, backend_impl.h).
#include <handheld/audio/audio.h>

#include "audio/backend_impl.h"
#include "audio/mixer_impl.h"

namespace handheld {

namespace {

// Frames per device buffer: about 23 ms at AUDIO_RATE, under one frame of the game's 25 ms, so a
// sound starts within a frame or two of its call. The browser's page keeps two buffers queued ahead
// of what plays (page_web.cpp), so a longer one there would only delay every sound further (two of
// 2,048 frames are a fifth of a second).
constexpr uint16_t AUDIO_BUFFER_FRAMES = 512;

bool device_open = false;     // open, or waiting for the page's first gesture
bool device_waiting = false;  // audio_open waits for the page's first tap or key

// Open the device and start feeding it, with the sound libraries' complaints kept off the terminal.
bool device_open_now() {
    const int saved = stderr_mute();
    const bool opened = device_start(AUDIO_BUFFER_FRAMES);
    stderr_restore(saved);
    if (!opened) {
        unheard_clock_start();
        return false;
    }
    unheard_clock_stop();  // the device's callback keeps the voices' time from here
    page_sound_feed();
    return true;
}

}  // namespace

void device_gesture_arrived() {
    if (!device_waiting) return;
    device_waiting = false;
    device_open = device_open_now();
}

bool audio_open() {
    if (device_open) return true;
    if (!page_sound_possible()) {
        unheard_clock_start();
        return false;
    }
    if (!page_gesture_wait()) {
        device_open = device_waiting = true;
        unheard_clock_start();  // sounds started before the first tap end unheard, not all at once on it
        return true;
    }
    device_open = device_open_now();
    return device_open;
}

void audio_close() {
    if (!device_open) return;
    if (device_waiting) {
        device_open = device_waiting = false;
        return;
    }
    device_stop();
    device_open = false;
    unheard_clock_start();
}

bool audio_device_open() { return device_open; }

}  // namespace handheld
