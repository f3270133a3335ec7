// backend_impl.h: every call a platform backend provides to the frame loop
// (platform internal).
//
// The shared sources of platform/ (frame.cpp, events.cpp, snap_watch.cpp,
// video.cpp, window_caption.cpp and the rest without a suffix) reach the
// window system, the clock and the screen only through the calls below. A
// backend is a source whose name ends in a platform's suffix (_x11, _web,
// _win32, _posix, _desktop, or _sdl for the SDL 1.2 layer every platform
// builds today; CMakeLists.txt picks them, docs/ARCHITECTURE.md says how to
// add one). Besides these it defines the public calls video_start,
// screen_present, window_set_icon and window_set_caption (frame.h).
//
// Who provides what today:
//   window_*.cpp (x11, win32, web)  the window calls and window_handle
//   nap_*.cpp (x11, win32, web)     frame_nap
//   frame_sdl.cpp                   the clock, the wait, the event source, window_push_quit
//   pads_*.cpp (x11, win32, web)    pads_device_count, pads_standard_layout
//   pads_sdl.cpp                    pads_poll_event, pads_look_again (SDL's joysticks)
//   video_sdl.cpp                   video_start, video_set_size, screen_present, window_set_caption
// The SDL backends share the video surface among themselves through
// video_sdl_impl.h (present_*.cpp and video_depth_*.cpp fill in its calls).
//
// The window layer gives what the window system's own interface leaves out:
// the window's outer rectangle (with its decorations), moving and resizing it
// in place, a close request that comes back as an EVENT_QUIT, handling the
// window system's pending messages while a frame waits, and the executable's
// path for the caption. With a video driver that has no native window (the
// dummy driver of the tests) the window is the video surface itself, placed
// at (0, 0) without decorations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace handheld {

struct Event;

// ---------------------------------------------------------------------------
// Records and globals
// ---------------------------------------------------------------------------
struct WindowRect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

extern uintptr_t window_handle;  // the native window, 0 = none

// The characters that end a folder in an executable's path on this platform,
// as one string: "/" on X11 and in the browser, both slashes on Windows.
extern const char WINDOW_PATH_SEPARATORS[];

// ---------------------------------------------------------------------------
// The clock, the wait and the event source (frame_seams' defaults)
// ---------------------------------------------------------------------------

// Milliseconds since the program started.
uint32_t frame_ticks();
// Wait this many milliseconds (at least 1).
void frame_delay(uint32_t ms);
// Sleep for a fraction of a millisecond, or as near to it as the platform
// allows: the frame loop naps while its deadline is less than a millisecond
// away, since a millisecond's delay would overshoot it.
void frame_nap();
// Take one pending event of the window system's queue, converted; 0 when none.
int frame_poll_event(Event* event);

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

// Whether a window can be opened at all, asked before the video starts:
// without a window system the video would fall back to drawing into the
// terminal. A video driver the user chose by name is always taken. When
// there is none, writes one line (the program's name and why, naming the
// variable or display) into message, NUL-terminated, and returns false.
bool window_system_usable(char* message, size_t size);
// Find the native window behind the video surface; window_handle is 0 when there is none.
void window_attach();
// Outer rectangle of the window; without a native window the video surface's at (0, 0).
WindowRect window_get_rect();
// Give the window this outer rectangle: the client area becomes the given size
// minus the decorations (the video mode is set to it) and the top-left corner
// is put at (left, top).
void window_move(int32_t left, int32_t top, int32_t width, int32_t height);
// The native window's client size; false (nothing written) without a native window.
bool window_client_size(int32_t* w, int32_t* h);
// Whether a pointer button is held down (a border drag may be going on).
bool window_pointer_held();
// Ask the window to close; the request arrives as EVENT_QUIT at a later event pump.
void window_post_close();
// Put EVENT_QUIT in the window system's queue: the close request when there
// is no native window.
void window_push_quit();
// Ask for the whole screen (or the window back); false when there is nobody to
// ask (no native window). The new size arrives as EVENT_RESIZE.
bool window_set_fullscreen(bool on);
// Whether the window manager keeps the window maximised, in either direction
// (its maximise button, a double click on the title): the window manager then
// holds the size, and gives the earlier one back when it lets go. False
// without a native window.
bool window_is_maximised();
// Handle the window system's pending messages; non-zero when a quit request waits.
int window_drain_messages();
// Write the executable's path into buf (NUL-terminated); false when it cannot be read.
bool window_executable_path(char* buf, size_t size);

// ---------------------------------------------------------------------------
// The video surface
// ---------------------------------------------------------------------------

// Set the video mode at w x h, also when the surface has that size already
// (the pointer's range follows the mode); false on failure.
bool video_set_size(int w, int h);

// ---------------------------------------------------------------------------
// The pads (pads_x11.cpp, pads_win32.cpp, pads_web.cpp; pads_sdl.cpp)
// ---------------------------------------------------------------------------

// How many devices that may be pads the system has now, by a count cheap
// enough for every PAD_LOOK_MS (input.h): the pads are opened again whenever
// it changes, so it needs to change when a pad comes or goes, nothing more.
int pads_device_count();
// Whether the window system's pad `index` has the standard layout, its d-pad
// on buttons 12 to 15 (the browser's pads that say so; false elsewhere).
bool pads_standard_layout(int index);
// Take the next pad arrival or departure (EVENT_PAD_ADDED, EVENT_PAD_REMOVED),
// looking for pads first when PAD_LOOK_MS has passed or pads_look_again
// asked; 0 when there is none. frame_poll_event takes these before the
// window system's queue.
int pads_poll_event(Event* event);
// Look for pads at the next pads_poll_event (the window regained the focus).
void pads_look_again();

// ---------------------------------------------------------------------------
// Shared calls the backends use (window_caption.cpp)
// ---------------------------------------------------------------------------

// The caption for an executable path: its file name without the extension
// (from the last '.' that is not the name's first character).
void window_caption_from_path(const char* path, char* caption, size_t size);

}  // namespace handheld
