// pictures.cpp: the test pictures' builders.
#include "support/pictures.h"

#include <cstdlib>

using namespace handheld;

namespace test_support {

// The held strip: frame k's pixels are k + 1.
Strip::Strip(int w, int h, int frames) : pixels(static_cast<size_t>(w * h * frames)) {
    for (int k = 0; k < frames; ++k)
        for (int i = 0; i < w * h; ++i) pixels[static_cast<size_t>(k * w * h + i)] = static_cast<uint8_t>(k + 1);
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x3000 + i);
    image = {pixels.data(), nullptr, nullptr, nullptr, palette, IMAGE_INDEXED, 1,
             static_cast<uint32_t>(w), static_cast<uint32_t>(h * frames)};
}

// The heap strip, handed to image_make_indexed, which owns it from then on.
Image* indexed_picture(uint32_t w, uint32_t h, uint32_t frames) {
    const uint32_t frame_pixels = w * h;
    auto* pixels = static_cast<uint8_t*>(std::malloc(frame_pixels * frames));
    auto* palette = static_cast<uint16_t*>(std::calloc(256, sizeof(uint16_t)));
    for (uint32_t i = 0; i < frame_pixels * frames; ++i) pixels[i] = static_cast<uint8_t>(1 + i / frame_pixels);
    return image_make_indexed(pixels, palette, w, h * frames, 1);
}

}  // namespace test_support
