// device_sdl.cpp: the sound device, opened through SDL at the mixer's one format.
#include "audio/backend_impl.h"

#include <SDL/SDL.h>

#include <handheld/audio/audio.h>
#include "audio/mixer_impl.h"

namespace handheld {

namespace {

bool subsystem_started = false;

}  // namespace

bool device_start(uint16_t frames) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
        subsystem_started = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AUDIO_CHANNELS;
    wanted.samples = frames;
    wanted.callback = audio_callback;
    // No "obtained" record: SDL converts to whatever the device takes, so the mix keeps its format.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started = false;
        return false;
    }
    return true;
}

void device_resume() { SDL_PauseAudio(0); }

void device_stop() {
    SDL_CloseAudio();
    if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started = false;
}

void device_lock() { SDL_LockAudio(); }
void device_unlock() { SDL_UnlockAudio(); }

uint32_t device_ticks() { return SDL_GetTicks(); }

}  // namespace handheld
