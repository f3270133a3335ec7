// window_win32.cpp: the window-system layer on Windows, through the window
// handle SDL reports and the thread's own message queue.
#include "platform/backend_impl.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <windows.h>

#include <handheld/platform/frame.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"

namespace handheld {

uintptr_t window_handle;
// Windows takes a slash for a backslash in paths.
const char WINDOW_PATH_SEPARATORS[] = "\\/";

namespace {

HWND native_window() { return reinterpret_cast<HWND>(window_handle); }

// Client size of the window without a native window: the video surface.
void surface_size(int* w, int* h) {
    *w = video_surface ? video_surface->w : 0;
    *h = video_surface ? video_surface->h : 0;
}

}  // namespace

// Windows always has its window system.
bool window_system_usable(char* message, size_t size) {
    if (size > 0) message[0] = '\0';
    return true;
}

void window_attach() {
    window_handle = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // The dummy video driver of the tests has no window: the call fails there.
    if (SDL_GetWMInfo(&info) > 0 && info.window != nullptr) window_handle = reinterpret_cast<uintptr_t>(info.window);
}

WindowRect window_get_rect() {
    RECT r;
    if (window_handle != 0 && GetWindowRect(native_window(), &r)) return {r.left, r.top, r.right, r.bottom};
    int w = 0, h = 0;
    surface_size(&w, &h);
    return {0, 0, w, h};
}

void window_move(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (window_handle == 0) {
        video_set_size(width, height);
        return;
    }
    // The window takes the outer rectangle; the video mode then follows the
    // client area that is left inside the decorations.
    MoveWindow(native_window(), left, top, width, height, TRUE);
    RECT client;
    if (GetClientRect(native_window(), &client)) video_set_size(client.right - client.left, client.bottom - client.top);
}

bool window_client_size(int32_t* w, int32_t* h) {
    RECT client;
    if (window_handle == 0 || !GetClientRect(native_window(), &client)) return false;
    *w = client.right - client.left;
    *h = client.bottom - client.top;
    return true;
}

bool window_pointer_held() {
    // The high bit: held now. Whichever buttons are swapped, both are asked.
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
}

// The window shows the program's own icon resource (SDL's window class takes
// it by name), so there is nothing to set at run time.
bool window_set_icon(const Image* icon) {
    (void)icon;
    return false;
}

void window_post_close() {
    if (window_handle != 0) {
        // The close box's own message: SDL's window procedure turns it into SDL_QUIT.
        SendMessageA(native_window(), WM_CLOSE, 0, 0);
        return;
    }
    window_push_quit();
}

// Windows keeps its window: fullscreen is not offered there.
bool window_set_fullscreen(bool on) {
    (void)on;
    return false;
}

bool window_is_maximised() { return window_handle != 0 && IsZoomed(native_window()); }

int window_drain_messages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave the quit request in the queue for whoever reads it next.
            PostQuitMessage(0);
            return 1;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

bool window_executable_path(char* buf, size_t size) {
    if (size == 0) return false;
    const DWORD capacity = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    const DWORD n = GetModuleFileNameA(nullptr, buf, capacity);
    // A path that filled the whole buffer was cut short (and may lack its terminator).
    if (n == 0 || n >= capacity) {
        buf[0] = '\0';
        return false;
    }
    buf[n] = '\0';
    return true;
}

}  // namespace handheld
