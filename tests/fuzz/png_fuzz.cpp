// png_fuzz.cpp: both PNG loaders over arbitrary bytes.
//
// The loaders must return cleanly (null) on any input, never read past the
// data or write past what they allocated, and leave nothing allocated behind
// a failure; the sanitizers report any slip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/image.h"
#include "image/png.h"
#include "text/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Hold the input in a block of exactly its size so any over-read is caught.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    const auto n = static_cast<int32_t>(size);

    image_free(image_from_png(copy, n));
    font_load_png(5, copy, n);
    font_free_all();

    std::free(copy);
    return 0;
}
