// window_x11.cpp: the window-system layer, on X11 through the window SDL reports.
#include "platform/backend_impl.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <X11/Xatom.h>

#include <handheld/image/image.h>

#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"

namespace handheld {

uintptr_t window_handle;
const char WINDOW_PATH_SEPARATORS[] = "/";

namespace {

constexpr long MAX_STATES = 64;  // _NET_WM_STATE atoms read; window managers set a handful

struct NativeWindow {
    Display* display = nullptr;
    Window window = 0;  // the managed top-level window SDL draws into
    void (*lock)() = nullptr;
    void (*unlock)() = nullptr;
};
NativeWindow native;

// SDL may run its own X11 calls elsewhere; hold its lock around ours.
struct DisplayLock {
    DisplayLock() {
        if (native.lock) native.lock();
    }
    ~DisplayLock() {
        if (native.unlock) native.unlock();
    }
};

// The window's outermost ancestor below the root: the decoration frame when a
// window manager has reparented it, otherwise the window itself.
Window outermost(Window w) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(native.display, w, &root, &parent, &children, &count)) return w;
        if (children) XFree(children);
        if (parent == 0 || parent == root) return w;
        w = parent;
    }
}

// Client size of the native window.
bool client_size(int* w, int* h) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(native.display, native.window, &attributes)) return false;
    *w = attributes.width;
    *h = attributes.height;
    return true;
}

// Client size of the window without a native window: the video surface.
void surface_size(int* w, int* h) {
    *w = video_surface ? video_surface->w : 0;
    *h = video_surface ? video_surface->h : 0;
}

// The program's name for messages: its file name without the extension.
void program_name(char* name, size_t size) {
    char path[1024];
    if (window_executable_path(path, sizeof path))
        window_caption_from_path(path, name, size);
    else
        std::snprintf(name, size, "%s", "program");
}

// An Image's pixel as 0xAARRGGBB, the layout of _NET_WM_ICON.
unsigned long icon_pixel(const Image& image, uint32_t i) {
    uint16_t c = 0;
    uint32_t alpha = 255;
    if (image.format == IMAGE_INDEXED) {
        const uint8_t index = static_cast<const uint8_t*>(image.pixels)[i];
        c = image.palette[index];
        if (index == 0 && !image.opaque) alpha = 0;
    } else {
        c = static_cast<const uint16_t*>(image.pixels)[i];
        if (!image.opaque && c == COLOUR_KEY) alpha = 0;
        if (image.format == IMAGE_RGB565_ALPHA && alpha != 0) {
            const uint32_t a = image.alpha_plane[i];
            alpha = a >= ALPHA_OPAQUE ? 255 : a * 255 / ALPHA_OPAQUE;
        }
    }
    // Widen 5 and 6 bits to 8 by repeating the top bits, so white stays white.
    return static_cast<unsigned long>(alpha << 24 | rgb565_to_rgb888(c));
}

// A client message about the game's window, of the named type with up to five
// 32-bit fields, sent to `to` (the window itself, or the root for the window
// manager) and flushed. The caller holds the display lock.
void client_message_send(Window to, long mask, const char* type, std::initializer_list<long> fields) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = native.window;
    event.xclient.message_type = XInternAtom(native.display, type, False);
    event.xclient.format = 32;
    int i = 0;
    for (long field : fields) event.xclient.data.l[i++] = field;
    XSendEvent(native.display, to, False, mask, &event);
    XFlush(native.display);
}

}  // namespace

bool window_system_usable(char* message, size_t size) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && driver[0] != '\0') return true;
    char name[256];
    program_name(name, sizeof name);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::snprintf(message, size,
                      "%s: no window system: DISPLAY is not set (start it on an X display, or choose a "
                      "video driver with SDL_VIDEODRIVER)",
                      name);
        return false;
    }
    // A display that cannot be opened would make SDL fall back to the terminal too.
    Display* probe = XOpenDisplay(display);
    if (probe == nullptr) {
        std::snprintf(message, size,
                      "%s: no window system: cannot open the X display \"%s\" named by DISPLAY (or choose a "
                      "video driver with SDL_VIDEODRIVER)",
                      name, display);
        return false;
    }
    XCloseDisplay(probe);
    return true;
}

void window_attach() {
    window_handle = 0;
    native = NativeWindow{};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
        native.display = info.info.x11.display;
        native.window = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
        native.lock = info.info.x11.lock_func;
        native.unlock = info.info.x11.unlock_func;
        window_handle = native.window;
    }
}

WindowRect window_get_rect() {
    if (window_handle != 0) {
        DisplayLock lock;
        XWindowAttributes attributes;
        const Window frame = outermost(native.window);
        if (XGetWindowAttributes(native.display, frame, &attributes)) {
            const int border = 2 * attributes.border_width;
            return {attributes.x, attributes.y, attributes.x + attributes.width + border,
                    attributes.y + attributes.height + border};
        }
    }
    int w = 0, h = 0;
    surface_size(&w, &h);
    return {0, 0, w, h};
}

void window_move(int32_t left, int32_t top, int32_t width, int32_t height) {
    const WindowRect outer = window_get_rect();
    int client_w = 0, client_h = 0;
    surface_size(&client_w, &client_h);
    if (window_handle != 0) {
        DisplayLock lock;
        client_size(&client_w, &client_h);
    }
    // The decorations keep their size: the client area takes the rest.
    const int32_t w = width - ((outer.right - outer.left) - client_w);
    const int32_t h = height - ((outer.bottom - outer.top) - client_h);
    if (w <= 0 || h <= 0) return;
    video_set_size(w, h);
    if (window_handle != 0) {
        {
            // A window dragged away from a size the surface already has is
            // not resized by the video mode: bring it back here.
            DisplayLock lock;
            int now_w = 0, now_h = 0;
            if (client_size(&now_w, &now_h) && (now_w != w || now_h != h))
                XResizeWindow(native.display, native.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
            XSync(native.display, False);
        }
        const WindowRect now = window_get_rect();
        if (now.left != left || now.top != top) {
            DisplayLock lock;
            XMoveWindow(native.display, native.window, left, top);
            XFlush(native.display);
        }
    }
}

bool window_client_size(int32_t* w, int32_t* h) {
    if (window_handle != 0) {
        DisplayLock lock;
        int cw = 0, ch = 0;
        if (!client_size(&cw, &ch)) return false;
        *w = cw;
        *h = ch;
        return true;
    }
    return false;
}

bool window_pointer_held() {
    if (window_handle != 0) {
        DisplayLock lock;
        Window root = 0, child = 0;
        int root_x = 0, root_y = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (XQueryPointer(native.display, native.window, &root, &child, &root_x, &root_y, &x, &y, &mask))
            return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    }
    return false;
}

bool window_set_icon(const Image* icon) {
    if (icon == nullptr || icon->width == 0 || icon->height == 0 || icon->width > 256 || icon->height > 256)
        return false;
    if (icon->format != IMAGE_INDEXED && icon->format != IMAGE_RGB565 && icon->format != IMAGE_RGB565_ALPHA)
        return false;
    if (window_handle == 0) return false;
    // _NET_WM_ICON: width, height, then the pixels as 32-bit ARGB values,
    // each in a long as the X library wants for format 32.
    const uint32_t count = icon->width * icon->height;
    std::vector<unsigned long> data;
    data.reserve(count + 2);
    data.push_back(icon->width);
    data.push_back(icon->height);
    for (uint32_t i = 0; i < count; ++i) data.push_back(icon_pixel(*icon, i));
    DisplayLock lock;
    const Atom property = XInternAtom(native.display, "_NET_WM_ICON", False);
    XChangeProperty(native.display, native.window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(native.display);
    return true;
}

void window_post_close() {
    if (window_handle != 0) {
        // The same request the close box sends: WM_DELETE_WINDOW, which SDL
        // turns into SDL_QUIT when it reads it.
        DisplayLock lock;
        client_message_send(native.window, NoEventMask, "WM_PROTOCOLS",
                            {static_cast<long>(XInternAtom(native.display, "WM_DELETE_WINDOW", False)), CurrentTime});
        return;
    }
    window_push_quit();
}

bool window_set_fullscreen(bool on) {
    if (window_handle == 0) return false;
    // The window manager's fullscreen state (_NET_WM_STATE_FULLSCREEN): it
    // gives the window the screen and, when the state is removed, its old place.
    DisplayLock lock;
    // _NET_WM_STATE_ADD (1) or _REMOVE (0); the last field says an ordinary program asks.
    client_message_send(DefaultRootWindow(native.display), SubstructureRedirectMask | SubstructureNotifyMask,
                        "_NET_WM_STATE",
                        {on ? 1L : 0L, static_cast<long>(XInternAtom(native.display, "_NET_WM_STATE_FULLSCREEN", False)),
                         0L, 1L});
    return true;
}

bool window_is_maximised() {
    if (window_handle == 0) return false;
    DisplayLock lock;
    // _NET_WM_STATE: the atoms of the states the window manager keeps the window in.
    const Atom vert = XInternAtom(native.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horz = XInternAtom(native.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(native.display, native.window, XInternAtom(native.display, "_NET_WM_STATE", False), 0,
                           MAX_STATES, False, XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return false;
    bool maximised = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const auto* states = reinterpret_cast<const Atom*>(data);  // format 32 comes as longs
        for (unsigned long i = 0; i < count; ++i) maximised = maximised || states[i] == vert || states[i] == horz;
    }
    if (data != nullptr) XFree(data);
    return maximised;
}

int window_drain_messages() {
    // SDL reads the window system's queue into its own; a close request then
    // waits there as SDL_QUIT until the next event pump takes it.
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

bool window_executable_path(char* buf, size_t size) {
    if (size == 0) return false;
    const ssize_t n = readlink("/proc/self/exe", buf, size - 1);
    if (n <= 0) {
        buf[0] = '\0';
        return false;
    }
    buf[n] = '\0';
    return true;
}

}  // namespace handheld
