// png_out.h: pictures into PNG files for the tools: RGB565 pictures of the
// tools that render headless (screenshots, proof sheets, the console sheet)
// and the picture generator's RGB and RGBA pictures, all through the
// project's one PNG writer (image/png_write.h). A tool that links the engine
// has the writer; one that does not (artgen) compiles image/png_encode.cpp
// and links PNG::PNG.
#pragma once

#include <cstdint>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/image/png_write.h>

using namespace handheld;

// An 8-bit RGB picture: width x height pixels of 3 bytes, row by row.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The 8-bit channels of an RGB565 colour (rgb565_to_rgb888) into out[0..2].
inline void rgb565_expand(uint16_t p, uint8_t* out) {
    const uint32_t colour = rgb565_to_rgb888(p);
    out[0] = static_cast<uint8_t>(colour >> 16);
    out[1] = static_cast<uint8_t>(colour >> 8);
    out[2] = static_cast<uint8_t>(colour);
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

// The 8-bit PNG of width x height pixels at samples, row by row: 3 bytes a
// pixel (RGB), or 4 with alpha (RGBA); empty when the writer refuses it.
inline std::vector<uint8_t> png_from_samples(const uint8_t* samples, int width, int height, bool alpha) {
    const int channels = alpha ? 4 : 3;
    PngPicture p;
    p.width = static_cast<uint32_t>(width);
    p.height = static_cast<uint32_t>(height);
    p.colour_type = alpha ? PNG_COLOUR_RGB_ALPHA : PNG_COLOUR_RGB;
    p.rows = samples;
    p.stride = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> bytes;
    png_encode(p, bytes);
    return bytes;
}

// Write the picture as an 8-bit RGB PNG; false when the file cannot be written.
inline bool png_write_rgb(const char* path, const RgbPicture& picture) {
    const std::vector<uint8_t> bytes = png_from_samples(picture.rgb.data(), picture.width, picture.height, false);
    return !bytes.empty() && png_write_file(path, bytes);
}
