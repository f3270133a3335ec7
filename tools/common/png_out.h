// png_out.h: the one PNG writer of the tools that render pictures headless
// (screenshots, proof sheets, the console sheet). Header-only; link PNG::PNG.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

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
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, &picture.rgb[static_cast<size_t>(y) * picture.width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
