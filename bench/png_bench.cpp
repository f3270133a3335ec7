// png_bench.cpp: decoding a 240 x 320 RGBA picture with soft alpha edges
// from memory: into an Image through the engine's loader, against the PNG
// library's own simplified reader (its floor: inflate and unfilter to 8-bit
// RGBA) and against SDL_image loading it and converting it for display.
//
// BM_PngVersusStb: five kinds of picture decoded to the same output block
// (RGB565, then the 0..32 alpha plane when the picture has alpha) by
// png_decode and by stb_image followed by the plainest conversion, the two
// interleaved in every iteration so both see the same machine; prints each
// one's time a decode, ours / stb, and the pixels on which the blocks differ.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include <handheld/image/image.h>
#include <handheld/image/png.h>
#include <handheld/platform/frame.h>
#include "tests/support/png_fixtures.h"
#include "tour/pictures.h"

using namespace handheld;
using namespace tour;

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

// ---------------------------------------------------------------------------
// Against stb_image, picture by picture
// ---------------------------------------------------------------------------

// A photo-like RGB picture of any size: the fixtures' smooth colour fields
// spread over w x h, with grain in every pixel (a photo taken at that size,
// not a smaller one scaled up).
png_fixtures::Picture photo_rgb(uint32_t w, uint32_t h) {
    uint32_t seed = 12345;
    return png_fixtures::make_8bit(w, h, PNG_COLOR_TYPE_RGB, 3, [&](uint32_t x, uint32_t y, int c) -> int {
        seed = seed * 1103515245u + 12345u;
        const int grain = static_cast<int>(seed >> 28) - 8;
        const int fx = static_cast<int>(x * 240 / w), fy = static_cast<int>(y * 320 / h);
        switch (c) {
            case 0: return std::clamp(40 + fx * 3 / 4 + (fy * fy) / 600 + grain, 0, 255);
            case 1: return std::clamp(200 - fy / 2 + ((fx - 120) * (fx - 120)) / 300 + grain, 0, 255);
            default: return std::clamp(90 + (fx + fy) / 5 + grain, 0, 255);
        }
    });
}

// The 240 x 320 photo shown doubled: every pixel 2 x 2, so every other row
// repeats the one above and the file is mostly runs, like the font sheet.
png_fixtures::Picture photo_rgb_doubled() {
    const png_fixtures::Picture small = photo_rgb(240, 320);
    return png_fixtures::make_8bit(480, 640, PNG_COLOR_TYPE_RGB, 3, [&](uint32_t x, uint32_t y, int c) {
        return small.rows[y / 2][(x / 2) * 3 + c];
    });
}

// A 240 x 320 picture of 64 colours in soft bands with a scattering of dots,
// like a drawing reduced to a palette.
png_fixtures::Picture palette_picture() {
    png_fixtures::Picture p = png_fixtures::make_8bit(240, 320, PNG_COLOR_TYPE_PALETTE, 1, [](uint32_t x, uint32_t y, int) {
        const uint32_t dot = (x * 7 + y * 13) % 29 == 0 ? 17 : 0;
        return ((x / 12 + y / 9 + dot) & 63);
    });
    for (int i = 0; i < 64; ++i)
        p.palette.push_back(PngColour{static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i * 3),
                                      static_cast<uint8_t>((i * 37) & 255)});
    return p;
}

struct StbCase {
    const char* name;
    std::vector<uint8_t> (*file)();
};

const StbCase STB_CASES[] = {
    {"photo_rgb_240x320", [] { return png_fixtures::encode(photo_rgb(240, 320)); }},
    {"soft_alpha_sprite_240x320", [] { return png_fixtures::encode(png_fixtures::photo_rgba()); }},
    {"palette_64_240x320", [] { return png_fixtures::encode(palette_picture()); }},
    {"photo_rgb_480x640", [] { return png_fixtures::encode(photo_rgb(480, 640)); }},
    {"photo_rgb_240x320_doubled_to_480x640", [] { return png_fixtures::encode(photo_rgb_doubled()); }},
    {"tour_font_sheet_512x128", [] { return std::vector<uint8_t>(TOUR_FONT.data, TOUR_FONT.data + TOUR_FONT.size); }},
};

// stb_image's decode and the plainest conversion to the engine's block: null on failure.
uint16_t* stb_decode(const std::vector<uint8_t>& file, int& width, int& height, bool& alpha) {
    int channels = 0;
    uint8_t* rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 0);
    if (rgb == nullptr) return nullptr;
    alpha = channels == 2 || channels == 4;
    const size_t count = static_cast<size_t>(width) * height;
    auto* block = static_cast<uint16_t*>(std::malloc(count * (alpha ? 3 : 2)));
    if (block != nullptr) {
        uint8_t* plane = reinterpret_cast<uint8_t*>(block + count);
        const uint8_t* p = rgb;
        for (size_t i = 0; i < count; ++i, p += channels) {
            const uint8_t r = p[0], g = channels >= 3 ? p[1] : p[0], b = channels >= 3 ? p[2] : p[0];
            block[i] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            if (alpha) plane[i] = static_cast<uint8_t>((p[channels - 1] + 4) >> 3);
        }
    }
    stbi_image_free(rgb);
    return block;
}

// Pixels on which the two decodes' blocks differ (colour or alpha); -1 when one failed.
double blocks_differing(const std::vector<uint8_t>& file) {
    uint16_t* ours = nullptr;
    int w = 0, h = 0;
    bool alpha = false;
    const int status = png_decode(&ours, file.data(), static_cast<int32_t>(file.size()));
    uint16_t* theirs = stb_decode(file, w, h, alpha);
    double differing = -1;
    if (status == PNG_DECODE_OK && theirs != nullptr && w == png_width && h == png_height &&
        alpha == (png_has_alpha != 0)) {
        const size_t count = static_cast<size_t>(w) * h;
        const auto* a = reinterpret_cast<const uint8_t*>(ours + count);
        const auto* b = reinterpret_cast<const uint8_t*>(theirs + count);
        differing = 0;
        for (size_t i = 0; i < count; ++i) differing += ours[i] != theirs[i] || (alpha && a[i] != b[i]);
    }
    png_release(ours);
    std::free(theirs);
    return differing;
}

void BM_PngVersusStb(benchmark::State& state) {
    const StbCase& c = STB_CASES[state.range(0)];
    state.SetLabel(c.name);
    const std::vector<uint8_t> file = c.file();
    const double differing = blocks_differing(file);
    if (differing < 0) return state.SkipWithError("a decode failed");
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        uint16_t* block = nullptr;
        png_decode(&block, file.data(), static_cast<int32_t>(file.size()));
        benchmark::DoNotOptimize(block);
        png_release(block);
        const auto t1 = clock::now();
        int w = 0, h = 0;
        bool alpha = false;
        uint16_t* other = stb_decode(file, w, h, alpha);
        benchmark::DoNotOptimize(other);
        std::free(other);
        theirs += clock::now() - t1;
        ours += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["stb_us"] = std::chrono::duration<double, std::micro>(theirs).count() / n;
    state.counters["ours_per_stb"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
    state.counters["pixels_differing"] = differing;
}
BENCHMARK(BM_PngVersusStb)->DenseRange(0, static_cast<int>(std::size(STB_CASES)) - 1);

}  // namespace
