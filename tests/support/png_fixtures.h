// png_fixtures.h: PNG files made in memory with the project's PNG writer
// (image/png_write.h),
// for the PNG tests, the PNG benchmark and the fuzz seed corpus.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include <handheld/image/png_write.h>

using namespace handheld;

namespace png_fixtures {

// A picture as the writer takes it: rows of packed samples (bit depths below
// 8 packed high bits first, 16-bit samples big-endian), with the optional
// palette and tRNS chunk.
struct Picture {
    uint32_t width = 0, height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    int bit_depth = 8;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<PngColour> palette;
    std::vector<uint8_t> palette_alpha;  // tRNS for a palette picture
    bool key_colour = false;             // tRNS for a grey or RGB picture
    PngKey key{};
    bool interlace = false;
    bool header_only = false;            // stop after the header: no image data, no end
};

// Encode `p` with the project's PNG writer; an empty result means the writer refused it.
inline std::vector<uint8_t> encode(const Picture& p) {
    const size_t stride = p.rows.empty() ? 0 : p.rows[0].size();
    std::vector<uint8_t> block(stride * std::max<size_t>(p.height, p.rows.size()));
    for (size_t y = 0; y < p.rows.size(); ++y)
        std::copy_n(p.rows[y].begin(), std::min(stride, p.rows[y].size()), block.begin() + y * stride);
    PngPicture picture;
    picture.width = p.width;
    picture.height = p.height;
    picture.colour_type = p.colour_type;
    picture.bit_depth = p.bit_depth;
    picture.rows = block.data();
    picture.stride = stride;
    picture.palette = p.palette.empty() ? nullptr : p.palette.data();
    picture.palette_count = static_cast<int>(p.palette.size());
    picture.palette_alpha = p.palette_alpha.empty() ? nullptr : p.palette_alpha.data();
    picture.palette_alpha_count = static_cast<int>(p.palette_alpha.size());
    picture.key = p.key_colour ? &p.key : nullptr;
    picture.interlace = p.interlace;
    picture.header_only = p.header_only;
    std::vector<uint8_t> out;
    png_encode(picture, out);
    return out;
}

// A w x h 8-bit picture of the given colour type, each pixel's `channels` samples from f(x, y, sample).
template <typename F>
Picture make_8bit(uint32_t w, uint32_t h, int colour_type, int channels, F f) {
    Picture p;
    p.width = w;
    p.height = h;
    p.colour_type = colour_type;
    for (uint32_t y = 0; y < h; ++y) {
        std::vector<uint8_t> row;
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) row.push_back(static_cast<uint8_t>(f(x, y, c)));
        p.rows.push_back(row);
    }
    return p;
}

// A 240 x 320 RGBA picture like a photo cut out with a soft edge: smooth
// colour fields with grain, alpha 255 inside an ellipse fading to 0 over
// about 12 pixels outside it.
inline Picture photo_rgba() {
    uint32_t seed = 12345;
    return make_8bit(240, 320, PNG_COLOR_TYPE_RGB_ALPHA, 4, [&](uint32_t x, uint32_t y, int c) -> int {
        seed = seed * 1103515245u + 12345u;
        const int grain = static_cast<int>(seed >> 28) - 8;
        const int fx = static_cast<int>(x), fy = static_cast<int>(y);
        switch (c) {
            case 0: return std::clamp(40 + fx * 3 / 4 + (fy * fy) / 600 + grain, 0, 255);
            case 1: return std::clamp(200 - fy / 2 + ((fx - 120) * (fx - 120)) / 300 + grain, 0, 255);
            case 2: return std::clamp(90 + (fx + fy) / 5 + grain, 0, 255);
            default: {
                const double dx = (fx - 120) / 105.0, dy = (fy - 160) / 145.0;
                const double outside = (std::sqrt(dx * dx + dy * dy) - 1.0) * 120.0;  // pixels beyond the edge
                return std::clamp(static_cast<int>(255.0 - outside * 21.0), 0, 255);
            }
        }
    });
}

}  // namespace png_fixtures
