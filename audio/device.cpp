// device.cpp: the sound device, opened through SDL at the mixer's one format.
#include <handheld/audio/audio.h>

#include <SDL/SDL.h>

#include "audio/mixer_impl.h"
#include "audio/quiet_impl.h"

namespace handheld {

namespace {

// Frames per device buffer: about 23 ms at AUDIO_RATE, under one frame of the game's 25 ms, so a
// sound starts within a frame or two of its call. The browser's audio runs on the page's thread
// between frames and wants a longer buffer to stay unbroken.
#ifdef __EMSCRIPTEN__
constexpr uint16_t AUDIO_BUFFER_FRAMES = 2048;
#else
constexpr uint16_t AUDIO_BUFFER_FRAMES = 512;
#endif

bool device_open = false;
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

}  // namespace

bool audio_open() {
    if (device_open) return true;
    const int saved = stderr_mute();
    device_open = device_start();
    stderr_restore(saved);
    if (device_open) SDL_PauseAudio(0);
    return device_open;
}

void audio_close() {
    if (!device_open) return;
    SDL_CloseAudio();
    device_open = false;
    if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started = false;
}

bool audio_device_open() { return device_open; }

}  // namespace handheld
