// backend_impl.h: every call an audio backend provides to the device and the
// mixer (audio internal).
//
// device.cpp (when the device opens, waits or closes) and mixer.cpp (the lock
// and the clock) reach the sound library and the platform only through the
// calls below. A backend is a source whose name ends in a platform's suffix
// (CMakeLists.txt picks them, docs/ARCHITECTURE.md says how to add one):
//   device_sdl.cpp                the device itself, on SDL's audio
//   page_web.cpp, page_desktop.cpp  when the device may start and who feeds it
//   quiet_posix.cpp, quiet_win32.cpp  the error stream muted while the device is probed
//
// A browser lets a page's sound start only from a person's tap or key: a sound
// output made before one stays suspended, and resuming it outside one is
// refused with a warning on the page's console. So when the page has had no
// tap or key yet, audio_open waits and opens the device from inside the
// handler of the first one (which also suits the browsers that want the start
// in that very handler). The page's runtime ends when nothing keeps it alive
// after the program's exit; SDL's own feeding timers would each keep it alive
// (and SDL's other feed, after each of the program's sleeps, ends it early
// when none is pending), so the page feeds the device from a timer of its own
// instead, which stops when the device is closed. The desktop has no page:
// the device may open at once, and the sound library's thread feeds it.
//
// A machine with no sound card makes the system's sound libraries print pages
// of errors when they are tried one after the other; a game that simply runs
// silent there should say nothing. The error stream is pointed at nothing
// while audio_open probes and restored straight after.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// The device (device_sdl.cpp)
// ---------------------------------------------------------------------------

// Start the sound library and open the device at the mixer's format (AUDIO_RATE,
// 16-bit, AUDIO_CHANNELS), buffers of `frames` frames mixed by audio_callback;
// false when either fails (nothing is left started).
bool device_start(uint16_t frames);
// Let the opened device's own thread start calling audio_callback.
void device_resume();
// Close the device, and stop the sound library when device_start started it.
void device_stop();
// Hold the device's thread out of audio_callback, and let it back in.
void device_lock();
void device_unlock();
// Milliseconds since the program started: the clock the mixer's unheard
// voices keep time by when frame_seams.get_ticks is not set.
uint32_t device_ticks();

// ---------------------------------------------------------------------------
// The page (page_web.cpp in the browser, page_desktop.cpp elsewhere)
// ---------------------------------------------------------------------------

// Whether the page can play sound at all: false in a runtime with no page
// (Node) and in a browser without Web Audio, where audio_open says false.
bool page_sound_possible();
// True when the page has had a tap or a key and the device may open now.
// Otherwise false, and device_gesture_arrived is called once, from the
// handler of the page's next tap, click or key. Either way the page's later
// gestures resume the sound whenever the browser has suspended it.
bool page_gesture_wait();
// Start feeding the device device_start opened (device_resume on the desktop;
// in the browser the page's timer, which mixes whenever the queue ahead of
// what plays runs short and stops once the device is closed).
void page_sound_feed();

// ---------------------------------------------------------------------------
// The error stream (quiet_posix.cpp, quiet_win32.cpp)
// ---------------------------------------------------------------------------

// Point the error stream at nothing; returns what stderr_restore needs (-1 when nothing changed).
int stderr_mute();
// Give the error stream back after stderr_mute.
void stderr_restore(int saved);

// ---------------------------------------------------------------------------
// Shared calls the backends use (device.cpp)
// ---------------------------------------------------------------------------

// Opens the device audio_open left waiting; nothing when it no longer waits.
void device_gesture_arrived();

}  // namespace handheld
