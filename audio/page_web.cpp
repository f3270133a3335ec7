// page_web.cpp: the page's first tap, click or key, which lets the sound
// start, and the page's own feed of the device.
#include "audio/backend_impl.h"

#include <emscripten.h>

#include <cstdlib>

#include <handheld/audio/audio.h>

// A page whose browser has Web Audio, which SDL plays through; not a runtime
// with no page (Node), where SDL would print its failure.
EM_JS(int, page_sound_there, (), {
    return typeof window != 'undefined' &&
           (typeof AudioContext != 'undefined' || typeof webkitAudioContext != 'undefined') ? 1 : 0;
});

// The page's own record of a gesture (navigator.userActivation) where the
// browser has one. Without it nothing tells whether a gesture was already
// made: the sound then waits for the next one.
EM_JS(int, page_gesture_made, (), {
    return navigator.userActivation && navigator.userActivation.hasBeenActive ? 1 : 0;
});

// One set of listeners on the window for the page's life, ahead of the page's
// own (capture), on the events a browser counts as a person's gesture: the
// first opens the device when audio_open left it waiting (waits); a later one
// resumes the sound if the browser has suspended it since (a phone's call, a
// browser that wants every start inside a gesture). An event the browser does
// not count (a touch's pointerdown, a modifier key) is let by: resuming on it
// would be refused, with a warning on the console.
EM_JS(void, page_gesture_listen, (int waits), {
    Module.soundWaits = !!waits;
    if (Module.soundListening) return;
    Module.soundListening = true;
    const heard = function() {
        if (navigator.userActivation && !navigator.userActivation.isActive) return;
        if (Module.soundWaits) {
            Module.soundWaits = false;
            _handheld_audio_gesture();
        } else if (typeof SDL != 'undefined' && SDL.audioContext && SDL.audioContext.state == 'suspended') {
            SDL.audioContext.resume();
        }
    };
    for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'])
        window.addEventListener(type, heard, true);
});

// SDL's feed after every sleep of the program taken out, a timer of the page
// in its place: every 10 ms it tops the queue up, until SDL_CloseAudio has
// dropped the device. SDL mixes another buffer only while less than its
// lead (bufferingDelay) and its count of buffers are queued ahead of what
// plays; its own five buffers and 50 ms keep 150 to 190 ms ahead, so a tap
// would be heard that late. Two buffers and 30 ms keep 45 to 100 ms ahead:
// the 10 ms timer tops that up long before it runs dry, and a buffer
// scheduled after a stall still starts 30 ms on, time the browser needs to
// take it. The device is unpaused here rather than by SDL_PauseAudio, which
// would start SDL's timers.
EM_JS(void, page_sound_feed_start, (), {
    const audio = SDL.audio;
    audio.numSimultaneouslyQueuedBuffers = 2;
    audio.bufferingDelay = 0.03;
    audio.paused = false;
    if (audio.callbackRemover) {
        audio.callbackRemover();
        audio.callbackRemover = null;
    }
    audio.queueNewAudioData();
    const feed = setInterval(function() {
        if (SDL.audio !== audio) {
            clearInterval(feed);
            return;
        }
        audio.queueNewAudioData();
    }, 10);
});

extern "C" EMSCRIPTEN_KEEPALIVE void handheld_audio_gesture() { handheld::device_gesture_arrived(); }

namespace handheld {

bool page_sound_possible() { return page_sound_there() != 0; }

bool page_gesture_wait() {
    const bool made = page_gesture_made() != 0;
    page_gesture_listen(made ? 0 : 1);
    return made;
}

void page_sound_feed() {
    // The page feeds it until it is closed, at the latest when the program ends.
    static const bool closed_at_exit = std::atexit(audio_close) == 0;
    (void)closed_at_exit;
    page_sound_feed_start();
}

}  // namespace handheld
