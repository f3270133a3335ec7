// video.cpp: SDL video start-up and the copy of the ScreenBuffer to the window.
#include "platform/video.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/frame.h"
#include "platform/window.h"

SDL_Surface* video_surface;

namespace {

// 32-bit view of 16-bit pixel memory: two pixels per load or store.
using word32 = uint32_t __attribute__((may_alias));

// Every ScreenBuffer pixel becomes 2 x 2 surface pixels: one 32-bit store of
// the pixel doubled per output pair, written to both surface rows, four
// source pixels per iteration.
void present_doubled(uint8_t* surface, int pitch, int rows) {
    for (int y = 0; y < rows; ++y) {
        const uint16_t* src = ScreenBuffer + y * SCREEN_WIDTH;
        word32* top = reinterpret_cast<word32*>(surface + static_cast<size_t>(2 * y) * pitch);
        word32* bottom = reinterpret_cast<word32*>(surface + static_cast<size_t>(2 * y + 1) * pitch);
        for (int x = 0; x < SCREEN_WIDTH; x += 4) {
            const uint32_t a = src[x] * 0x10001u;
            const uint32_t b = src[x + 1] * 0x10001u;
            const uint32_t c = src[x + 2] * 0x10001u;
            const uint32_t d = src[x + 3] * 0x10001u;
            top[x] = a;
            top[x + 1] = b;
            top[x + 2] = c;
            top[x + 3] = d;
            bottom[x] = a;
            bottom[x + 1] = b;
            bottom[x + 2] = c;
            bottom[x + 3] = d;
        }
    }
}

// One to one: each row's 240 pixels go to the start of the surface row as
// 32-bit words of two pixels, four source pixels per iteration.
void present_single(uint8_t* surface, int pitch, int rows) {
    for (int y = 0; y < rows; ++y) {
        const word32* src = reinterpret_cast<const word32*>(ScreenBuffer + y * SCREEN_WIDTH);
        word32* dst = reinterpret_cast<word32*>(surface + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < SCREEN_WIDTH / 2; x += 2) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
        }
    }
}

}  // namespace

int video_start() {
    screen_height = 320;
    window_doubled = 1;
    video_surface = nullptr;
    window_handle = 0;
    std::puts("Loading...");
    std::fflush(stdout);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        std::fflush(stdout);
        return 1;
    }
    static bool quit_registered = false;
    if (!quit_registered) {
        std::atexit(SDL_Quit);
        quit_registered = true;
    }
    video_surface = SDL_SetVideoMode(480, 640, VIDEO_BITS, VIDEO_FLAGS);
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

bool video_set_size(int w, int h) {
    if (video_surface == nullptr || w <= 0 || h <= 0) return false;
    if (video_surface->w == w && video_surface->h == h) return true;
    SDL_Surface* surface = SDL_SetVideoMode(w, h, VIDEO_BITS, VIDEO_FLAGS);
    // On failure SDL may have dropped the old surface too: keep whatever it still has.
    video_surface = surface != nullptr ? surface : SDL_GetVideoSurface();
    window_attach();
    return surface != nullptr;
}

void screen_present() {
    SDL_Surface* surface = video_surface;
    if (surface == nullptr) return;
    SDL_LockSurface(surface);  // a failed lock is not reported
    const int scale = window_doubled ? 2 : 1;
    const int rows = screen_height < SCREEN_HEIGHT_MAX ? screen_height : SCREEN_HEIGHT_MAX;
    // Rows are addressed by the surface's own pitch; a surface too small for
    // the current window size (or not 16-bit) is left alone.
    if (surface->pixels != nullptr && surface->format->BytesPerPixel == 2 && surface->w >= SCREEN_WIDTH * scale &&
        surface->h >= rows * scale) {
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        if (window_doubled)
            present_doubled(pixels, surface->pitch, rows);
        else
            present_single(pixels, surface->pitch, rows);
    }
    SDL_UnlockSurface(surface);
    SDL_Flip(surface);
}
