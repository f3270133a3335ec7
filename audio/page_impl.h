// page_impl.h: the sound device on a browser's page.
//
// A browser lets a page's sound start only from a person's tap or key: a sound
// output made before one stays suspended, and resuming it outside one is
// refused with a warning on the page's console. So when the page has had no
// tap or key yet, audio_open waits and opens the device from inside the
// handler of the first one (which also suits the browsers that want the start
// in that very handler).
//
// The page's runtime ends when nothing keeps it alive after the program's
// exit; SDL's own feeding timers would each keep it alive (and SDL's other
// feed, after each of the program's sleeps, ends it early when none is
// pending), so the page feeds the device from a timer of its own instead,
// which stops when the device is closed.
#pragma once

namespace handheld {

#ifdef __EMSCRIPTEN__
// Whether the page can play sound at all: false in a runtime with no page
// (Node) and in a browser without Web Audio, where audio_open says false.
bool page_sound_possible();
// True when the page has had a tap or a key and the device may open now.
// Otherwise false, and device_gesture_arrived is called once, from the
// handler of the page's next tap, click or key. Either way the page's later
// gestures resume the sound whenever the browser has suspended it.
bool page_gesture_wait();
// Start feeding the device SDL_OpenAudio opened: SDL's own feeds are
// replaced by the page's timer, which mixes whenever the queue ahead of what
// plays runs short and stops once the device is closed.
void page_sound_feed();
#endif

// Opens the device audio_open left waiting (device.cpp); nothing when it no longer waits.
void device_gesture_arrived();

}  // namespace handheld
