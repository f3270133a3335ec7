// window_win32.cpp: the window-system layer on Windows, through the window
// handle SDL reports and the thread's own message queue.
#include "platform/backend_impl.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <windows.h>

#include <cstring>
#include <string>

#include <handheld/base/path.h>
#include <handheld/platform/frame.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"

namespace handheld {

uintptr_t window_handle;
// Windows takes a slash for a backslash in paths.
const char WINDOW_PATH_SEPARATORS[] = "\\/";

namespace {

constexpr DWORD WINDOW_PATH_WIDE_MAX = 32768;  // the longest path Windows names, in UTF-16 units

HWND native_window() { return reinterpret_cast<HWND>(window_handle); }

// Client size of the window without a native window: the video surface.
void surface_size(int* w, int* h) {
    *w = video_surface ? video_surface->w : 0;
    *h = video_surface ? video_surface->h : 0;
}

// The window's outer rectangle and client size before it took the whole screen.
struct WindowBefore {
    bool held;
    RECT outer;
    int32_t client_w, client_h;
};
WindowBefore before_fullscreen;

// Set the video mode at a client area of w x h (with or without the frame, as
// video_mode_flags says), give the window the outer rectangle `outer`, and
// queue the resize the frame loop acts on.
void window_place_resized(const RECT& outer, int32_t w, int32_t h, HWND order) {
    video_set_size(w, h);
    SetWindowPos(native_window(), order, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
    SDL_Event resize{};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = w;
    resize.resize.h = h;
    SDL_PushEvent(&resize);
}

// The program's icon resource (SDL's window class names it SDL_app) at the
// sizes the system shows for this window: the caption and task bar's small
// icon and the switcher's large one, each from the resource's entry of that
// size (SDL's window class loads the resource without asking for a size).
void icons_set() {
    static HICON big = nullptr, small = nullptr;
    const HINSTANCE module = GetModuleHandleW(nullptr);
    if (big == nullptr)
        big = static_cast<HICON>(LoadImageW(module, L"SDL_app", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), 0));
    if (small == nullptr)
        small = static_cast<HICON>(LoadImageW(module, L"SDL_app", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
    if (big != nullptr) SendMessageW(native_window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small != nullptr) SendMessageW(native_window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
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
    if (window_handle != 0) icons_set();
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

// The window shows the program's own icon resource (icons_set), so there is
// nothing to set at run time.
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

// The whole screen is the monitor the window is on, taken by the window
// itself without its frame (video_mode_flags), as a game's borderless
// fullscreen does: the display keeps its own mode. SDL reports no resize for
// a frameless surface, so the new size is put in the event queue here; the
// frame loop shows the picture centred in it. Back in the window, the frame
// and the outer rectangle it had before come back, and the restored size is
// queued the same way, so the frame loop snaps to it.
bool window_set_fullscreen(bool on) {
    if (window_handle == 0) return false;
    if (on) {
        RECT outer, client;
        if (!GetWindowRect(native_window(), &outer) || !GetClientRect(native_window(), &client)) return false;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoW(MonitorFromWindow(native_window(), MONITOR_DEFAULTTONEAREST), &monitor)) return false;
        before_fullscreen = {true, outer, client.right - client.left, client.bottom - client.top};
        const RECT screen = monitor.rcMonitor;
        window_place_resized(screen, screen.right - screen.left, screen.bottom - screen.top, HWND_TOP);
        return true;
    }
    if (!before_fullscreen.held) return true;
    before_fullscreen.held = false;
    window_place_resized(before_fullscreen.outer, before_fullscreen.client_w, before_fullscreen.client_h,
                         HWND_NOTOPMOST);
    return true;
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

// The path in UTF-16 from the system, given as UTF-8.
bool window_executable_path(char* buf, size_t size) {
    if (size == 0) return false;
    buf[0] = '\0';
    wchar_t wide[WINDOW_PATH_WIDE_MAX];
    const DWORD n = GetModuleFileNameW(nullptr, wide, WINDOW_PATH_WIDE_MAX);
    // A path that filled the whole buffer was cut short (and may lack its terminator).
    if (n == 0 || n >= WINDOW_PATH_WIDE_MAX) return false;
    wide[n] = L'\0';
    const std::string path = path_utf8(wide);
    if (path.empty() || path.size() >= size) return false;
    std::memcpy(buf, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace handheld
