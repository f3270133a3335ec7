// picture_limits_test.cpp: the one size limit of every picture loader. GIF,
// PNG and JPEG files loaded by path (image_load) take the largest pictures
// the engine allows (IMAGE_MAX_SIDE a side, IMAGE_MAX_PIXELS in all, whatever
// their shape) and refuse one column or one row more, saying why.
//
// The files are a few kilobytes however large the picture they state: one
// colour, so the compressed data stays small (a PNG of repeated rows, a GIF
// of the longest LZW runs, a grey JPEG of two bits a block).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <handheld/base/load_failure.h>
#include <handheld/image/image.h>
#include <handheld/image/picture_file.h>
#include <handheld/image/png.h>
#include <handheld/image/png_write.h>
#include "support/gif_fixtures.h"
#include "support/engine_reset.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

using Bytes = std::vector<uint8_t>;

// The shapes at the limits: as wide as allowed, as tall, and square.
constexpr uint32_t SIDE = IMAGE_MAX_SIDE;
constexpr uint32_t ACROSS = IMAGE_MAX_PIXELS / IMAGE_MAX_SIDE;  // the other side of the widest picture
static_assert(SIDE == 32767 && ACROSS == 512 && IMAGE_MAX_PIXELS == 4096u * 4096u);

// A PNG of one grey level, every row the same (the writer reads one row again and again).
Bytes grey_png(uint32_t width, uint32_t height, uint8_t level) {
    const Bytes row(width, level);
    PngPicture p;
    p.width = width;
    p.height = height;
    p.colour_type = PNG_COLOUR_GREY;
    p.rows = row.data();
    p.stride = 0;
    Bytes out;
    png_encode(p, out);
    return out;
}

// A GIF of white (index 1 of the fixtures' table) filling its screen.
Bytes white_gif(uint32_t width, uint32_t height) {
    return gif_fixtures::runs_file(static_cast<int>(width), static_cast<int>(height),
                                   {{0, 0, static_cast<int>(width), static_cast<int>(height), false, 1}});
}

// A grey baseline JPEG made by hand: quantisation all 1, and DC and AC tables of one
// 1-bit code each (DC size 0, AC end of block), so every 8 x 8 block is two zero bits
// and decodes to mid-grey.
Bytes grey_jpeg(uint32_t width, uint32_t height) {
    Bytes f = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    f.insert(f.end(), 64, 1);
    f.insert(f.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                       static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 0x01, 0x01, 0x11, 0x00});
    for (uint8_t table : {uint8_t{0x00}, uint8_t{0x10}}) {
        f.insert(f.end(), {0xFF, 0xC4, 0x00, 0x14, table, 1});
        f.insert(f.end(), 15, 0);
        f.push_back(0x00);  // the one symbol
    }
    f.insert(f.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    const uint64_t blocks = uint64_t{(width + 7) / 8} * ((height + 7) / 8);
    f.insert(f.end(), static_cast<size_t>((blocks * 2 + 7) / 8), 0);
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

constexpr uint16_t PNG_GREY = 0x8410;                   // level 128
constexpr uint16_t GIF_WHITE = 0xFFFF;
constexpr uint16_t JPEG_GREY = 15 << 11 | 31 << 5 | 15;  // mid-grey through the decoder's rounding

struct Loader {
    const char* name;
    Bytes (*make)(uint32_t width, uint32_t height);
    uint16_t colour;  // of every pixel, through the palette for a GIF
};

const Loader LOADERS[] = {
    {"PNG", [](uint32_t w, uint32_t h) { return grey_png(w, h, 128); }, PNG_GREY},
    {"GIF", white_gif, GIF_WHITE},
    {"JPEG", grey_jpeg, JPEG_GREY},
};

struct Shape {
    const char* name;
    uint32_t width, height;
    bool taken;
};

const Shape SHAPES[] = {
    {"the widest", SIDE, ACROSS, true},
    {"one column wider than the widest", SIDE + 1, ACROSS, false},
    {"one row more than the widest", SIDE, ACROSS + 1, false},
    {"the tallest", ACROSS, SIDE, true},
    {"one row taller than the tallest", ACROSS, SIDE + 1, false},
    {"one column more than the tallest", ACROSS + 1, SIDE, false},
    {"the pixel limit, square", 4096, 4096, true},
    {"one column more than the square", 4097, 4096, false},
    {"one row more than the square", 4096, 4097, false},
};

// The colour of pixel (x, y) of an RGB565 or indexed image.
uint16_t colour_at(const Image& image, uint32_t x, uint32_t y) {
    const size_t at = size_t{y} * image.width + x;
    if (image.format == IMAGE_INDEXED) return image.palette[static_cast<const uint8_t*>(image.pixels)[at]];
    return static_cast<const uint16_t*>(image.pixels)[at];
}

class PictureLimits : public test_support::EngineTest {
protected:
    TempFolder folder;
};

// Each loader decodes every picture at the limits, and refuses each one a column or a row
// larger as too large.
TEST_F(PictureLimits, EveryLoaderTakesTheLargestAndRefusesOnePixelMore) {
    for (const Loader& loader : LOADERS) {
        for (const Shape& shape : SHAPES) {
            SCOPED_TRACE(std::string(loader.name) + ", " + shape.name + ": " + std::to_string(shape.width) + " x " +
                         std::to_string(shape.height));
            const Bytes file = loader.make(shape.width, shape.height);
            ASSERT_FALSE(file.empty());
            ASSERT_LT(file.size(), 256u * 1024u) << "a small file states the large picture";
            const std::string path = folder.at("picture");
            folder.write("picture", file);
            Image* image = image_load(path.c_str());
            if (!shape.taken) {
                EXPECT_EQ(image, nullptr);
                EXPECT_STREQ(load_failure_reason(), LOAD_TOO_LARGE);
                image_free(image);
                continue;
            }
            if (image == nullptr) {
                ADD_FAILURE() << "refused: " << load_failure_reason();
                continue;
            }
            EXPECT_EQ(image->width, shape.width);
            EXPECT_EQ(image->height, shape.height);
            EXPECT_EQ(image->opaque, 1);
            // The first pixel and one deep inside (the JPEG's last, partly covered blocks
            // are left to the JPEG decoder's own tests).
            EXPECT_EQ(colour_at(*image, 0, 0), loader.colour);
            EXPECT_EQ(colour_at(*image, shape.width / 2, shape.height / 2), loader.colour);
            if (loader.colour != JPEG_GREY) {
                EXPECT_EQ(colour_at(*image, shape.width - 1, shape.height - 1), loader.colour);
            }
            image_free(image);
        }
    }
}

// Pictures a person has: a grey PNG one column wider than 2730 and a sprite sheet of the
// largest RGBA size (8192 x 2048, the pixel limit), both decoded whole.
TEST_F(PictureLimits, WidePngPicturesDecodeWhole) {
    // 2731 x 64 grey: a ramp across, a step down.
    Bytes ramp(size_t{2731} * 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 2731; ++x) ramp[size_t{y} * 2731 + x] = static_cast<uint8_t>((x + 3 * y) & 0xFF);
    PngPicture grey;
    grey.width = 2731;
    grey.height = 64;
    grey.colour_type = PNG_COLOUR_GREY;
    grey.rows = ramp.data();
    grey.stride = 2731;
    Bytes file;
    ASSERT_TRUE(png_encode(grey, file));
    folder.write("grey.png", file);
    Image* image = image_load(folder.at("grey.png").c_str());
    ASSERT_NE(image, nullptr) << load_failure_reason();
    EXPECT_EQ(image->width, 2731u);
    EXPECT_EQ(image->height, 64u);
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{0, 0}, {2730, 0}, {1000, 33}, {2730, 63}}) {
        const auto level = static_cast<uint8_t>((x + 3 * y) & 0xFF);
        EXPECT_EQ(colour_at(*image, x, y), rgb888_to_rgb565(level, level, level)) << x << ", " << y;
    }
    image_free(image);

    // 8192 x 2048 RGBA: cells of 64 columns, each its own colour and alpha (opaque, half, clear).
    Bytes row(size_t{8192} * 4);
    for (uint32_t x = 0; x < 8192; ++x) {
        const uint32_t cell = x / 64;
        row[4 * x] = static_cast<uint8_t>(cell * 2);
        row[4 * x + 1] = static_cast<uint8_t>(255 - cell);
        row[4 * x + 2] = static_cast<uint8_t>(cell * 7);
        row[4 * x + 3] = static_cast<uint8_t>(cell % 3 == 0 ? 255 : cell % 3 == 1 ? 128 : 0);
    }
    PngPicture sheet;
    sheet.width = 8192;
    sheet.height = 2048;
    sheet.colour_type = PNG_COLOUR_RGB_ALPHA;
    sheet.rows = row.data();
    sheet.stride = 0;
    ASSERT_TRUE(png_encode(sheet, file));
    uint16_t* block = nullptr;
    ASSERT_EQ(png_decode(&block, file.data(), static_cast<int32_t>(file.size())), PNG_DECODE_OK)
        << load_failure_reason();
    EXPECT_EQ(png_width, 8192);
    EXPECT_EQ(png_height, 2048);
    EXPECT_EQ(png_has_alpha, 1);
    EXPECT_EQ(png_opaque, 0);
    const uint8_t* alpha = reinterpret_cast<const uint8_t*>(block + size_t{8192} * 2048);
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{0, 0}, {64, 5}, {128, 700}, {8191, 2047}, {4100, 1024}}) {
        const uint8_t* p = &row[4 * x];
        const size_t at = size_t{y} * 8192 + x;
        EXPECT_EQ(block[at], rgb888_to_rgb565(p[0], p[1], p[2])) << x << ", " << y;
        EXPECT_EQ(alpha[at], (p[3] + 4) >> 3) << x << ", " << y;
    }
    png_release(block);
}

}  // namespace
