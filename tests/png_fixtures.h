// png_fixtures.h: PNG files made in memory with the PNG library's writer,
// for the PNG tests, the PNG benchmark and the fuzz seed corpus.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

namespace png_fixtures {

// A picture as the writer takes it: rows of packed samples (bit depths below
// 8 packed high bits first, 16-bit samples big-endian), with the optional
// palette and tRNS chunk.
struct Picture {
    uint32_t width = 0, height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    int bit_depth = 8;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> palette_alpha;  // tRNS for a palette picture
    bool key_colour = false;             // tRNS for a grey or RGB picture
    png_color_16 key{};
    bool interlace = false;
    bool header_only = false;            // stop after the header: no image data, no end
};

inline void write_bytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void flush_nothing(png_structp) {}
[[noreturn]] inline void writer_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void writer_warning(png_structp, png_const_charp) {}

// Write the picture's chunks; false when the writer refused it.
inline bool write_chunks(png_structp png, png_infop info, const Picture& p, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, p.width, p.height, p.bit_depth, p.colour_type,
                 p.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (!p.palette_alpha.empty()) {
        png_set_tRNS(png, info, p.palette_alpha.data(), static_cast<int>(p.palette_alpha.size()), nullptr);
    }
    if (p.key_colour) png_set_tRNS(png, info, nullptr, 0, &p.key);
    png_write_info(png, info);
    if (p.header_only) return true;
    if (p.interlace) png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

// Encode `p`; an empty result means the writer refused it.
inline std::vector<uint8_t> encode(const Picture& p) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, writer_error, writer_warning);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const auto& r : p.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    png_set_write_fn(png, &out, write_bytes, flush_nothing);
    const bool ok = info != nullptr && write_chunks(png, info, p, rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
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
