// png_out.h: RGB565 pictures into PNG files, for the tools that render
// headless (screenshots, proof sheets, the console sheet), through the
// project's one PNG writer (image/png_write.h). Header-only; link PNG::PNG.
#pragma once

#include <cstdint>
#include <vector>

#include <handheld/image/png_write.h>

using namespace handheld;

// An 8-bit RGB picture: width x height pixels of 3 bytes, row by row.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The 8-bit channels of an RGB565 colour, each widened by repeating its top bits.
inline void rgb565_expand(uint16_t p, uint8_t* out) {
    const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    out[0] = static_cast<uint8_t>(r << 3 | r >> 2);
    out[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    out[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}

// An RGB picture of w x h RGB565 pixels, each drawn as a scale x scale block.
inline RgbPicture rgb_from_565(const uint16_t* pixels, int w, int h, int scale = 1) {
    RgbPicture out{w * scale, h * scale, {}};
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            rgb565_expand(pixels[static_cast<size_t>(y / scale) * w + x / scale],
                          &out.rgb[(static_cast<size_t>(y) * out.width + x) * 3]);
    return out;
}

// Write the picture as an 8-bit RGB PNG; false when the file cannot be written.
inline bool png_write_rgb(const char* path, const RgbPicture& picture) {
    PngPicture p;
    p.width = static_cast<uint32_t>(picture.width);
    p.height = static_cast<uint32_t>(picture.height);
    p.colour_type = PNG_COLOR_TYPE_RGB;
    p.rows = picture.rgb.data();
    p.stride = static_cast<size_t>(picture.width) * 3;
    std::vector<uint8_t> bytes;
    return png_encode(p, bytes) && png_write_file(path, bytes);
}
