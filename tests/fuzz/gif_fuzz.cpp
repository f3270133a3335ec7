// gif_fuzz.cpp: every GIF loader and both decode modes over arbitrary bytes.
//
// The loaders must return cleanly (null, or an inactive layer) on any input and
// never read past the data or write past what they allocated; the sanitizers
// report any slip. A font the input loads has every glyph drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include "fuzz_glyphs.h"

using namespace handheld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Hold the input in a block of exactly its size so any over-read is caught.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    const auto n = static_cast<uint32_t>(size);

    // The logical screen may take any size up to 65535 x 65535: the loaders refuse
    // pictures over the pixel limit before allocating, and step over image data that
    // cannot land, so a small input stays cheap whatever it declares.
    gif_frame_count = static_cast<uint16_t>(1 + (size & 3));
    image_free(image_from_gif(copy, n));

    layer_load_gif_indexed(0, copy, n);
    layer_load_gif_rgb565(1, copy, n);
    layer_free_all();

    font_free_all();
    if (font_load_gif(5, copy, n) != nullptr) fuzz_draw_every_glyph(5);
    font_free_all();

    // A fixed destination smaller than most screens: clipping must hold.
    static uint16_t destination[24 * 20];
    static uint16_t palette[256];
    gif_decode(copy, n, destination, palette, 0, 24, 20);
    gif_decode(copy, n, destination, palette, 1, 24, 20);

    std::free(copy);
    return 0;
}
