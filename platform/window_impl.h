// window_impl.h: the small window-system layer under the frame loop (platform
// internal), and what the shared window code and the backends take from each other.
//
// The frame loop needs a few things SDL's own interface does not give: the
// window's outer rectangle (with its decorations), moving and resizing it in
// place, a close request that comes back as SDL_QUIT, handling the window
// system's pending messages while a frame waits, and the executable's path
// for the caption. On X11 these go through the window SDL reports; with a
// video driver that has no native window (the dummy driver of the tests) the
// window is the video surface itself, placed at (0, 0) without decorations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------
struct WindowRect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern uintptr_t window_handle;  // the native (X11) window, 0 = none

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Whether a window can be opened at all, asked before SDL starts: without a
// window system SDL would fall back to drawing into the terminal. A video
// driver the user chose with SDL_VIDEODRIVER is always taken. When there is
// none, writes one line (the program's name and why, naming the variable or
// display) into message, NUL-terminated, and returns false.
bool window_system_usable(char* message, size_t size);
// Find the native window behind SDL's video surface; window_handle is 0 when there is none.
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
// Ask the window to close; the request arrives as SDL_QUIT at a later event pump.
void window_post_close();
// Ask for the whole screen (or the window back); false when there is nobody to
// ask (no native window). The new size arrives as SDL_VIDEORESIZE.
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
// The caption for an executable path: its file name without the extension
// (from the last '.' that is not the name's first character).
void window_caption_from_path(const char* path, char* caption, size_t size);

// The characters that end a folder in an executable's path on this platform,
// as one string: "/" on X11 and in the browser, both slashes on Windows.
extern const char WINDOW_PATH_SEPARATORS[];

// Push SDL_QUIT to SDL's queue: the close request when there is no native window.
void window_push_quit();

}  // namespace handheld
