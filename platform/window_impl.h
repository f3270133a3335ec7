// window_impl.h: what the shared window code takes from the platform's backend.
#pragma once

// The characters that end a folder in an executable's path on this platform,
// as one string: "/" on X11 and in the browser, both slashes on Windows.
extern const char WINDOW_PATH_SEPARATORS[];
