// png_test.cpp: PNG decoding into RGB565 and alpha, the two PNG loaders, and
// what they do with broken or hostile files.
//
// Every fixture is written in the test with the PNG library's own writer
// (tests/png_fixtures.h). The data is always held in a block of exactly its
// size, so the sanitizer build catches any read past it, and its leak check
// any block a failed decode leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/png.h"
#include "platform/frame.h"
#include "png_fixtures.h"
#include "render/blit.h"
#include "render/layer.h"
#include "text/font.h"
#include "text/text.h"

namespace {

using png_fixtures::Picture;

struct Rgba {
    uint8_t r, g, b, a;
};

// The data in a heap block of exactly its size.
struct Held {
    explicit Held(const std::vector<uint8_t>& bytes, size_t n) : size(static_cast<int32_t>(n)) {
        data = static_cast<uint8_t*>(std::malloc(std::max<size_t>(n, 1)));
        if (n) std::memcpy(data, bytes.data(), n);
    }
    explicit Held(const std::vector<uint8_t>& bytes) : Held(bytes, bytes.size()) {}
    ~Held() { std::free(data); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    uint8_t* data;
    int32_t size;
};

// A decode with a block png_decode allocates, released afterwards.
struct Decoded {
    explicit Decoded(const std::vector<uint8_t>& png, size_t n) {
        Held held(png, n);
        status = png_decode(&block, held.data, held.size);
    }
    explicit Decoded(const std::vector<uint8_t>& png) : Decoded(png, png.size()) {}
    ~Decoded() { png_release(block); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    uint16_t colour(size_t i) const { return block[i]; }
    uint8_t alpha(size_t i) const {
        return reinterpret_cast<const uint8_t*>(block + size_t(png_width) * size_t(png_height))[i];
    }
    uint16_t* block = nullptr;
    int status = -1;
};

// The bytes of a chunk's start (its length field) and one past its CRC.
std::pair<size_t, size_t> chunk_span(const std::vector<uint8_t>& png, const char* type) {
    for (size_t at = 8; at + 8 <= png.size();) {
        const size_t length = size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) return {at, at + 12 + length};
        at += 12 + length;
    }
    return {png.size(), png.size()};
}

// ---------------------------------------------------------------------------
// Every colour type and bit depth, plain and interlaced
// ---------------------------------------------------------------------------

struct Case {
    std::string name;
    Picture picture;
    bool alpha;                  // rows come out as RGBA
    std::vector<Rgba> expected;  // 8-bit values the library should deliver
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

uint32_t pattern(uint32_t x, uint32_t y, uint32_t c = 0) { return x * 29 + y * 71 + c * 97 + x * y * 5; }

// Pack one row of samples of `depth` bits, high bits first.
std::vector<uint8_t> pack(const std::vector<uint32_t>& values, int depth) {
    std::vector<uint8_t> row((values.size() * depth + 7) / 8, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t bit = i * depth;
        row[bit / 8] |= static_cast<uint8_t>(values[i] << (8 - depth - bit % 8));
    }
    return row;
}

int channels_of(int type) {
    switch (type) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

Picture base(uint32_t w, uint32_t h, int type, int depth, bool interlace) {
    Picture p;
    p.width = w;
    p.height = h;
    p.colour_type = type;
    p.bit_depth = depth;
    p.interlace = interlace;
    return p;
}

// Grey, grey-alpha, RGB or RGBA at 8 or 16 bits (16-bit samples: the pattern as high byte, noise low).
Case direct_case(std::string name, int type, int depth, uint32_t w, uint32_t h, bool interlace = false) {
    const int channels = channels_of(type);
    Case c{std::move(name), base(w, h, type, depth, interlace), (type & PNG_COLOR_MASK_ALPHA) != 0, {}};
    for (uint32_t y = 0; y < h; ++y) {
        std::vector<uint8_t> row;
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t s[4];
            for (int k = 0; k < channels; ++k) {
                s[k] = static_cast<uint8_t>(pattern(x, y, k));
                row.push_back(s[k]);
                if (depth == 16) row.push_back(static_cast<uint8_t>(0xFF - x * 3 - k));
            }
            if (channels <= 2) c.expected.push_back({s[0], s[0], s[0], channels == 2 ? s[1] : uint8_t{255}});
            else c.expected.push_back({s[0], s[1], s[2], channels == 4 ? s[3] : uint8_t{255}});
        }
        c.picture.rows.push_back(row);
    }
    return c;
}

// Grey at 1, 2 or 4 bits: each level scaled to 0..255.
Case low_grey_case(std::string name, int depth, uint32_t w, uint32_t h, bool interlace = false) {
    Case c{std::move(name), base(w, h, PNG_COLOR_TYPE_GRAY, depth, interlace), false, {}};
    const uint32_t levels = (1u << depth) - 1;
    for (uint32_t y = 0; y < h; ++y) {
        std::vector<uint32_t> values;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t v = pattern(x, y) % (levels + 1);
            values.push_back(v);
            const auto g = static_cast<uint8_t>(v * 255 / levels);
            c.expected.push_back({g, g, g, 255});
        }
        c.picture.rows.push_back(pack(values, depth));
    }
    return c;
}

// A palette picture at 1, 2, 4 or 8 bits; the first `transparent` entries get a tRNS alpha.
Case palette_case(std::string name, int depth, size_t transparent, uint32_t w, uint32_t h, bool interlace = false) {
    Case c{std::move(name), base(w, h, PNG_COLOR_TYPE_PALETTE, depth, interlace), transparent > 0, {}};
    const uint32_t entries = std::min(256u, 1u << depth);
    for (uint32_t i = 0; i < entries; ++i) {
        c.picture.palette.push_back({static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11),
                                     static_cast<uint8_t>(i * 5 + 3)});
    }
    for (size_t i = 0; i < transparent; ++i) c.picture.palette_alpha.push_back(static_cast<uint8_t>(i * 53 + 7));
    for (uint32_t y = 0; y < h; ++y) {
        std::vector<uint32_t> values;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t i = pattern(x, y) % entries;
            values.push_back(i);
            const png_color& e = c.picture.palette[i];
            c.expected.push_back({e.red, e.green, e.blue, i < transparent ? c.picture.palette_alpha[i] : uint8_t{255}});
        }
        c.picture.rows.push_back(pack(values, depth));
    }
    return c;
}

// An 8-bit grey or RGB picture with a tRNS key colour: pixels of that colour get alpha 0.
Case key_case(std::string name, int type, uint32_t w, uint32_t h) {
    Case c = direct_case(std::move(name), type, 8, w, h);
    const int channels = type == PNG_COLOR_TYPE_GRAY ? 1 : 3;
    const auto& first = c.picture.rows[0];  // pixel (1, 0) and its copies become the key
    c.picture.key_colour = true;
    if (channels == 1) c.picture.key.gray = first[1];
    else c.picture.key = {0, first[3], first[4], first[5], 0};
    c.alpha = true;
    const Rgba key = c.expected[1];
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            Rgba& e = c.expected[y * w + x];
            if (x % 3 == 1) {
                std::copy_n(first.begin() + channels, channels, c.picture.rows[y].begin() + x * channels);
                e = key;
            }
            e.a = e.r == key.r && e.g == key.g && e.b == key.b ? 0 : 255;
        }
    return c;
}

class PngDecodeTest : public ::testing::TestWithParam<Case> {};

TEST_P(PngDecodeTest, DeliversRgb565AndTheAlphaScale) {
    const Case& c = GetParam();
    const std::vector<uint8_t> png = png_fixtures::encode(c.picture);
    ASSERT_FALSE(png.empty());
    const size_t count = size_t{c.picture.width} * c.picture.height;
    {
        Decoded d(png);
        ASSERT_EQ(d.status, PNG_DECODE_OK);
        ASSERT_NE(d.block, nullptr);
        EXPECT_EQ(png_width, static_cast<int16_t>(c.picture.width));
        EXPECT_EQ(png_height, static_cast<int16_t>(c.picture.height));
        ASSERT_EQ(png_has_alpha, c.alpha ? 1 : 0);
        for (size_t i = 0; i < count; ++i) {
            const Rgba& e = c.expected[i];
            ASSERT_EQ(d.colour(i), rgb888_to_rgb565(e.r, e.g, e.b)) << "pixel " << i % c.picture.width << ","
                                                                     << i / c.picture.width;
            if (c.alpha) {
                ASSERT_EQ(d.alpha(i), (e.a + 4) >> 3) << "pixel " << i;
            }
        }
    }
    // Into a caller's block of exactly the output's size, with guard bytes behind it.
    const size_t bytes = count * (c.alpha ? 3 : 2);
    std::vector<uint16_t> words((bytes + 64 + 1) / 2);
    auto* block = reinterpret_cast<uint16_t*>(words.data());
    std::memset(block, 0xA5, bytes + 64);
    Held held(png);
    ASSERT_EQ(png_decode(&block, held.data, held.size), PNG_DECODE_OK);
    EXPECT_EQ(block, words.data());
    const auto* guard = reinterpret_cast<const uint8_t*>(block) + bytes;
    EXPECT_TRUE(std::all_of(guard, guard + 64, [](uint8_t b) { return b == 0xA5; }));
    const Rgba& last = c.expected[count - 1];
    EXPECT_EQ(block[count - 1], rgb888_to_rgb565(last.r, last.g, last.b));
}

std::vector<Case> decode_cases() {
    return {
        direct_case("rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 7, 5),
        direct_case("rgb8", PNG_COLOR_TYPE_RGB, 8, 7, 5),
        direct_case("rgba16_high_bytes", PNG_COLOR_TYPE_RGB_ALPHA, 16, 5, 3),
        direct_case("rgb16_high_bytes", PNG_COLOR_TYPE_RGB, 16, 5, 3),
        direct_case("grey16_high_bytes", PNG_COLOR_TYPE_GRAY, 16, 6, 4),
        direct_case("grey8", PNG_COLOR_TYPE_GRAY, 8, 6, 4),
        direct_case("grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 6, 4),
        direct_case("grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 6, 4),
        low_grey_case("grey1", 1, 13, 3),
        low_grey_case("grey2", 2, 11, 3),
        low_grey_case("grey4", 4, 9, 3),
        palette_case("palette1", 1, 0, 13, 3),
        palette_case("palette2", 2, 0, 11, 3),
        palette_case("palette4", 4, 0, 9, 3),
        palette_case("palette8", 8, 0, 9, 3),
        palette_case("palette8_trns", 8, 20, 9, 4),
        palette_case("palette2_trns", 2, 3, 11, 3),
        key_case("grey8_trns_key", PNG_COLOR_TYPE_GRAY, 7, 3),
        key_case("rgb8_trns_key", PNG_COLOR_TYPE_RGB, 7, 3),
        direct_case("rgba8_interlaced_13x11", PNG_COLOR_TYPE_RGB_ALPHA, 8, 13, 11, true),
        direct_case("rgb8_interlaced_1x1", PNG_COLOR_TYPE_RGB, 8, 1, 1, true),
        direct_case("rgb8_interlaced_3x2", PNG_COLOR_TYPE_RGB, 8, 3, 2, true),
        low_grey_case("grey1_interlaced_9x9", 1, 9, 9, true),
        palette_case("palette4_trns_interlaced_17x10", 4, 5, 17, 10, true),
    };
}

INSTANTIATE_TEST_SUITE_P(Formats, PngDecodeTest, ::testing::ValuesIn(decode_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
