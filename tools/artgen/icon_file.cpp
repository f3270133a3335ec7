// icon_file.cpp: the Windows icon file (.ico) of a picture, as the program's
// icon resource takes it.
//
// One entry per size, each an uncompressed 32-bit device-independent bitmap:
// a BITMAPINFOHEADER whose height counts the colour rows and the mask rows
// together, the colour rows bottom-up as blue, green, red, alpha, then the
// 1-bit AND mask (all clear: the alpha channel decides), rows padded to 32
// bits. Smaller sizes average 2 x 2 blocks of the next larger one.
#include <cstdint>
#include <vector>

#include "encode.h"

namespace art {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Half the size: each pixel the average of a 2 x 2 block.
Picture halve(const Picture& p) {
    Picture h;
    h.width = p.width / 2;
    h.height = p.height / 2;
    h.rgb.resize(static_cast<size_t>(h.width) * h.height * 3);
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += p.rgb[((2 * y + dy) * p.width + 2 * x + dx) * 3 + c];
                h.rgb[(y * h.width + x) * 3 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return h;
}

std::vector<uint8_t> bitmap(const Picture& p) {
    std::vector<uint8_t> out;
    const uint32_t mask_row = ((static_cast<uint32_t>(p.width) + 31) / 32) * 4;
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, static_cast<uint32_t>(p.width));
    put32(out, static_cast<uint32_t>(p.height) * 2);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, static_cast<uint32_t>(p.width) * p.height * 4 + mask_row * p.height);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = &p.rgb[(y * p.width + x) * 3];
            out.push_back(c[2]);
            out.push_back(c[1]);
            out.push_back(c[0]);
            out.push_back(255);
        }
    out.insert(out.end(), mask_row * p.height, 0);
    return out;
}

}  // namespace

std::vector<uint8_t> encode_ico(const Picture& p) {
    std::vector<Picture> sizes = {p};
    while (sizes.back().width > 16 && sizes.size() < 3) sizes.push_back(halve(sizes.back()));
    std::vector<std::vector<uint8_t>> images;
    for (const Picture& s : sizes) images.push_back(bitmap(s));

    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(sizes[i].width));  // 256 would be 0; none is that large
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
