// window_web.cpp: the window-system layer in the browser, where the canvas is
// the window. The canvas has no decorations and is never dragged to another
// size (the page scales it with CSS instead), so its rectangle is the video
// surface's at (0, 0); a close request is SDL_QUIT pushed to SDL's own queue,
// and events reach that queue straight from the page's handlers, so there is
// no native message queue to drain. The page's title stands in for the
// caption, and the page's fullscreen for the window's.
#include <SDL/SDL.h>
#include <emscripten.h>

#include <handheld/platform/frame.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"
#include "platform/backend_impl.h"

namespace handheld {

uintptr_t window_handle;
const char WINDOW_PATH_SEPARATORS[] = "/";

// The page is the window system.
bool window_system_usable(char* message, size_t size) {
    if (size > 0) message[0] = '\0';
    return true;
}

void window_attach() { window_handle = 0; }

WindowRect window_get_rect() {
    if (video_surface == nullptr) return {0, 0, 0, 0};
    return {0, 0, video_surface->w, video_surface->h};
}

void window_move(int32_t left, int32_t top, int32_t width, int32_t height) {
    (void)left;
    (void)top;
    if (width > 0 && height > 0) video_set_size(width, height);
}

bool window_client_size(int32_t* w, int32_t* h) {
    (void)w;
    (void)h;
    return false;
}

bool window_pointer_held() { return false; }

// The page's own icon stands for the canvas's.
bool window_set_icon(const Image* icon) {
    (void)icon;
    return false;
}

void window_post_close() { window_push_quit(); }

// The page goes fullscreen (or back) at the next key or tap: a browser grants
// it only inside the handler of one. The page keeps the canvas at a whole
// scale, centred on black.
bool window_set_fullscreen(bool on) {
    EM_ASM({ if (window.page && page.fullscreen) page.fullscreen($0); }, on ? 1 : 0);
    return true;
}

// The page scales the canvas itself: there is no maximised window.
bool window_is_maximised() { return false; }

int window_drain_messages() { return 0; }

bool window_executable_path(char* buf, size_t size) {
    if (size > 0) buf[0] = '\0';
    return false;
}

}  // namespace handheld
