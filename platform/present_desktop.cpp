// present_desktop.cpp: the ScreenBuffer copied into the desktop's video
// surface, 1:1 or pixel-doubled. A 16-bit (RGB565) surface takes the pixels
// as they are; a 32-bit one, of the display's own format (video_mode_bits),
// has every pixel converted here, so SDL has nothing left to convert when it
// flips.
#include <SDL/SDL.h>

#include <bit>
#include <cstring>

#include <handheld/platform/frame.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"

namespace handheld {

namespace {

// 32-bit view of 16-bit pixel memory: two pixels per load or store.
using word32 = uint32_t __attribute__((may_alias));
// 64-bit view of 32-bit pixel memory: one pixel doubled per store (surface
// rows are only 32-bit aligned).
using word64 = uint64_t __attribute__((may_alias, aligned(4)));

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

// A 32-bit surface pixel from an RGB565 one is the OR of two table
// entries, one for each byte: every channel is shifted into place, widened
// by zero bits (5 bits abcde become abcde000), the rule SDL's own 16- to
// 32-bit conversion follows, so the window shows what it showed before.
struct WideTables {
    uint32_t low[256], high[256];
    uint32_t rmask, gmask, bmask;  // the format the tables were made for
};

// One channel of `value` (bits `from` wide at bit `at` of an RGB565 pixel)
// placed in the surface's channel of `mask`: widened to 8 bits, cut to the
// mask's width.
uint32_t channel_place(uint32_t value, int at, int from, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const uint32_t c8 = ((value >> at) & ((1u << from) - 1)) << (8 - from);
    return (width >= 8 ? c8 << (width - 8) : c8 >> (8 - width)) << shift & mask;
}

uint32_t pixel_widen(uint32_t p, const SDL_PixelFormat* f) {
    return channel_place(p, 11, 5, f->Rmask) | channel_place(p, 5, 6, f->Gmask) | channel_place(p, 0, 5, f->Bmask);
}

const WideTables& wide_tables(const SDL_PixelFormat* f) {
    static WideTables t{{}, {}, 1, 1, 1};  // no real format has these masks
    if (t.rmask != f->Rmask || t.gmask != f->Gmask || t.bmask != f->Bmask) {
        // Shifts distribute over OR, so each byte converts on its own.
        for (uint32_t i = 0; i < 256; ++i) {
            t.low[i] = pixel_widen(i, f);
            t.high[i] = pixel_widen(i << 8, f);
        }
        t.rmask = f->Rmask;
        t.gmask = f->Gmask;
        t.bmask = f->Bmask;
    }
    return t;
}

inline uint32_t wide(const WideTables& t, uint16_t p) { return t.low[p & 0xFF] | t.high[p >> 8]; }

// Each row converted once into the surface; in the doubled window each
// pixel is stored twice as one 64-bit word and the row copied below.
void present_wide(uint8_t* surface, int pitch, int rows, bool doubled, const WideTables& t) {
    for (int y = 0; y < rows; ++y) {
        const uint16_t* src = ScreenBuffer + y * SCREEN_WIDTH;
        if (!doubled) {
            auto* dst = reinterpret_cast<word32*>(surface + static_cast<size_t>(y) * pitch);
            for (int x = 0; x < SCREEN_WIDTH; ++x) dst[x] = wide(t, src[x]);
            continue;
        }
        uint8_t* top = surface + static_cast<size_t>(2 * y) * pitch;
        auto* pairs = reinterpret_cast<word64*>(top);
        for (int x = 0; x < SCREEN_WIDTH; ++x) pairs[x] = wide(t, src[x]) * 0x100000001ull;
        std::memcpy(top + pitch, top, 2 * SCREEN_WIDTH * sizeof(uint32_t));
    }
}

// Any whole scale at any offset (the view of the whole screen or of a
// maximised window): each row converted once into the surface at the view's
// scale, then copied to the rows below.
void present_view(uint8_t* surface, int pitch, int bytes, int rows, const ScreenView& view, const WideTables* t) {
    const int s = view.scale;
    const size_t row_bytes = static_cast<size_t>(SCREEN_WIDTH) * s * bytes;
    for (int y = 0; y < rows; ++y) {
        const uint16_t* src = ScreenBuffer + y * SCREEN_WIDTH;
        uint8_t* top = surface + static_cast<size_t>(view.y + y * s) * pitch + static_cast<size_t>(view.x) * bytes;
        if (bytes == 4) {
            auto* dst = reinterpret_cast<word32*>(top);
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                for (int k = 0; k < s; ++k) dst[x * s + k] = wide(*t, src[x]);
        } else {
            auto* dst = reinterpret_cast<uint16_t*>(top);
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                for (int k = 0; k < s; ++k) dst[x * s + k] = src[x];
        }
        for (int k = 1; k < s; ++k) std::memcpy(top + static_cast<size_t>(k) * pitch, top, row_bytes);
    }
}

}  // namespace

// Aligned to a cache line so that the copy loops inside sit the same way
// against the fetch boundaries wherever the linker places the function: their
// speed moved by half between builds that differed only in unrelated code.
__attribute__((aligned(64))) bool video_convert(SDL_Surface* surface, int rows) {
    const int bytes = surface->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    if (video_view_shown()) {
        const ScreenView& v = screen_view;
        if ((bytes != 2 && bytes != 4) || v.scale < 1 || surface->w < v.x + SCREEN_WIDTH * v.scale ||
            surface->h < v.y + rows * v.scale)
            return false;
        present_view(pixels, surface->pitch, bytes, rows, v, bytes == 4 ? &wide_tables(surface->format) : nullptr);
        return true;
    }
    const int scale = window_doubled ? 2 : 1;
    if ((bytes != 2 && bytes != 4) || surface->w < SCREEN_WIDTH * scale || surface->h < rows * scale) return false;
    if (bytes == 4)
        present_wide(pixels, surface->pitch, rows, window_doubled != 0, wide_tables(surface->format));
    else if (window_doubled)
        present_doubled(pixels, surface->pitch, rows);
    else
        present_single(pixels, surface->pitch, rows);
    return true;
}

}  // namespace handheld
