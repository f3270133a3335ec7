// video_sdl.cpp: SDL video start-up and the present step around the pixel
// conversion (present_*.cpp, one per kind of video surface).
#include "platform/video_sdl_impl.h"

#include <SDL/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <handheld/platform/frame.h>
#include "platform/backend_impl.h"

namespace handheld {

SDL_Surface* video_surface;

namespace {
int video_bits = VIDEO_BITS;  // chosen once from the display, kept for every later mode
}  // namespace

int video_start() {
    screen_height = 320;
    window_doubled = 1;
    video_surface = nullptr;
    window_handle = 0;
    char why[512];
    if (!window_system_usable(why, sizeof why)) {
        std::fprintf(stderr, "%s\n", why);  // before anything else reaches the terminal
        return 1;
    }
    std::puts("Loading...");
    std::fflush(stdout);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        std::fflush(stdout);
        return 1;
    }
    // SDL turns SIGTERM into a quit event that only a running frame loop reads;
    // a program stuck outside it would never end. Left to its default, the
    // signal ends the process whatever it is doing.
    std::signal(SIGTERM, SIG_DFL);
    static bool quit_registered = false;
    if (!quit_registered) {
        std::atexit(SDL_Quit);
        quit_registered = true;
    }
    SDL_EnableUNICODE(1);  // key presses carry the character they type
    video_bits = video_mode_bits(SDL_GetVideoInfo()->vfmt);
    video_surface = SDL_SetVideoMode(480, 640, video_bits, video_mode_flags());
    if (video_surface == nullptr) {
        std::printf("Unable to set 480x640 video: %s\n", SDL_GetError());
        std::fflush(stdout);
        return 1;
    }
    char path[1024];
    char caption[1024];
    if (window_executable_path(path, sizeof path)) {
        window_caption_from_path(path, caption, sizeof caption);
        SDL_WM_SetCaption(caption, nullptr);
    }
    window_attach();
    return 0;
}

void window_set_caption(const char* caption) {
    if (caption != nullptr) SDL_WM_SetCaption(caption, nullptr);
}

bool video_set_size(int w, int h) {
    if (video_surface == nullptr || w <= 0 || h <= 0) return false;
    // Set again even at the surface's own size: a resize event narrows SDL's
    // pointer range to the size it reported, and only a new mode widens it
    // back (else clicks in a window snapped back to this size are clamped).
    SDL_Surface* surface = SDL_SetVideoMode(w, h, video_bits, video_mode_flags());
    // On failure SDL may have dropped the old surface too: keep whatever it still has.
    video_surface = surface != nullptr ? surface : SDL_GetVideoSurface();
    // Black where a fullscreen picture leaves the surface uncovered; the present writes only the picture.
    if (video_surface != nullptr) SDL_FillRect(video_surface, nullptr, 0);
    window_attach();
    return surface != nullptr;
}

void screen_present() {
    SDL_Surface* surface = video_surface;
    if (surface == nullptr) return;
    SDL_LockSurface(surface);  // a failed lock is not reported
    const int rows = screen_height < SCREEN_HEIGHT_MAX ? screen_height : SCREEN_HEIGHT_MAX;
    if (surface->pixels != nullptr) video_convert(surface, rows);
    SDL_UnlockSurface(surface);
    SDL_Flip(surface);
}

}  // namespace handheld
