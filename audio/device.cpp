// device.cpp: the sound device, opened through SDL at the mixer's one format.
#include <handheld/audio/audio.h>

#include <SDL/SDL.h>

#include <cstdlib>

#include "audio/mixer_impl.h"
#include "audio/page_impl.h"
#include "audio/quiet_impl.h"

namespace handheld {

namespace {

// Frames per device buffer: about 23 ms at AUDIO_RATE, under one frame of the game's 25 ms, so a
// sound starts within a frame or two of its call. The browser's page keeps two buffers queued ahead
// of what plays (page_web.cpp), so a longer one there would only delay every sound further (two of
// 2,048 frames are a fifth of a second).
constexpr uint16_t AUDIO_BUFFER_FRAMES = 512;

bool device_open = false;     // open, or waiting for the page's first gesture
bool device_waiting = false;  // audio_open waits for the page's first tap or key
bool subsystem_started = false;

// Start SDL's audio and open the device at the mixer's format; false when either fails.
bool device_start() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
        subsystem_started = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AUDIO_CHANNELS;
    wanted.samples = AUDIO_BUFFER_FRAMES;
    wanted.callback = audio_callback;
    // No "obtained" record: SDL converts to whatever the device takes, so the mix keeps its format.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started = false;
        return false;
    }
    return true;
}

// Open the device and start feeding it, with the sound libraries' complaints kept off the terminal.
bool device_open_now() {
    const int saved = stderr_mute();
    const bool opened = device_start();
    stderr_restore(saved);
    if (!opened) {
        unheard_clock_start();
        return false;
    }
    unheard_clock_stop();  // the device's callback keeps the voices' time from here
#ifdef __EMSCRIPTEN__
    // The page feeds it until it is closed, at the latest when the program ends.
    static const bool closed_at_exit = std::atexit(audio_close) == 0;
    (void)closed_at_exit;
    page_sound_feed();
#else
    SDL_PauseAudio(0);
#endif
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
#ifdef __EMSCRIPTEN__
    if (!page_sound_possible()) {
        unheard_clock_start();
        return false;
    }
    if (!page_gesture_wait()) {
        device_open = device_waiting = true;
        unheard_clock_start();  // sounds started before the first tap end unheard, not all at once on it
        return true;
    }
#endif
    device_open = device_open_now();
    return device_open;
}

void audio_close() {
    if (!device_open) return;
    if (device_waiting) {
        device_open = device_waiting = false;
        return;
    }
    SDL_CloseAudio();
    device_open = false;
    unheard_clock_start();
    if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started = false;
}

bool audio_device_open() { return device_open; }

}  // namespace handheld
