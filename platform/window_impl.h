// window_impl.h: what the shared window code and the platform's backends take
// from each other.
#pragma once

// The characters that end a folder in an executable's path on this platform,
// as one string: "/" on X11 and in the browser, both slashes on Windows.
extern const char WINDOW_PATH_SEPARATORS[];

// Push SDL_QUIT to SDL's queue: the close request when there is no native window.
void window_push_quit();
