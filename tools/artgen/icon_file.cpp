// icon_file.cpp: the Windows icon file (.ico) of a picture, as the program's
// icon resource takes it.
//
// One entry per size. Up to 64 px each is an uncompressed 32-bit
// device-independent bitmap: a BITMAPINFOHEADER whose height counts the
// colour rows and the mask rows together, the colour rows bottom-up as blue,
// green, red, alpha, then the 1-bit AND mask (all clear: the alpha channel
// decides), rows padded to 32 bits. Larger sizes (the 256 px the shell shows
// for large icons) are stored as a whole PNG file, as Windows reads them
// since Vista; a bitmap of that size would take a quarter of a megabyte.
// Each size is a canvas of its own, drawn at that size.
#include <cmath>
#include <cstdint>
#include <vector>

#include "encode.h"

namespace art {

namespace {

uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One entry's bitmap: straight colour and the canvas's coverage as alpha.
std::vector<uint8_t> bitmap(const Canvas& c) {
    std::vector<uint8_t> out;
    const uint32_t mask_row = ((static_cast<uint32_t>(c.width) + 31) / 32) * 4;
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, static_cast<uint32_t>(c.width));
    put32(out, static_cast<uint32_t>(c.height) * 2);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, static_cast<uint32_t>(c.width) * c.height * 4 + mask_row * c.height);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = c.height - 1; y >= 0; --y)
        for (int x = 0; x < c.width; ++x) {
            const Colour col = c.get(x, y);
            out.push_back(to_byte(col.b));
            out.push_back(to_byte(col.g));
            out.push_back(to_byte(col.r));
            out.push_back(to_byte(c.coverage(x, y)));
        }
    out.insert(out.end(), mask_row * c.height, 0);
    return out;
}

constexpr int BITMAP_SIZE_MAX = 64;  // larger entries are PNG files

}  // namespace

std::vector<uint8_t> encode_ico(const std::vector<Canvas>& sizes) {
    std::vector<std::vector<uint8_t>> images;
    for (const Canvas& c : sizes) images.push_back(c.width > BITMAP_SIZE_MAX ? encode_png_rgba(c) : bitmap(c));

    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(sizes[i].width));  // 256 is written as 0
        out.push_back(static_cast<uint8_t>(sizes[i].height));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace art
