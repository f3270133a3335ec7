// png_bench.cpp: decoding a 240 x 320 RGBA picture with soft alpha edges
// from memory: into an Image through the engine's loader, against the PNG
// library's own simplified reader (its floor: inflate and unfilter to 8-bit
// RGBA) and against SDL_image loading it and converting it for display.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <vector>

#include "bench_common.h"
#include "image/image.h"
#include "image/png.h"
#include "platform/frame.h"
#include "tests/png_fixtures.h"

namespace {

constexpr int64_t PIXELS = 240 * 320;

const std::vector<uint8_t>& photo() {
    static const std::vector<uint8_t> png = png_fixtures::encode(png_fixtures::photo_rgba());
    return png;
}

// image_from_png with the file's size.
Image* png_to_image(const uint8_t* data, size_t size) { return image_from_png(data, static_cast<int32_t>(size)); }

void BM_PngDecode(benchmark::State& state) {
    bench_image_decode(state, photo(), png_to_image, "image_from_png failed");
    state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BM_PngDecode);

void BM_PngDecodeLibpngRaw(benchmark::State& state) {
    const auto& png = photo();
    std::vector<uint8_t> rgba(PIXELS * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
            state.SkipWithError("png_image_begin_read_from_memory failed");
            break;
        }
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            state.SkipWithError("png_image_finish_read failed");
            break;
        }
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetItemsProcessed(state.iterations() * PIXELS);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(png.size()));
}
BENCHMARK(BM_PngDecodeLibpngRaw);

void BM_PngDecodeSDLImage(benchmark::State& state) {
    // SDL_DisplayFormatAlpha converts for the video surface, so one must exist.
    if (!bench_video_ready()) return state.SkipWithError("no video");
    const auto& png = photo();
    for (auto _ : state) {
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
        SDL_Surface* loaded = IMG_Load_RW(rw, 1);
        if (loaded == nullptr) {
            state.SkipWithError("IMG_Load_RW failed");
            break;
        }
        SDL_Surface* shown = SDL_DisplayFormatAlpha(loaded);
        SDL_FreeSurface(loaded);
        if (shown == nullptr) {
            state.SkipWithError("SDL_DisplayFormatAlpha failed");
            break;
        }
        benchmark::DoNotOptimize(shown->pixels);
        SDL_FreeSurface(shown);
    }
    state.SetItemsProcessed(state.iterations() * PIXELS);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(png.size()));
}
BENCHMARK(BM_PngDecodeSDLImage);

}  // namespace
