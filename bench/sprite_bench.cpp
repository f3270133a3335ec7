// sprite_bench.cpp: the game's board drawn as sprites against SDL 1.2's
// software blitter on the same pictures, and one rotated sprite.
//
// The board: 352 cells of 16 x 11 (8-bit, transparent corners, span lists)
// on the staggered 22 x 16 grid, then 352 pupil pairs of 9 x 4 over them,
// composed by compose_frame back to front (cells at depth 3, then pupils at
// depth 0; within a depth the higher slot first). SDL draws the
// same frames as 16-bit colour-keyed RLE surfaces onto a 16-bit surface in
// the same order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>

using namespace handheld;

namespace {

constexpr int COLUMNS = 22, ROWS = 16, CELLS = COLUMNS * ROWS;
constexpr int CELL_W = 16, CELL_H = 11, CELL_FRAMES = 15;
constexpr int PUPIL_W = 9, PUPIL_H = 4, PUPIL_FRAMES = 9;
constexpr int CELL_BASE = 200, PUPIL_BASE = 600;

// Palette: 0 transparent, 1..7 the virus colours, 8..14 their lighter rims, 15 black.
const uint16_t VIRUS_COLOURS[7] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81E, 0x07FF, 0xFC00};

std::vector<uint16_t> board_palette() {
    std::vector<uint16_t> pal(256, 0);
    pal[0] = COLOUR_KEY;
    for (int c = 0; c < 7; ++c) {
        pal[1 + c] = VIRUS_COLOURS[c];
        pal[8 + c] = blend565(VIRUS_COLOURS[c], 0xFFFF, 12);
    }
    pal[15] = 0x0000;
    pal[16] = 0xFFFF;
    return pal;
}

// Frame 0 blank; 1..7 six-sided cells asleep; 8..14 awake with white eyes.
std::vector<uint8_t> cell_strip() {
    std::vector<uint8_t> px(CELL_W * CELL_H * CELL_FRAMES, 0);
    for (int f = 1; f < CELL_FRAMES; ++f) {
        const int colour = (f - 1) % 7;
        const bool awake = f >= 8;
        for (int y = 0; y < CELL_H; ++y) {
            const int cut = std::abs(2 * y - (CELL_H - 1)) / 2;  // corners cut away: a hexagon
            for (int x = cut; x < CELL_W - cut; ++x) {
                const bool rim = x == cut || x == CELL_W - 1 - cut || y == 0 || y == CELL_H - 1;
                uint8_t v = static_cast<uint8_t>(rim ? 8 + colour : 1 + colour);
                if (awake && y >= 3 && y <= 6 && (x == 4 || x == 5 || x == 10 || x == 11)) v = 16;
                px[(f * CELL_H + y) * CELL_W + x] = v;
            }
        }
    }
    return px;
}

// Nine frames of two 2 x 2 black pupils looking in different directions.
std::vector<uint8_t> pupil_strip() {
    std::vector<uint8_t> px(PUPIL_W * PUPIL_H * PUPIL_FRAMES, 0);
    for (int f = 0; f < PUPIL_FRAMES; ++f) {
        const int dx = f % 3, dy = f / 3;
        for (int eye = 0; eye < 2; ++eye)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) px[(f * PUPIL_H + dy + y) * PUPIL_W + eye * 5 + dx + x] = 15;
    }
    return px;
}

struct Board {
    std::vector<uint16_t> palette = board_palette();
    std::vector<uint8_t> cells = cell_strip(), pupils = pupil_strip();
    Image* cell_image = nullptr;
    Image* pupil_image = nullptr;
    int16_t cell_frame[CELLS], pupil_frame[CELLS];
    Board() {
        cell_image = make(cells, CELL_W, CELL_H * CELL_FRAMES);
        pupil_image = make(pupils, PUPIL_W, PUPIL_H * PUPIL_FRAMES);
        uint32_t seed = 352;
        for (int i = 0; i < CELLS; ++i) {
            seed = seed * 1103515245u + 12345u;
            cell_frame[i] = static_cast<int16_t>(1 + (seed >> 8) % 14);
            seed = seed * 1103515245u + 12345u;
            pupil_frame[i] = static_cast<int16_t>((seed >> 8) % PUPIL_FRAMES);
        }
    }
    Image* make(const std::vector<uint8_t>& src, int w, int h) {
        auto* px = static_cast<uint8_t*>(std::malloc(src.size()));
        auto* pal = static_cast<uint16_t*>(std::malloc(512));
        std::memcpy(px, src.data(), src.size());
        std::memcpy(pal, palette.data(), 512);
        return image_make_indexed(px, pal, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    }
    static int16_t cell_x(int i) { return static_cast<int16_t>(15 + 10 * (i / ROWS)); }
    static int16_t cell_y(int i) { return static_cast<int16_t>(7 + 10 * (i % ROWS) + 5 * ((i / ROWS) & 1)); }
    static int16_t pupil_x(int i) { return static_cast<int16_t>(14 + 10 * (i / ROWS)); }
    static int16_t pupil_y(int i) { return static_cast<int16_t>(8 + 10 * (i % ROWS) + 5 * ((i / ROWS) & 1)); }
};

const Board& board() {
    static const Board b;
    return b;
}

// A checksum of a 240 x 320 16-bit picture, so the two board benchmarks can
// be seen to draw the same pixels.
double checksum(const uint16_t* pixels, int pitch_pixels) {
    uint32_t sum = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) sum = sum * 31u + pixels[y * pitch_pixels + x];
    return static_cast<double>(sum);
}

void create_board_sprites() {
    const Board& b = board();
    sprite_free_all();
    for (int i = 0; i < CELLS; ++i) {
        Sprite* c = sprite_create(CELL_BASE + i, b.cell_image, CELL_W, CELL_H, Board::cell_x(i), Board::cell_y(i));
        c->frame = b.cell_frame[i];
        c->depth = 3;
        Sprite* p = sprite_create(PUPIL_BASE + i, b.pupil_image, PUPIL_W, PUPIL_H, Board::pupil_x(i),
                                  Board::pupil_y(i));
        p->frame = b.pupil_frame[i];
    }
}

void BM_ComposeBoardSprites(benchmark::State& state) {
    create_board_sprites();
    std::memset(ScreenBuffer, 0, sizeof ScreenBuffer);
    // The whole compositor pass over the sprite table, without the background
    // clear (SDL's side draws onto its surface without one either).
    layer_free_all();
    screen_state_reset();
    clear_background = 0;
    for (auto _ : state) {
        compose_frame(0, 1023);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * CELLS);
    state.counters["checksum"] = checksum(ScreenBuffer, SCREEN_WIDTH);
    sprite_free_all();
}

SDL_Surface* sdl_strip(const std::vector<uint8_t>& indices, int w, int h) {
    const Board& b = board();
    SDL_Surface* s = sdl_surface_565(w, h);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
        uint16_t* row = sdl_row(s, y);
        for (int x = 0; x < w; ++x) row[x] = b.palette[indices[y * w + x]];
    }
    sdl_key_and_alpha(s);
    return s;
}

void BM_ComposeBoardSpritesSDL(benchmark::State& state) {
    const Board& b = board();
    SDL_Surface* cells = sdl_strip(b.cells, CELL_W, CELL_H * CELL_FRAMES);
    SDL_Surface* pupils = sdl_strip(b.pupils, PUPIL_W, PUPIL_H * PUPIL_FRAMES);
    SDL_Surface* dst = sdl_screen_surface();
    if (!cells || !pupils || !dst) {
        state.SkipWithError("SDL_CreateRGBSurface failed");
        return;
    }
    for (auto _ : state) {
        for (int i = CELLS - 1; i >= 0; --i) {
            SDL_Rect from{0, static_cast<Sint16>(b.cell_frame[i] * CELL_H), CELL_W, CELL_H};
            SDL_Rect to{static_cast<Sint16>(Board::cell_x(i) - CELL_W / 2),
                        static_cast<Sint16>(Board::cell_y(i) - CELL_H / 2), 0, 0};
            SDL_BlitSurface(cells, &from, dst, &to);
        }
        for (int i = CELLS - 1; i >= 0; --i) {
            SDL_Rect from{0, static_cast<Sint16>(b.pupil_frame[i] * PUPIL_H), PUPIL_W, PUPIL_H};
            SDL_Rect to{static_cast<Sint16>(Board::pupil_x(i) - PUPIL_W / 2),
                        static_cast<Sint16>(Board::pupil_y(i) - PUPIL_H / 2), 0, 0};
            SDL_BlitSurface(pupils, &from, dst, &to);
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * CELLS);
    state.counters["checksum"] = checksum(static_cast<const uint16_t*>(dst->pixels), dst->pitch / 2);
    SDL_FreeSurface(cells);
    SDL_FreeSurface(pupils);
    SDL_FreeSurface(dst);
}

// A 50 x 50 keyed disc turned by 37 units and scaled to 1500 / 1024, per blit.
void BM_RotatedSprite(benchmark::State& state) {
    constexpr int SIDE = 50;
    auto* px = static_cast<uint16_t*>(std::malloc(SIDE * SIDE * 2));
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int dx = 2 * x + 1 - SIDE, dy = 2 * y + 1 - SIDE;
            px[y * SIDE + x] = dx * dx + dy * dy < SIDE * SIDE ? static_cast<uint16_t>(0x2E8B + x * 33 + y) : COLOUR_KEY;
        }
    Image* image = image_make_keyed(px, SIDE, SIDE, 0);
    sprite_free_all();
    Sprite* s = sprite_create(0, image, SIDE, SIDE, 120, 160);
    s->angle = 37;
    s->scale = 1500;
    clip_effective[0] = {0, 0, SCREEN_WIDTH - 1, 319};
    for (auto _ : state) {
        sprite_render(0);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    sprite_free_all();
    image_free(image);
}

}  // namespace

BENCHMARK(BM_ComposeBoardSprites);
BENCHMARK(BM_ComposeBoardSpritesSDL);
BENCHMARK(BM_RotatedSprite);
