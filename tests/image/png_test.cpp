// png_test.cpp: PNG decoding into RGB565 and alpha, the two PNG loaders, and
// what they do with broken or hostile files.
//
// Every fixture is written in the test with the PNG library's own writer
// (tests/support/png_fixtures.h). The data is always held in a block of exactly its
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

#include <zlib.h>

#include <handheld/image/image.h>
#include <handheld/image/png.h>
#include "image/png_impl.h"
#include <handheld/platform/frame.h>
#include "support/png_fixtures.h"
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include <handheld/text/text.h>
#include "support/engine_reset.h"

using namespace handheld;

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
        const size_t length =
            size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 | png[at + 3];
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
            const PngColour& e = c.picture.palette[i];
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
    if (channels == 1) c.picture.key.grey = first[1];
    else c.picture.key = {first[3], first[4], first[5], 0};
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

// ---------------------------------------------------------------------------
// The alpha scale and the opaque rule
// ---------------------------------------------------------------------------

// A one-row RGBA picture of the given (colour, alpha) pixels.
Picture rgba_row(const std::vector<Rgba>& pixels) {
    return png_fixtures::make_8bit(static_cast<uint32_t>(pixels.size()), 1, PNG_COLOR_TYPE_RGB_ALPHA, 4,
                                   [&](uint32_t x, uint32_t, int c) {
                                       const Rgba& p = pixels[x];
                                       return c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a;
                                   });
}

TEST(PngAlphaTest, AlphaBytesRoundToTheZeroToThirtyTwoScale) {
    const std::vector<std::pair<uint8_t, uint8_t>> scale = {
        {0, 0}, {3, 0}, {4, 1}, {11, 1}, {12, 2}, {128, 16}, {251, 31}, {252, 32}, {255, 32}};
    std::vector<Rgba> pixels;
    for (const auto& [byte, _] : scale) pixels.push_back({10, 20, 30, byte});
    Decoded d(png_fixtures::encode(rgba_row(pixels)));
    ASSERT_EQ(d.status, PNG_DECODE_OK);
    for (size_t i = 0; i < scale.size(); ++i) {
        EXPECT_EQ(d.alpha(i), scale[i].second) << "alpha byte " << +scale[i].first;
    }
}

struct OpaqueCase {
    std::string name;
    Picture picture;
    int32_t format;
    int32_t opaque;
};

void PrintTo(const OpaqueCase& c, std::ostream* os) { *os << c.name; }

class PngOpaqueTest : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(PngOpaqueTest, ImageFormatAndOpacity) {
    const OpaqueCase& c = GetParam();
    Held held(png_fixtures::encode(c.picture));
    Image* image = image_from_png(held.data, held.size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->format, c.format);
    EXPECT_EQ(image->opaque, c.opaque);
    EXPECT_EQ(image->spans == nullptr, c.opaque == 1);
    EXPECT_EQ(image->width, c.picture.width);
    if (c.format == IMAGE_RGB565_ALPHA) {
        EXPECT_EQ(image->alpha_plane,
                  reinterpret_cast<const uint8_t*>(static_cast<const uint16_t*>(image->pixels) + c.picture.width));
    }
    image_free(image);
}

std::vector<OpaqueCase> opaque_cases() {
    const Rgba magenta{255, 0, 255, 255};  // becomes COLOUR_KEY
    Picture keyed_rgb = png_fixtures::make_8bit(4, 2, PNG_COLOR_TYPE_RGB, 3, [](uint32_t x, uint32_t, int c) {
        return x == 2 ? (c == 1 ? 0 : 255) : 40 * c;
    });
    return {
        {"rgba_alpha_252_and_up", rgba_row({{1, 2, 3, 255}, {90, 80, 70, 252}, {255, 255, 255, 253}}),
         IMAGE_RGB565_ALPHA, 1},
        {"rgba_one_alpha_251", rgba_row({{1, 2, 3, 255}, {90, 80, 70, 251}, {255, 255, 255, 253}}),
         IMAGE_RGB565_ALPHA, 0},
        {"rgba_one_colour_key_pixel", rgba_row({{1, 2, 3, 255}, magenta, {255, 255, 255, 253}}), IMAGE_RGB565_ALPHA,
         0},
        {"rgb_with_colour_key_pixels", keyed_rgb, IMAGE_RGB565, 1},
    };
}

INSTANTIATE_TEST_SUITE_P(Rule, PngOpaqueTest, ::testing::ValuesIn(opaque_cases()),
                         [](const ::testing::TestParamInfo<OpaqueCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Font sheets
// ---------------------------------------------------------------------------

class PngFontTest : public test_support::EngineTest {};

// A 4-pixel-cell RGBA sheet: 'A' with a solid left column and a translucent right one, '!' one
// faint column; every other pixel fully transparent.
Picture alpha_sheet() {
    return png_fixtures::make_8bit(32 * 4, 8 * 4, PNG_COLOR_TYPE_RGB_ALPHA, 4, [](uint32_t x, uint32_t y, int c) {
        const uint32_t code = (y / 4) * 32 + x / 4, cx = x % 4, cy = y % 4;
        int a = 0;
        if (code == 'A' && cy >= 1 && cx == 0) a = 255;
        if (code == 'A' && cy >= 1 && cx == 2) a = 128;
        if (code == '!' && cy >= 1 && cx == 0) a = 12;
        if (c == 3) return a;
        return a == 0 ? 0 : (c == 0 ? 200 : c == 1 ? 100 : 50);
    });
}

TEST_F(PngFontTest, AlphaSheetGivesOpacityPlaneAndDrawsBlended) {
    Held held(png_fixtures::encode(alpha_sheet()));
    Font* font = font_load_png(7, held.data, held.size);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts[7], font);
    EXPECT_EQ(font_has_alpha[7], 1);
    ASSERT_EQ(font->widths[static_cast<unsigned char>('A')], 3);
    ASSERT_EQ(font->height, 4);
    const uint16_t* glyph = font->glyphs + font->offsets[static_cast<unsigned char>('A')];
    const uint16_t* plane = glyph + 3 * 4;
    const uint16_t ink = rgb888_to_rgb565(200, 100, 50);
    EXPECT_EQ(glyph[1 * 3 + 0], ink);
    const std::vector<uint16_t> row1(plane + 3, plane + 6);
    EXPECT_EQ(row1, (std::vector<uint16_t>{32, 0, 16}));
    EXPECT_EQ(font->glyphs[font->offsets[static_cast<unsigned char>('!')] + 1 * 1 + 4], 2);  // second plane of '!' row 1

    text_layer_create(1);
    ASSERT_EQ(text_put(1, 0, 10, 10, 200, 100, "A", 0, 7, 32, 1, 0, ALIGN_LEFT, 0, 100), 1);
    compose_frame(0, 1023);
    EXPECT_EQ(ScreenBuffer[11 * SCREEN_WIDTH + 10], ink);
    EXPECT_EQ(ScreenBuffer[11 * SCREEN_WIDTH + 11], 0);
    EXPECT_EQ(ScreenBuffer[11 * SCREEN_WIDTH + 12], blend565(0, ink, 16));
}

TEST_F(PngFontTest, OpaqueSheetIsCutByItsColourKey) {
    Picture sheet = png_fixtures::make_8bit(32 * 4, 8 * 4, PNG_COLOR_TYPE_RGB, 3, [](uint32_t x, uint32_t y, int c) {
        const bool ink = (y / 4) * 32 + x / 4 == 'B' && y % 4 >= 1 && x % 4 <= 1;
        return ink ? 90 : (c == 1 ? 0 : 255);
    });
    Held held(png_fixtures::encode(sheet));
    Font* font = font_load_png(8, held.data, held.size);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font_has_alpha[8], 0);
    EXPECT_EQ(font->widths[static_cast<unsigned char>('B')], 2);
    EXPECT_EQ(font->widths[static_cast<unsigned char>('C')], 0);
}

// ---------------------------------------------------------------------------
// Broken and hostile files
// ---------------------------------------------------------------------------

// A small RGBA picture with no ancillary chunk: IHDR, one IDAT, IEND.
std::vector<uint8_t> small_png() {
    const auto samples = [](uint32_t x, uint32_t y, int c) { return pattern(x, y, c); };
    return png_fixtures::encode(png_fixtures::make_8bit(6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 4, samples));
}

// Every loader on the first n bytes: the decode's status; the loaders agree on failure.
int load_all(const std::vector<uint8_t>& png, size_t n) {
    Decoded d(png, n);
    if (d.status == PNG_DECODE_HEADER_ERROR) {
        EXPECT_EQ(d.block, nullptr);
    }
    Held held(png, n);
    Image* image = image_from_png(held.data, held.size);
    EXPECT_EQ(image != nullptr, d.status == PNG_DECODE_OK);
    image_free(image);
    EXPECT_EQ(font_load_png(9, held.data, held.size) != nullptr, d.status == PNG_DECODE_OK);
    font_free_all();
    return d.status;
}

TEST(PngBrokenTest, EveryTruncationFailsByWhereItCuts) {
    const std::vector<uint8_t> png = small_png();
    const auto [idat_start, idat_end] = chunk_span(png, "IDAT");
    ASSERT_LT(idat_end, png.size());
    for (size_t n = 0; n <= png.size(); ++n) {
        // Cut before the image data starts: the header fails. Cut inside it: the rows fail.
        // Only the end chunk is never read, so losing it loses nothing.
        const int want = n < idat_start + 8 ? PNG_DECODE_HEADER_ERROR
                         : n < idat_end     ? PNG_DECODE_ROW_ERROR
                                            : PNG_DECODE_OK;
        ASSERT_EQ(load_all(png, n), want) << "first " << n << " of " << png.size() << " bytes";
    }
}

TEST(PngBrokenTest, EverySingleByteCorruptionOfAChunkFails) {
    const std::vector<uint8_t> png = small_png();
    const size_t idat_end = chunk_span(png, "IDAT").second;
    for (size_t i = 0; i < png.size(); ++i) {
        std::vector<uint8_t> bad = png;
        bad[i] ^= 0x5A;
        const int status = load_all(bad, bad.size());
        // The signature is not examined, the end chunk never read; everything else is checksummed.
        if (i < 8 || i >= idat_end) {
            EXPECT_EQ(status, PNG_DECODE_OK) << "byte " << i;
        } else {
            EXPECT_TRUE(status == PNG_DECODE_HEADER_ERROR || status == PNG_DECODE_ROW_ERROR) << "byte " << i;
        }
    }
}

TEST(PngBrokenTest, ChunkDeclaringMoreThanTheDataHoldsFails) {
    // The image data chunk claims 2 GB: the first read past the end ends the decode.
    std::vector<uint8_t> png = png_fixtures::encode(alpha_sheet());
    const size_t idat = chunk_span(png, "IDAT").first;
    png[idat] = 0x7F;
    png[idat + 1] = png[idat + 2] = png[idat + 3] = 0xFF;
    EXPECT_EQ(load_all(png, png.size()), PNG_DECODE_ROW_ERROR);
}

// ---------------------------------------------------------------------------
// Stated sizes against held bytes: the library's memory counted through png_seams
// ---------------------------------------------------------------------------

// Counts what the PNG library allocates while it is in scope.
struct CountedLibrary {
    static inline size_t largest = 0;  // the largest single block asked for
    static inline size_t total = 0;    // every block asked for, added up
    CountedLibrary() {
        largest = total = 0;
        png_seams = PngSeams{[](size_t n) -> void* {
                                 largest = std::max(largest, n);
                                 total += n;
                                 return std::malloc(n);
                             },
                             std::free};
    }
    ~CountedLibrary() { png_seams = PngSeams{}; }
    CountedLibrary(const CountedLibrary&) = delete;
    CountedLibrary& operator=(const CountedLibrary&) = delete;
};

// What one decode of a small file may cost the library, whatever it states: its structures,
// the inflater and its window, and the rows of a small picture.
constexpr size_t LIBRARY_LARGEST_BLOCK = 64 * 1024;
constexpr size_t LIBRARY_TOTAL = 256 * 1024;

void put_be32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x >> 24);
    v[at + 1] = static_cast<uint8_t>(x >> 16);
    v[at + 2] = static_cast<uint8_t>(x >> 8);
    v[at + 3] = static_cast<uint8_t>(x);
}

// A chunk of the given type, its length field `stated` (the real length when 0) and its
// data, with a correct CRC over what it holds.
std::vector<uint8_t> chunk(const char* type, const std::vector<uint8_t>& data, uint32_t stated = 0) {
    std::vector<uint8_t> c(12 + data.size());
    put_be32(c, 0, stated != 0 ? stated : static_cast<uint32_t>(data.size()));
    std::memcpy(&c[4], type, 4);
    std::copy(data.begin(), data.end(), c.begin() + 8);
    uLong crc = crc32(0, &c[4], static_cast<uInt>(4 + data.size()));
    put_be32(c, 8 + data.size(), static_cast<uint32_t>(crc));
    return c;
}

// The PNG with `extra` inserted right after its header chunk.
std::vector<uint8_t> with_chunk_after_header(std::vector<uint8_t> png, const std::vector<uint8_t>& extra) {
    const size_t after = chunk_span(png, "IHDR").second;
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(after), extra.begin(), extra.end());
    return png;
}

class PngStatedLengthTest : public ::testing::TestWithParam<const char*> {};

// A chunk claiming 2 GB but holding 40 bytes: both loaders refuse the file at once, and the
// library never allocates more than it does for any small file.
TEST_P(PngStatedLengthTest, AChunkClaimingMoreThanIsLeftIsRefusedAtOnce) {
    const std::vector<uint8_t> png = with_chunk_after_header(
        png_fixtures::encode(alpha_sheet()), chunk(GetParam(), std::vector<uint8_t>(40, 'x'), 0x7FFFFFF0u));
    ASSERT_LT(png.size(), 4096u);
    {
        CountedLibrary counted;
        Decoded d(png);
        EXPECT_EQ(d.status, PNG_DECODE_HEADER_ERROR);
        EXPECT_EQ(d.block, nullptr);
        EXPECT_LE(CountedLibrary::largest, LIBRARY_LARGEST_BLOCK);
        EXPECT_LE(CountedLibrary::total, LIBRARY_TOTAL);
    }
    Held held(png);
    {
        CountedLibrary counted;
        EXPECT_EQ(image_from_png(held.data, held.size), nullptr);
        EXPECT_LE(CountedLibrary::largest, LIBRARY_LARGEST_BLOCK);
    }
    {
        CountedLibrary counted;
        EXPECT_EQ(font_load_png(9, held.data, held.size), nullptr);
        EXPECT_LE(CountedLibrary::largest, LIBRARY_LARGEST_BLOCK);
        EXPECT_LE(CountedLibrary::total, LIBRARY_TOTAL);
    }
    font_free_all();
}

// A whole 300 KB chunk the engine does not use is read past, never allocated: the picture
// and the font load as they do without it.
TEST_P(PngStatedLengthTest, AnUnusedChunkCostsNoMoreThanReadingPastIt) {
    const std::vector<uint8_t> plain = png_fixtures::encode(alpha_sheet());
    const std::vector<uint8_t> png =
        with_chunk_after_header(plain, chunk(GetParam(), std::vector<uint8_t>(300 * 1024, 'x')));
    {
        CountedLibrary counted;
        Decoded d(png);
        EXPECT_EQ(d.status, PNG_DECODE_OK);
        EXPECT_LE(CountedLibrary::largest, LIBRARY_LARGEST_BLOCK);
        EXPECT_LE(CountedLibrary::total, LIBRARY_TOTAL);
    }
    Held held(png);
    {
        CountedLibrary counted;
        Image* image = image_from_png(held.data, held.size);
        EXPECT_NE(image, nullptr);
        image_free(image);
        EXPECT_LE(CountedLibrary::largest, LIBRARY_LARGEST_BLOCK);
    }
    {
        CountedLibrary counted;
        EXPECT_NE(font_load_png(9, held.data, held.size), nullptr);
        EXPECT_LE(CountedLibrary::largest, LIBRARY_LARGEST_BLOCK);
        EXPECT_LE(CountedLibrary::total, LIBRARY_TOTAL);
    }
    font_free_all();
}

// Text, compressed and international text, palette suggestion, colour profile, and a chunk
// the library does not know.
INSTANTIATE_TEST_SUITE_P(Chunks, PngStatedLengthTest, ::testing::Values("tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "heRe"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A header stating 2048 x 8000 RGBA pixels over 40 bytes of image data: refused before
// the 49 MB output block is allocated, by both loaders.
TEST(PngBrokenTest, AHeaderLargerThanItsDataCanHoldIsRefusedBeforeTheBlock) {
    std::vector<uint8_t> png = small_png();
    const size_t ihdr = chunk_span(png, "IHDR").first;
    put_be32(png, ihdr + 8, 2048);
    put_be32(png, ihdr + 12, 8000);
    put_be32(png, ihdr + 8 + 13, static_cast<uint32_t>(crc32(0, &png[ihdr + 4], 17)));
    ASSERT_LT(png.size(), 200u);
    Decoded d(png);
    EXPECT_EQ(d.status, PNG_DECODE_HEADER_ERROR);
    EXPECT_EQ(d.block, nullptr);
    EXPECT_EQ(load_all(png, png.size()), PNG_DECODE_HEADER_ERROR);
}

// One read of n bytes through png_read_memory: true when it raised a library error.
bool read_raises(png_structp png, uint8_t* out, size_t n) {
    if (setjmp(png_jmpbuf(png))) return true;
    png_read_memory(png, out, n);
    return false;
}

TEST(PngBrokenTest, ReadingPastTheEndRaisesALibraryError) {
    const uint8_t bytes[12] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    PngSource source{bytes, 12, 8};  // the signature is skipped
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_on_error, png_on_warning);
    ASSERT_NE(png, nullptr);
    png_set_read_fn(png, &source, png_read_memory);
    uint8_t out[4] = {};
    EXPECT_FALSE(read_raises(png, out, 3));
    EXPECT_EQ(out[2], 3);
    EXPECT_TRUE(read_raises(png, out, 2));  // one byte left: copied, then the error
    EXPECT_EQ(out[0], 4);
    EXPECT_TRUE(read_raises(png, out, 1));  // at the end
    png_destroy_read_struct(&png, nullptr, nullptr);
}

TEST(PngBrokenTest, NonPngDataFailsInTheHeader) {
    const std::string text = "GIF89a this is not a picture at all, just some words of text";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(load_all(bytes, bytes.size()), PNG_DECODE_HEADER_ERROR);
    uint16_t* block = nullptr;
    EXPECT_EQ(png_decode(&block, nullptr, 100), PNG_DECODE_HEADER_ERROR);
    EXPECT_EQ(png_decode(&block, bytes.data(), -5), PNG_DECODE_HEADER_ERROR);
    EXPECT_EQ(block, nullptr);
}

struct SizeCase {
    std::string name;
    uint32_t width, height;
    int colour_type;
    int status;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PngSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Oversized pictures are refused from their header alone, before any block is allocated.
TEST_P(PngSizeTest, LimitsHoldBeforeAnythingIsAllocated) {
    const SizeCase& c = GetParam();
    Picture p = base(c.width, c.height, c.colour_type, 8, false);
    const bool whole = uint64_t{c.width} * c.height <= 32767;
    if (whole) {
        p = png_fixtures::make_8bit(c.width, c.height, c.colour_type, channels_of(c.colour_type),
                                    [](uint32_t x, uint32_t y, int k) { return pattern(x, y, k); });
    } else {
        p.header_only = true;
    }
    const std::vector<uint8_t> png = png_fixtures::encode(p);
    ASSERT_FALSE(png.empty());
    Decoded d(png);
    EXPECT_EQ(d.status, c.status);
    if (c.status == PNG_DECODE_HEADER_ERROR) {
        EXPECT_EQ(d.block, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PngSizeTest,
    ::testing::Values(SizeCase{"declared_100000_square", 100000, 100000, PNG_COLOR_TYPE_RGB_ALPHA, 4},
                      SizeCase{"over_the_pixel_limit", 2000, 9000, PNG_COLOR_TYPE_RGB, 4},
                      SizeCase{"taller_than_32767", 1, 32768, PNG_COLOR_TYPE_RGB, 4},
                      SizeCase{"wider_than_32767", 32768, 1, PNG_COLOR_TYPE_GRAY, 4},
                      // Rows wider than a fixed 8192-byte buffer once held decode whole.
                      SizeCase{"rgba_2048_wide", 2048, 1, PNG_COLOR_TYPE_RGB_ALPHA, 0},
                      SizeCase{"rgba_2049_wide", 2049, 1, PNG_COLOR_TYPE_RGB_ALPHA, 0},
                      SizeCase{"grey_alpha_2049_wide", 2049, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 0},
                      SizeCase{"rgb_2731_wide", 2731, 1, PNG_COLOR_TYPE_RGB, 0},
                      SizeCase{"rgba_32767_wide", 32767, 1, PNG_COLOR_TYPE_RGB_ALPHA, 0}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// The fixtures decode; with PNG_SEED_CORPUS_DIR set they are also written
// there as the fuzz target's seed corpus.
TEST(PngCorpusTest, FixturesDecodeAndSeedTheFuzzCorpus) {
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> fixtures = {
        {"small_rgba.png", small_png()},
        {"palette_trns_interlaced.png", png_fixtures::encode(palette_case("p", 4, 5, 17, 10, true).picture)},
        {"grey16.png", png_fixtures::encode(direct_case("g", PNG_COLOR_TYPE_GRAY, 16, 6, 4).picture)},
        {"grey1.png", png_fixtures::encode(low_grey_case("g", 1, 13, 3).picture)},
        {"rgb_key.png", png_fixtures::encode(key_case("k", PNG_COLOR_TYPE_RGB, 7, 3).picture)},
        {"alpha_sheet.png", png_fixtures::encode(alpha_sheet())},
    };
    const char* dir = std::getenv("PNG_SEED_CORPUS_DIR");
    for (const auto& [name, png] : fixtures) {
        SCOPED_TRACE(name);
        Decoded d(png);
        EXPECT_EQ(d.status, PNG_DECODE_OK);
        if (dir != nullptr) {
            std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
}

}  // namespace
