// bench_common.h: the SDL side of the benchmarks that compare the engine's
// blitters with SDL 1.2's software blitter on the same pictures.
#pragma once

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include "platform/video_impl.h"

using namespace handheld;

// A w x h 16-bit RGB565 software surface; null when SDL cannot make one.
inline SDL_Surface* sdl_surface_565(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
}

// A surface the size of the ScreenBuffer, for SDL to draw the same frame into.
inline SDL_Surface* sdl_screen_surface() { return sdl_surface_565(SCREEN_WIDTH, SCREEN_HEIGHT_MAX); }

// Row y of a 16-bit surface.
inline uint16_t* sdl_row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// Make COLOUR_KEY transparent with RLE, and below 255 blend the surface at that alpha.
inline void sdl_key_and_alpha(SDL_Surface* s, int alpha = 255) {
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, COLOUR_KEY);
    if (alpha < 255) SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, static_cast<Uint8>(alpha));
}

// Standard output sent to /dev/null for the life of the record: the engine's
// start-up line ("Loading...") would otherwise land inside the results table.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, STDOUT_FILENO);
            close(null_fd);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_ = -1;
};

// One picture file decoded into an Image and released per iteration: the
// loader's own time, with the file's bytes as the throughput. A failed decode
// ends the benchmark with an error naming the loader.
template <typename Decode>
void bench_image_decode(benchmark::State& state, const std::vector<uint8_t>& file, Decode decode, const char* loader) {
    for (auto _ : state) {
        Image* image = decode(file.data(), file.size());
        if (image == nullptr) {
            state.SkipWithError(loader);
            return;
        }
        benchmark::DoNotOptimize(image->pixels);
        image_free(image);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

// The engine's video on SDL's dummy driver (no window), started once for the
// whole run and without its start-up line; false when it cannot start.
inline bool bench_video_ready() {
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const QuietStdout quiet;
        return video_start() == 0;
    }();
    return ready;
}
