// picture_file_test.cpp: pictures, layers and fonts loaded from files by
// path (the kind told by the first bytes, the file read within its bounds),
// the screen saved as a PNG file and read back, and tile sets cut from a
// picture strip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <handheld/base/load_failure.h>
#include <handheld/base/screen.h>
#include <handheld/image/image.h>
#include <handheld/image/picture_file.h>
#include <handheld/image/png_write.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/render/tilemap.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include "support/gif_fixtures.h"
#include "support/jpeg_fixtures.h"
#include "support/png_fixtures.h"
#include "support/engine_reset.h"
#include "support/temp_folder.h"

using namespace handheld;

namespace {

// Checks the loaders end to end: a test builds file bytes in memory, writes them into its temp
// folder, passes the path to image_load, layer_load or font_load, and compares the result and
// load_failure_reason with what was encoded. Other tests send the screen through a PNG file and
// back, or cut a strip held in memory into tiles. The layers, fonts and ScreenBuffer used here are
// globals, so slot numbers matter within a test.
class PictureFileTest : public test_support::EngineTest {
protected:
    TempFolder folder;

    static std::vector<uint8_t> gif_file() {
        return gif_fixtures::single(16, 8, gif_fixtures::plain_colours(4), [](int x, int y) { return (x + y) % 4; });
    }
    static std::vector<uint8_t> png_file() {
        // Alpha is 255 everywhere, and the colour value peaks at 15 * 16 + 7 = 247, so it fits a
        // byte without wrapping.
        return png_fixtures::encode(png_fixtures::make_8bit(
            16, 8, PNG_COLOR_TYPE_RGB_ALPHA, 4, [](uint32_t x, uint32_t y, int c) { return c == 3 ? 255 : x * 16 + y; }));
    }
    static std::vector<uint8_t> jpeg_file() {
        return jpeg_fixtures::encode(jpeg_fixtures::make_picture(jpeg_fixtures::Pattern::Gradient, 16, 8));
    }
    // The file under a name that says nothing of its kind, or lies about it.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        folder.write(name, bytes);
        return folder.at(name);
    }
};

TEST_F(PictureFileTest, TheKindIsToldByTheFirstBytesNotTheName) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int kind;
        int32_t format;
    };
    const Case cases[] = {
        {"a.png", gif_file(), PICTURE_GIF, IMAGE_INDEXED},
        {"b.jpg", png_file(), PICTURE_PNG, IMAGE_RGB565},  // no alpha below 255: an opaque RGB565 picture
        {"c", jpeg_file(), PICTURE_JPEG, IMAGE_RGB565},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_kind(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.kind) << c.name;
        Image* image = image_load(write(c.name, c.bytes).c_str());
        ASSERT_NE(image, nullptr) << c.name << ": " << load_failure_reason();
        // Both 16-bit formats count as one here, so the check tells indexed pictures from RGB565
        // ones, whether or not they carry alpha.
        EXPECT_EQ(image->format == IMAGE_RGB565_ALPHA ? IMAGE_RGB565 : image->format, c.format) << c.name;
        EXPECT_EQ(image->width, 16u) << c.name;
        EXPECT_EQ(image->height, 8u) << c.name;
        EXPECT_STREQ(load_failure_reason(), "") << c.name;
        image_free(image);
        // The same file as a layer.
        ASSERT_EQ(layer_load(3, folder.at(c.name).c_str()), 1) << c.name << ": " << load_failure_reason();
        EXPECT_EQ(layers[3].width, 16) << c.name;
        // The GIF gives an indexed image above but a 16-bit layer here, so the expected format is
        // the same for all three cases.
        EXPECT_EQ(layers[3].format == IMAGE_RGB565_ALPHA ? IMAGE_RGB565 : layers[3].format, IMAGE_RGB565) << c.name;
        layer_free(3);
    }
    // A PNG signature is eight bytes long; its first four are not enough to name the kind.
    const uint8_t short_png[] = {0x89, 'P', 'N', 'G'};
    EXPECT_EQ(picture_kind(short_png, sizeof short_png), PICTURE_UNKNOWN);
    EXPECT_EQ(picture_kind(nullptr, 10), PICTURE_UNKNOWN);
}

TEST_F(PictureFileTest, FilesThatAreNoPictureOrTooLargeAreRefusedUnread) {
    const std::string huge = folder.at("huge.png");
    write("huge.png", png_file());
    // The PNG signature at the front stays intact and the length is one byte past the limit, so
    // the size alone is the reason for refusal.
    std::filesystem::resize_file(huge, static_cast<uintmax_t>(PICTURE_FILE_MAX) + 1);  // sparse: nothing written
    std::filesystem::create_directory(folder.at("folder.gif"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {folder.at("missing.png"), LOAD_UNREADABLE},
        {folder.at("folder.gif"), LOAD_UNREADABLE},
        {huge, LOAD_TOO_LARGE},
        {write("notes.txt", {'h', 'e', 'l', 'l', 'o'}), LOAD_NOT_A_PICTURE},
        {write("empty.gif", {}), LOAD_NOT_A_PICTURE},
    };
    // Slot 2 starts occupied, so the first refused load has a layer to release.
    layer_create_rgb565(2, 8, 8, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(image_load(c.path.c_str()), nullptr) << c.path;
        EXPECT_STREQ(load_failure_reason(), c.reason) << c.path;
        EXPECT_EQ(layer_load(2, c.path.c_str()), 0) << c.path;
        EXPECT_EQ(layers[2].active, 0) << c.path << ": a refused file leaves the layer free";
        EXPECT_EQ(font_load(6, c.path.c_str()), nullptr) << c.path;
    }
    EXPECT_EQ(image_load(nullptr), nullptr);
    // The file is a valid GIF and LAYER_COUNT is one past the last slot, so the failure can only
    // come from the slot number.
    EXPECT_EQ(layer_load(LAYER_COUNT, write("ok.gif", gif_file()).c_str()), 0);
    EXPECT_STREQ(load_failure_reason(), LOAD_NO_SLOT);
    // A broken picture of a known kind gives its decoder's reason.
    std::vector<uint8_t> cut = png_file();
    // The first half keeps the signature, so the kind is still recognised and the failure arises
    // later, in decoding.
    cut.resize(cut.size() / 2);
    EXPECT_EQ(image_load(write("cut.png", cut).c_str()), nullptr);
    EXPECT_STRNE(load_failure_reason(), "");
}

TEST_F(PictureFileTest, AFontSheetLoadsFromAFile) {
    // A 32 x 8 cell sheet of 4 x 4 cells: every cell a filled square.
    const std::vector<uint8_t> sheet = gif_fixtures::single(
        FONT_SHEET_COLUMNS * 4, FONT_SHEET_ROWS * 4, gif_fixtures::plain_colours(2), [](int x, int) { return x % 4 != 3; });
    Font* font = font_load(7, write("sheet", sheet).c_str());
    ASSERT_NE(font, nullptr) << load_failure_reason();
    EXPECT_EQ(font->height, 4);
    EXPECT_EQ(fonts[7], font);
    // This same file has just loaded into slot 7, so the slot is what gets refused.
    EXPECT_EQ(font_load(2, folder.at("sheet").c_str()), nullptr) << "a built-in slot is refused";
}

TEST_F(PictureFileTest, TheScreenSavedAsPngReadsBackEqual) {
    // The product wraps modulo 2^32 and its top 16 bits become the pixel, which scatters
    // neighbouring values: i = 1 gives 40503 and i = 2 gives 15470. Swapped rows or lost colour
    // bits would therefore show up in the comparison.
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT_MAX; ++i) ScreenBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    const std::string path = folder.at("shot.png");
    ASSERT_TRUE(screen_save_png(path.c_str()));
    Image* shot = image_load(path.c_str());
    ASSERT_NE(shot, nullptr) << load_failure_reason();
    ASSERT_EQ(shot->width, static_cast<uint32_t>(SCREEN_WIDTH));
    ASSERT_EQ(shot->height, screen_height);
    // Only screen_height rows are compared, although the buffer was filled up to
    // SCREEN_HEIGHT_MAX. Equality needs each 16-bit colour to survive both saving and loading
    // exactly.
    EXPECT_EQ(std::memcmp(shot->pixels, ScreenBuffer, sizeof(uint16_t) * SCREEN_WIDTH * screen_height), 0);
    image_free(shot);
    EXPECT_FALSE(screen_save_png(folder.at("no-such-folder/shot.png").c_str()));
    EXPECT_FALSE(screen_save_png(nullptr));
}

TEST_F(PictureFileTest, ATileSetIsCutFromAStripInReadingOrder) {
    // A 4 x 12 strip of three 4 x 4 frames: frame n holds index n + 1, frame 1 has one index 0.
    auto* pixels = static_cast<uint8_t*>(std::malloc(4 * 12));
    auto* palette = static_cast<uint16_t*>(std::calloc(256, sizeof(uint16_t)));
    for (int i = 0; i < 4 * 12; ++i) pixels[i] = static_cast<uint8_t>(i / 16 + 1);
    // Pixel 5 of frame 1 is row 1, column 1.
    pixels[16 + 5] = 0;
    Image* strip = image_make_indexed(pixels, palette, 4, 12, 0);
    ASSERT_NE(strip, nullptr);
    uint32_t count = 99;
    uint8_t* set = tileset_from_image(strip, 4, 4, &count);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(count, 3u);
    for (uint32_t n = 0; n < 3; ++n) {
        // A tile takes 17 bytes: one flag byte, then 4 * 4 pixel indices.
        const uint8_t* tile = set + n * 17;
        // A single index 0 in a tile is enough to clear its opaque flag.
        EXPECT_EQ(tile[0], n == 1 ? 0 : TILE_OPAQUE) << n;
        EXPECT_EQ(tile[1], n + 1) << n;
        EXPECT_EQ(tile[16], n + 1) << n;
    }
    // Skips tile 0 (17 bytes) and the flag of tile 1, then reads pixel 5, the one set to 0 above.
    EXPECT_EQ(set[17 + 1 + 5], 0);
    std::free(set);
    // Two 2-wide tiles per row in reading order.
    set = tileset_from_image(strip, 2, 4, &count);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(count, 6u);
    // Tiles are now 1 + 2 * 4 = 9 bytes. Tile 2 starts at row 4, where the strip holds index 2;
    // cutting down the columns first would start it at row 8 and give 3.
    EXPECT_EQ(set[2 * 9 + 1], 2);  // tile 2 starts the second row of tiles
    std::free(set);
    struct Refused {
        int32_t w, h;
    };
    // Zero sizes, a width of 256, a tile wider than the 4-pixel strip and one taller than its 12
    // rows are all refused.
    for (const Refused r : {Refused{0, 4}, Refused{4, 0}, Refused{256, 4}, Refused{8, 4}, Refused{4, 13}}) {
        EXPECT_EQ(tileset_from_image(strip, r.w, r.h, &count), nullptr) << r.w << "x" << r.h;
        // The count was 6 after the last successful cut, so a refusal has to reset it, not just
        // leave it alone.
        EXPECT_EQ(count, 0u);
    }
    EXPECT_EQ(tileset_from_image(nullptr, 4, 4, &count), nullptr);
    image_free(strip);
}

}  // namespace
