// console_bench.cpp: drawing a full console screen and printing a status
// line, each against its SDL or C-library peer.
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_common.h"
#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/text/console.h>

using namespace handheld;

namespace {

constexpr int COLUMNS = 40, ROWS = 53;

// The character and palette of console cell (c, r): printable codes in
// palettes 0-6.
uint8_t cell_code(int c, int r) { return static_cast<uint8_t>(33 + (r * COLUMNS + c) % 94); }
uint8_t cell_colour(int c, int r) { return static_cast<uint8_t>((c / 5 + r) % 7); }

void fill_console() {
    layer_free_all();
    screen_state_reset();
    console_init(0);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            console_cells[r * COLUMNS + c] =
                console_charmap[cell_code(c, r)] | static_cast<uint32_t>(cell_colour(c, r)) << 27;
    compose_frame(0, 1023);  // the effective clip rectangles
}

// Every one of the 40 x 53 cells drawn through the tile-map renderer.
void BM_TilemapConsoleScreen(benchmark::State& state) {
    fill_console();
    for (auto _ : state) {
        layer_render(0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
    layer_free_all();
    console_layer = NO_CONSOLE;
}
BENCHMARK(BM_TilemapConsoleScreen);

// The same glyphs as colour-keyed SDL surfaces, one per tile, mirroring and
// palette, converted to the display format beforehand and blitted cell by
// cell onto a 16-bit surface.
void BM_TilemapConsoleScreenSDL(benchmark::State& state) {
    fill_console();
    // SDL_DisplayFormat converts to the video surface's 16-bit format: the
    // benchmarks' one shared video start, left running for the others.
    if (!bench_video_ready()) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Surface* screen = sdl_screen_surface();
    std::vector<SDL_Surface*> glyphs(COLUMNS * ROWS);
    std::vector<SDL_Surface*> made;
    std::vector<std::pair<uint32_t, SDL_Surface*>> by_cell;
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        const uint32_t cell = console_cells[i];
        SDL_Surface* found = nullptr;
        for (auto& [value, surface] : by_cell)
            if (value == cell) found = surface;
        if (found == nullptr) {
            SDL_Surface* s = sdl_surface_565(CONSOLE_TILE_SIZE, CONSOLE_TILE_SIZE);
            const uint8_t* tile = console_tiles + (cell & CELL_TILE_MASK) * 37 + 1;
            const uint16_t ink = CONSOLE_COLOURS[(cell >> 27) & 15];
            for (int y = 0; y < CONSOLE_TILE_SIZE; ++y)
                for (int x = 0; x < CONSOLE_TILE_SIZE; ++x) {
                    const int sx = cell & CELL_MIRROR_X ? 5 - x : x, sy = cell & CELL_MIRROR_Y ? 5 - y : y;
                    sdl_row(s, y)[x] = tile[sy * CONSOLE_TILE_SIZE + sx] ? ink : COLOUR_KEY;
                }
            SDL_SetColorKey(s, SDL_SRCCOLORKEY, COLOUR_KEY);
            found = SDL_DisplayFormat(s);
            SDL_FreeSurface(s);
            made.push_back(found);
            by_cell.emplace_back(cell, found);
        }
        glyphs[i] = found;
    }
    for (auto _ : state) {
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                SDL_Rect at = {static_cast<Sint16>(c * 6), static_cast<Sint16>(r * 6), 6, 6};
                SDL_BlitSurface(glyphs[r * COLUMNS + c], nullptr, screen, &at);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
    for (SDL_Surface* s : made) SDL_FreeSurface(s);
    SDL_FreeSurface(screen);
    layer_free_all();
    console_layer = NO_CONSOLE;
}
BENCHMARK(BM_TilemapConsoleScreenSDL);

// The values of the status line.
constexpr int FPS = 40, MOVES = 7;
constexpr unsigned SEED = 0xC0FFEEu;
constexpr const char* NAME = "flood";
constexpr double LOAD = 3.14159;

// One status line with every kind of number, into the console cells.
void BM_ConsolePrintStatus(benchmark::State& state) {
    layer_free_all();
    console_init(0);
    for (auto _ : state) {
        console_print(0, 0, "%d fps %x %s %f2 %03d", FPS, SEED, NAME, LOAD, MOVES);
        benchmark::ClobberMemory();
    }
    layer_free_all();
    console_layer = NO_CONSOLE;
}
BENCHMARK(BM_ConsolePrintStatus);

// The same values through snprintf into a buffer.
void BM_SnprintfStatus(benchmark::State& state) {
    char line[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(line, sizeof line, "%d fps %X %s %.2f %03d", FPS, SEED, NAME, LOAD, MOVES));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfStatus);

}  // namespace
