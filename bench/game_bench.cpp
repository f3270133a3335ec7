// game_bench.cpp: one frame of the game's play screen, composed by the engine
// and by SDL 1.2's software blitter from the same pictures, and the cost of
// decoding every picture the game shows.
//
// The play screen is reached by the scripted player of the tests: the real
// game_main runs under the virtual clock, a few moves are played, and the
// program's state is left as it was in its last frame (both backgrounds, the
// 704 board sprites, the seven buttons at the alphas of play, the moves
// panel and digits, the close button).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "bench_common.h"
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/render/sprite.h>
#include "tests/support/game_player.h"

using namespace handheld;
using namespace virusflood;

namespace {

bool play_screen_ready = false;

// Leaves the engine tables holding the play screen after six moves; false
// when the game could not get there.
bool reach_play_screen() {
    if (play_screen_ready) return true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no window: only the composed frames count
    static int moves, rules_taps;
    moves = rules_taps = 0;
    GamePlayer player;
    player.on_frame = [](GamePlayer& p) {
        const Phase now = game_phase();
        if (now == Phase::Rules && p.frame % 4 == 0 && rules_taps < 2) {
            if (++rules_taps == 2) std::srand(5);
            p.tap(120, 200);
        }
        if (now == Phase::Play) {
            if (moves == 6) {
                play_screen_ready = true;
                p.press_key(KEY_RSHIFT);
            } else {
                p.tap_button(solver_choice());
                ++moves;
            }
        }
    };
    {
        const QuietStdout quiet;  // the engine's start-up line stays out of the table
        player.run(game_main);
    }
    return play_screen_ready;
}

void BM_ComposeGameFrame(benchmark::State& state) {
    if (!reach_play_screen()) return state.SkipWithError("the play screen was not reached");
    for (auto _ : state) {
        compose_frame(0, 1023);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
}

// The same scene as SDL surfaces: 16-bit RGB565, colour key with RLE,
// per-surface alpha, drawn in the compositor's order.
struct SdlScene {
    SDL_Surface* target = nullptr;
    std::vector<SDL_Surface*> owned;
    struct Blit {
        SDL_Surface* from;
        SDL_Rect source, place;
    };
    std::vector<Blit> blits;

    SDL_Surface* surface_565(int w, int h) {
        SDL_Surface* s = sdl_surface_565(w, h);
        owned.push_back(s);
        return s;
    }

    // One surface per picture and alpha: SDL keeps one alpha per surface.
    SDL_Surface* sprite_surface(const Sprite& s, std::map<std::pair<const void*, int>, SDL_Surface*>& cache) {
        const auto key = std::make_pair(s.pixels, static_cast<int>(s.alpha));
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        const uint32_t rows = s.pixel_count / static_cast<uint32_t>(s.width);
        SDL_Surface* out = surface_565(s.width, static_cast<int>(rows));
        for (uint32_t y = 0; y < rows; ++y) {
            uint16_t* row = sdl_row(out, static_cast<int>(y));
            for (int x = 0; x < s.width; ++x) {
                const uint32_t i = y * s.width + x;
                if (s.format == IMAGE_INDEXED) {
                    const uint8_t index = static_cast<const uint8_t*>(s.pixels)[i];
                    row[x] = index == 0 ? COLOUR_KEY : s.palette[index];
                } else {
                    row[x] = static_cast<const uint16_t*>(s.pixels)[i];
                }
            }
        }
        sdl_key_and_alpha(out, s.alpha < 32 ? s.alpha * 255 / 32 : 255);
        cache[key] = out;
        return out;
    }

    SdlScene() {
        target = sdl_screen_surface();
        std::map<std::pair<const void*, int>, SDL_Surface*> cache;
        for (int d = DEPTH_COUNT - 1; d >= 0; --d) {
            for (int l = LAYER_COUNT - 1; l >= 0; --l) {
                const Layer& layer = layers[l];
                if (!layer.active || layer.alpha <= 0 || layer.depth != d || layer.format != IMAGE_RGB565) continue;
                SDL_Surface* s = surface_565(layer.width, layer.height);
                for (int y = 0; y < layer.height; ++y)
                    std::memcpy(sdl_row(s, y), static_cast<const uint16_t*>(layer.pixels) + y * layer.width,
                                layer.width * 2);
                blits.push_back({s, {0, 0, static_cast<Uint16>(layer.width), static_cast<Uint16>(layer.height)},
                                 {static_cast<Sint16>(layer.x), static_cast<Sint16>(layer.y), 0, 0}});
            }
            for (int i = sprite_range_hi; i >= sprite_range_lo && i >= 0; --i) {
                const Sprite* s = sprites[i];
                if (!s || !s->active || s->alpha <= 0 || s->scale == 0 || s->depth != d) continue;
                SDL_Surface* from = sprite_surface(*s, cache);
                blits.push_back({from,
                                 {0, static_cast<Sint16>(s->frame * s->height), static_cast<Uint16>(s->width),
                                  static_cast<Uint16>(s->height)},
                                 {static_cast<Sint16>(s->x - (s->width >> 1)), static_cast<Sint16>(s->y - (s->height >> 1)),
                                  0, 0}});
            }
        }
    }
    ~SdlScene() {
        for (SDL_Surface* s : owned) SDL_FreeSurface(s);
        SDL_FreeSurface(target);
    }
};

void BM_ComposeGameFrameSDL(benchmark::State& state) {
    if (!reach_play_screen()) return state.SkipWithError("the play screen was not reached");
    SdlScene scene;
    state.counters["blits"] = static_cast<double>(scene.blits.size());
    for (auto _ : state) {
        SDL_FillRect(scene.target, nullptr, 0);
        for (SdlScene::Blit& b : scene.blits) {
            SDL_Rect place = b.place;
            SDL_BlitSurface(b.from, &b.source, scene.target, &place);
        }
        benchmark::DoNotOptimize(scene.target->pixels);
        benchmark::ClobberMemory();
    }
    // How far SDL's picture is from ours (blend rounding differs slightly).
    compose_frame(0, 1023);
    int differing = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint16_t a = ScreenBuffer[y * SCREEN_WIDTH + x];
            const uint16_t b = sdl_row(scene.target, y)[x];
            if (a != b) ++differing;
        }
    state.counters["pixels_differing"] = differing;
}

// Every picture the game decodes: images_load, both JPEG backgrounds and
// both result pictures, from the embedded data.
void BM_LoadAllPictures(benchmark::State& state) {
    for (auto _ : state) {
        images_load();
        layer_load_jpeg(LAYER_BOTTOM_BACKGROUND, ASSET_BOTTOM_BACKGROUND.data, ASSET_BOTTOM_BACKGROUND.size);
        layer_load_jpeg(LAYER_TOP_BACKGROUND, ASSET_TOP_BACKGROUND.data, ASSET_TOP_BACKGROUND.size);
        layer_load_gif_indexed(LAYER_RESULT, ASSET_WON.data, ASSET_WON.size);
        layer_load_gif_indexed(LAYER_RESULT, ASSET_GAME_OVER.data, ASSET_GAME_OVER.size);
        benchmark::ClobberMemory();
    }
    play_screen_ready = false;  // the sprites' pictures were decoded afresh
}

}  // namespace

BENCHMARK(BM_ComposeGameFrame);
BENCHMARK(BM_ComposeGameFrameSDL);
BENCHMARK(BM_LoadAllPictures);
