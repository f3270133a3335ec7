// pictures.h: test pictures built in a line: indexed strips of stacked frames
// whose every pixel tells its frame, held by the test or by the image table.
#pragma once

#include <cstdint>
#include <vector>

#include <handheld/image/image.h>

using namespace handheld;

namespace test_support {

// An indexed strip of `frames` frames of w x h held by the test (the Image
// points into it, so a Strip is neither copied nor moved once made); every
// pixel of frame k is index k + 1, palette entry i is 0x3000 + i.
struct Strip {
    std::vector<uint8_t> pixels;
    uint16_t palette[256] = {};
    Image image{};
    Strip(int w, int h, int frames);
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;
};

// A new opaque indexed Image of `frames` stacked frames of w x h from
// image_make_indexed, freed with image_free; every pixel of frame k is
// index k + 1 and the palette is all zero (black).
Image* indexed_picture(uint32_t w, uint32_t h, uint32_t frames = 1);

}  // namespace test_support
