// png_fuzz.cpp: both PNG loaders and png_decode over arbitrary bytes.
//
// The loaders must return cleanly (null) on any input, never read past the
// data or write past what they allocated, and leave nothing allocated behind
// a failure; the sanitizers report any slip. A font the input loads has every
// glyph drawn; a picture whose header is accepted is decoded a second time
// into a caller's block of exactly its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <handheld/image/image.h>
#include <handheld/image/png.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include "fuzz_glyphs.h"

using namespace handheld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Hold the input in a block of exactly its size so any over-read is caught.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    const auto n = static_cast<int32_t>(size);

    image_free(image_from_png(copy, n));
    if (font_load_png(5, copy, n) != nullptr) fuzz_draw_every_glyph(5);
    font_free_all();

    uint16_t* block = nullptr;
    const int status = png_decode(&block, copy, n);
    png_release(block);
    if (status == PNG_DECODE_OK || status == PNG_DECODE_ROW_ERROR) {
        const size_t bytes = size_t(png_width) * size_t(png_height) * (png_has_alpha ? 3 : 2);
        auto* caller = static_cast<uint16_t*>(std::malloc(bytes));
        uint16_t* into = caller;
        const int again = png_decode(&into, copy, n);
        // The same bytes decode the same way, into the block they were given.
        if (again != status || into != caller) std::abort();
        std::free(caller);
    }

    std::free(copy);
    return 0;
}
