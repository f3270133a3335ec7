// assets_test.cpp: the embedded pictures have the sizes, frame layouts and
// transparency the game relies on. GIFs are decoded with giflib and JPEGs
// with libjpeg directly, independent of the engine's own loaders.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.h"
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include "support/jpeg_fixtures.h"

using namespace handheld;
using namespace virusflood;

namespace {

// A decoded GIF: its one image as palette indices, and the colour table.
struct Gif {
    int width = 0, height = 0, images = 0, colours = 0;
    std::vector<uint8_t> pixels;
    std::vector<GifColorType> table;

    uint16_t colour565(int index) const {
        const GifColorType& c = table[index];
        return rgb888_to_rgb565(c.Red, c.Green, c.Blue);
    }
    bool key(int x, int y) const { return colour565(pixels[y * width + x]) == COLOUR_KEY; }
    GifColorType at(int x, int y) const { return table[pixels[y * width + x]]; }
};

struct Reader {
    const uint8_t* data;
    uint32_t size, pos;
};

int read_bounded(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    uint32_t left = r->size - r->pos;
    uint32_t k = std::min<uint32_t>(left, static_cast<uint32_t>(n));
    std::memcpy(out, r->data + r->pos, k);
    r->pos += k;
    return static_cast<int>(k);
}

Gif decode_gif(const EmbeddedAsset& asset) {
    Gif g;
    Reader reader{asset.data, asset.size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_bounded, &error);
    if (!gif) return g;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        g.width = gif->SWidth;
        g.height = gif->SHeight;
        g.images = gif->ImageCount;
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        if (map && image.ImageDesc.Left == 0 && image.ImageDesc.Top == 0 && image.ImageDesc.Width == g.width &&
            image.ImageDesc.Height == g.height) {
            g.colours = map->ColorCount;
            g.table.assign(map->Colors, map->Colors + map->ColorCount);
            g.pixels.assign(image.RasterBits, image.RasterBits + g.width * g.height);
        }
    }
    DGifCloseFile(gif, &error);
    return g;
}

int luminance(const GifColorType& c) { return (299 * c.Red + 587 * c.Green + 114 * c.Blue) / 1000; }

// The average colour of a frame's body: visible pixels that are neither the
// dark outline nor the eye whites.
GifColorType body_colour(const Gif& g, int top, int w, int h) {
    long sum[3] = {0, 0, 0}, n = 0;
    for (int y = top; y < top + h; y++)
        for (int x = 0; x < w; x++) {
            if (g.key(x, y)) continue;
            GifColorType c = g.at(x, y);
            int l = luminance(c);
            if (l < 50 || (c.Red > 235 && c.Green > 235 && c.Blue > 235)) continue;
            sum[0] += c.Red, sum[1] += c.Green, sum[2] += c.Blue, n++;
        }
    if (n == 0) return GifColorType{0, 0, 0};
    return GifColorType{static_cast<GifByteType>(sum[0] / n), static_cast<GifByteType>(sum[1] / n),
                        static_cast<GifByteType>(sum[2] / n)};
}

struct GifCase {
    const char* name;
    const EmbeddedAsset* asset;
    int width, frame_height, frames;
    bool transparent;  // sprite pictures hold the key; layer pictures never do
};
// Cases print as their asset's name, the same on every machine.
void PrintTo(const GifCase& c, std::ostream* os) { *os << c.name; }

const GifCase GIF_CASES[] = {
    {"button_0", &ASSET_BUTTON[0], 50, 50, 3, true},  {"button_1", &ASSET_BUTTON[1], 50, 50, 3, true},
    {"button_2", &ASSET_BUTTON[2], 50, 50, 3, true},  {"button_3", &ASSET_BUTTON[3], 50, 50, 3, true},
    {"button_4", &ASSET_BUTTON[4], 50, 50, 3, true},  {"button_5", &ASSET_BUTTON[5], 50, 50, 3, true},
    {"button_6", &ASSET_BUTTON[6], 50, 50, 3, true},  {"cells", &ASSET_CELLS, 16, 11, 15, true},
    {"pupils", &ASSET_PUPILS, 9, 4, 9, true},         {"creatures", &ASSET_CREATURES, 24, 24, 7, true},
    {"digits", &ASSET_DIGITS, 10, 16, 10, true},      {"moves_left", &ASSET_MOVES_LEFT, 118, 32, 1, true},
    {"play_again", &ASSET_PLAY_AGAIN, 116, 27, 1, true}, {"continue", &ASSET_CONTINUE, 112, 27, 1, true},
    {"won", &ASSET_WON, 240, 160, 1, false},          {"game_over", &ASSET_GAME_OVER, 240, 160, 1, false},
    {"speaker", &ASSET_SPEAKER, 18, 18, 2, true},
    {"button_marked_0", &ASSET_BUTTON_MARKED[0], 50, 50, 3, true}, {"button_marked_1", &ASSET_BUTTON_MARKED[1], 50, 50, 3, true},
    {"button_marked_2", &ASSET_BUTTON_MARKED[2], 50, 50, 3, true}, {"button_marked_3", &ASSET_BUTTON_MARKED[3], 50, 50, 3, true},
    {"button_marked_4", &ASSET_BUTTON_MARKED[4], 50, 50, 3, true}, {"button_marked_5", &ASSET_BUTTON_MARKED[5], 50, 50, 3, true},
    {"button_marked_6", &ASSET_BUTTON_MARKED[6], 50, 50, 3, true}, {"cells_marked", &ASSET_CELLS_MARKED, 16, 11, 15, true},
    {"marks_switch", &ASSET_MARKS_SWITCH, 16, 16, 2, true},
};

class EmbeddedGif : public ::testing::TestWithParam<GifCase> {};

// Size, one image holding every frame, a full colour table, and the key
// colour exactly where the picture is transparent: index 0 of sprite pictures,
// nowhere in the layer pictures (they would lose their opaque flag).
TEST_P(EmbeddedGif, LayoutAndKeyColour) {
    const GifCase& c = GetParam();
    ASSERT_NE(c.asset->data, nullptr);
    ASSERT_GT(c.asset->size, 13u);
    EXPECT_EQ(c.asset->data[c.asset->size - 1], ';') << "a GIF ends on its trailer byte";
    Gif g = decode_gif(*c.asset);
    ASSERT_EQ(g.images, 1);
    ASSERT_EQ(g.width, c.width);
    ASSERT_EQ(g.height, c.frame_height * c.frames);
    ASSERT_EQ(g.colours, 256);
    ASSERT_EQ(g.pixels.size(), size_t(g.width * g.height));

    std::vector<int> key_entries;
    for (int i = 0; i < 256; i++)
        if (g.colour565(i) == COLOUR_KEY) key_entries.push_back(i);
    if (c.transparent) {
        ASSERT_EQ(key_entries, std::vector<int>{0}) << "the key is palette entry 0 and no other";
        const GifColorType& k = g.table[0];
        EXPECT_EQ(k.Red, 255);
        EXPECT_EQ(k.Green, 0);
        EXPECT_EQ(k.Blue, 255);
    } else {
        EXPECT_TRUE(key_entries.empty()) << "an opaque picture holds no colour that reduces to the key";
    }

    // Every frame shows something, and sprite frames keep a transparent border
    // somewhere (they are shapes, not rectangles). The cell strip's frame 0 is blank.
    for (int f = 0; f < c.frames; f++) {
        int visible = 0, border_key = 0;
        for (int y = f * c.frame_height; y < (f + 1) * c.frame_height; y++)
            for (int x = 0; x < g.width; x++) {
                bool key = g.key(x, y);
                visible += !key;
                bool border = x == 0 || x == g.width - 1 || y == f * c.frame_height || y == (f + 1) * c.frame_height - 1;
                border_key += key && border;
            }
        bool blank_frame = (std::string(c.name) == "cells" || std::string(c.name) == "cells_marked") && f == 0;
        if (blank_frame) {
            EXPECT_EQ(visible, 0) << "frame 0 of the cells is blank";
        } else {
            EXPECT_GT(visible, 0) << c.name << " frame " << f;
            if (c.transparent && std::string(c.name) != "pupils" && std::string(c.name) != "digits") {
                EXPECT_GT(border_key, 0) << c.name << " frame " << f;
            }
        }
    }
}

// Shapes have no pinholes: every transparent pixel of a frame is reachable from
// the frame's border through transparent pixels (the digits' counters are
// meant to show the window through, so they are left out).
TEST_P(EmbeddedGif, ShapesHaveNoHoles) {
    const GifCase& c = GetParam();
    if (!c.transparent || std::string(c.name) == "digits" || std::string(c.name) == "pupils") return;
    Gif g = decode_gif(*c.asset);
    ASSERT_EQ(g.pixels.size(), size_t(c.width * c.frame_height * c.frames));
    for (int f = 0; f < c.frames; f++) {
        int top = f * c.frame_height, w = c.width, h = c.frame_height;
        std::vector<uint8_t> reached(w * h, 0);
        std::vector<int> stack;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && g.key(x, top + y)) {
                    reached[y * w + x] = 1;
                    stack.push_back(y * w + x);
                }
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % w, y = i / w;
            const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : step) {
                int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || reached[ny * w + nx] || !g.key(nx, top + ny)) continue;
                reached[ny * w + nx] = 1;
                stack.push_back(ny * w + nx);
            }
        }
        int holes = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) holes += g.key(x, top + y) && !reached[y * w + x];
        EXPECT_EQ(holes, 0) << c.name << " frame " << f;
    }
}

// The engine's own loaders take the embedded bytes as the game does: sprite
// pictures become transparent indexed Images whose index 0 is exactly where
// the file holds the key; the end-screen pictures load as opaque layers.
TEST_P(EmbeddedGif, LoadsThroughTheEngine) {
    const GifCase& c = GetParam();
    Gif g = decode_gif(*c.asset);
    ASSERT_EQ(g.pixels.size(), size_t(c.width * c.frame_height * c.frames));
    if (c.transparent) {
        Image* im = image_from_gif(c.asset->data, c.asset->size);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->format, IMAGE_INDEXED);
        EXPECT_EQ(im->opaque, 0);
        EXPECT_EQ(im->width, uint32_t(c.width));
        EXPECT_EQ(im->height, uint32_t(c.frame_height * c.frames));
        ASSERT_NE(im->palette, nullptr);
        EXPECT_EQ(im->palette[0], COLOUR_KEY);
        const auto* px = static_cast<const uint8_t*>(im->pixels);
        int mismatched = 0;
        for (size_t i = 0; i < g.pixels.size(); i++) {
            bool key = g.colour565(g.pixels[i]) == COLOUR_KEY;
            mismatched += key != (px[i] == 0);
        }
        EXPECT_EQ(mismatched, 0);
        image_free(im);
    } else {
        layer_free_all();
        layer_load_gif_indexed(2, c.asset->data, c.asset->size);
        EXPECT_EQ(layers[2].active, 1);
        EXPECT_EQ(layers[2].width, c.width);
        EXPECT_EQ(layers[2].height, c.frame_height);
        EXPECT_EQ(layers[2].opaque, 1) << "the result picture covers the board completely";
        layer_free_all();
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, EmbeddedGif, ::testing::ValuesIn(GIF_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The seven colours in button order: the centre of each button creature and
// of each cell has the named hue, and the seven differ in lightness too.
TEST(EmbeddedArt, ColoursInButtonOrderDifferInLightness) {
    Gif cells = decode_gif(ASSET_CELLS);
    ASSERT_EQ(cells.height, 165);
    struct Expect {
        const char* name;
        bool (*test)(const GifColorType&);
    };
    const Expect hues[7] = {
        {"yellow", [](const GifColorType& c) { return c.Red > 200 && c.Green > 170 && c.Blue < 120; }},
        {"orange", [](const GifColorType& c) { return c.Red > 200 && c.Green > 90 && c.Green < 170 && c.Blue < 90; }},
        {"red", [](const GifColorType& c) { return c.Red > 150 && c.Green < 90 && c.Blue < 100; }},
        {"pink", [](const GifColorType& c) { return c.Red > 200 && c.Green > 110 && c.Blue > 160; }},
        {"purple", [](const GifColorType& c) { return c.Blue > c.Green + 50 && c.Red > c.Green + 20 && c.Red < 170; }},
        {"blue", [](const GifColorType& c) { return c.Blue > 180 && c.Red < 100; }},
        {"green", [](const GifColorType& c) { return c.Green > c.Red + 60 && c.Green > c.Blue + 60; }},
    };
    std::vector<int> light;
    for (int k = 0; k < 7; k++) {
        for (int awake = 0; awake < 2; awake++) {
            int frame = 1 + k + 7 * awake;
            GifColorType c = body_colour(cells, frame * 11, 16, 11);
            EXPECT_TRUE(hues[k].test(c)) << "cell frame " << frame << " should be " << hues[k].name << ": " << int(c.Red)
                                         << "," << int(c.Green) << "," << int(c.Blue);
        }
        Gif button = decode_gif(ASSET_BUTTON[k]);
        ASSERT_EQ(button.height, 150);
        // Between the eyes the body colour shows.
        GifColorType c = button.at(25, 19);
        EXPECT_TRUE(hues[k].test(c)) << "button " << k << " should be " << hues[k].name << ": " << int(c.Red) << ","
                                     << int(c.Green) << "," << int(c.Blue);
        light.push_back(luminance(body_colour(cells, (1 + k) * 11, 16, 11)));
    }
    for (int a = 0; a < 7; a++)
        for (int b = a + 1; b < 7; b++)
            EXPECT_GE(std::abs(light[a] - light[b]), 10) << "colours " << a << " and " << b << " are too close in lightness: " << light[a] << ", " << light[b];
}

// Pupil frame (0, 0) lies on cell pixel (3, 4): the pupil sprite is centred one
// pixel left of and one below the cell's centre. Each frame holds two dark 2 x 2
// pupils; on every awake cell they land on the eye whites, and the path moves
// by at most one pixel per step, also when a five-frame loop jumps back.
TEST(EmbeddedArt, PupilsSitInTheAwakeCellsEyes) {
    Gif pupils = decode_gif(ASSET_PUPILS);
    Gif cells = decode_gif(ASSET_CELLS);
    ASSERT_EQ(pupils.height, 36);
    ASSERT_EQ(cells.height, 165);
    struct Pos {
        int x, y;
    };
    std::vector<std::vector<Pos>> frames(9);
    for (int f = 0; f < 9; f++) {
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 9; x++) {
                if (pupils.key(x, f * 4 + y)) continue;
                EXPECT_LT(luminance(pupils.at(x, f * 4 + y)), 60) << "pupils are dark";
                frames[f].push_back({x, y});
            }
        ASSERT_EQ(frames[f].size(), 8u) << "two 2 x 2 pupils in frame " << f;
        for (int awake = 8; awake <= 14; awake++)
            for (Pos p : frames[f]) {
                int cx = p.x + 3, cy = p.y + 4;
                ASSERT_FALSE(cells.key(cx, awake * 11 + cy)) << "pupil off the cell in frame " << f;
            }
    }
    // The eye whites: each awake frame has light pixels under the centre pupil position.
    for (int awake = 8; awake <= 14; awake++)
        for (int ex : {4, 9})
            EXPECT_GT(luminance(cells.at(ex + 1, awake * 11 + 6)), 200) << "eye white in cell frame " << awake;
    auto moved = [&](int a, int b) {
        int d = 0;
        for (size_t i = 0; i < 8; i++) {
            d = std::max(d, std::abs(frames[a][i].x - frames[b][i].x));
            d = std::max(d, std::abs(frames[a][i].y - frames[b][i].y));
        }
        return d;
    };
    for (int f = 0; f + 1 < 9; f++) EXPECT_EQ(moved(f, f + 1), 1) << "step " << f;
    for (int p = 0; p < 5; p++) EXPECT_LE(moved(p + 4, p), 1) << "loop from frame " << p;
}

// Digits are dark, with the ink inside the frame, for the panel's light window.
TEST(EmbeddedArt, DigitsAreDark) {
    Gif digits = decode_gif(ASSET_DIGITS);
    ASSERT_EQ(digits.height, 160);
    for (int d = 0; d < 10; d++) {
        int dark = 0;
        for (int y = d * 16; y < d * 16 + 16; y++)
            for (int x = 0; x < 10; x++)
                if (!digits.key(x, y) && luminance(digits.at(x, y)) < 80) dark++;
        EXPECT_GT(dark, 12) << "digit " << d;
    }
}

struct JpegCase {
    const char* name;
    const EmbeddedAsset* asset;
};
void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class EmbeddedJpeg : public ::testing::TestWithParam<JpegCase> {};

// The frame header sits directly after a 16-byte APP0, so the size lies at
// bytes 25-28; baseline, three components, Y sampled 2 x 1; libjpeg decodes it.
TEST_P(EmbeddedJpeg, HeaderAndDecode) {
    const EmbeddedAsset& a = *GetParam().asset;
    ASSERT_GT(a.size, 40u);
    const uint8_t* d = a.data;
    EXPECT_EQ(d[0], 0xFF);
    EXPECT_EQ(d[1], 0xD8);
    EXPECT_EQ(d[2], 0xFF);
    EXPECT_EQ(d[3], 0xE0);
    EXPECT_EQ(d[4] << 8 | d[5], 16) << "APP0 length";
    EXPECT_EQ(std::memcmp(d + 6, "JFIF\0", 5), 0);
    EXPECT_EQ(d[20], 0xFF);
    EXPECT_EQ(d[21], 0xC0) << "SOF0 at byte 20";
    EXPECT_EQ(d[24], 8) << "8-bit samples";
    EXPECT_EQ(d[25] << 8 | d[26], 160) << "height at bytes 25-26";
    EXPECT_EQ(d[27] << 8 | d[28], 240) << "width at bytes 27-28";
    ASSERT_EQ(d[29], 3) << "three components";
    const uint8_t expected[3][2] = {{1, 0x21}, {2, 0x11}, {3, 0x11}};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(d[30 + 3 * k], expected[k][0]);
        EXPECT_EQ(d[31 + 3 * k], expected[k][1]) << "sampling of component " << k + 1;
    }
    EXPECT_EQ(d[a.size - 2], 0xFF);
    EXPECT_EQ(d[a.size - 1], 0xD9) << "ends on EOI";
    // Only the markers a baseline single-scan file uses.
    int scans = 0;
    for (uint32_t i = 2; i + 4 <= a.size;) {
        ASSERT_EQ(d[i], 0xFF);
        uint8_t m = d[i + 1];
        EXPECT_TRUE(m == 0xE0 || m == 0xDB || m == 0xC4 || m == 0xC0 || m == 0xDA) << "marker " << int(m);
        if (m == 0xDA) {
            scans++;
            break;
        }
        i += 2 + (d[i + 2] << 8 | d[i + 3]);
    }
    EXPECT_EQ(scans, 1);

    std::vector<uint8_t> pixels;
    const jpeg_fixtures::LibjpegHeader h = jpeg_fixtures::libjpeg_decode(a.data, a.size, {}, pixels);
    EXPECT_FALSE(h.progressive);
    EXPECT_FALSE(h.arithmetic);
    EXPECT_EQ(h.components, 3);
    EXPECT_EQ(h.colour_space, JCS_YCbCr);
    EXPECT_EQ(h.luma_h, 2);
    EXPECT_EQ(h.luma_v, 1);
    EXPECT_EQ(h.width, 240u);
    EXPECT_EQ(h.height, 160u);
    EXPECT_EQ(h.warnings, 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, EmbeddedJpeg,
                         ::testing::Values(JpegCase{"top_background", &ASSET_TOP_BACKGROUND},
                                           JpegCase{"bottom_background", &ASSET_BOTTOM_BACKGROUND}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every embedded array carries zero bytes past the file's size, for decoders
// that read a little ahead (the JPEG bit reservoir fills in whole bytes).
TEST(EmbeddedArt, ArraysArePaddedWithZeros) {
    std::vector<const EmbeddedAsset*> all;
    for (const GifCase& c : GIF_CASES) all.push_back(c.asset);
    all.push_back(&ASSET_TOP_BACKGROUND);
    all.push_back(&ASSET_BOTTOM_BACKGROUND);
    for (const EmbeddedAsset* a : all)
        for (uint32_t i = 0; i < 8; i++) EXPECT_EQ(a->data[a->size + i], 0);
}

// The built-in close button: four frames in their colours with a white X, transparent corners.
TEST(CloseButton, FramesAndColours) {
    const Image& im = CloseButtonImage;
    ASSERT_EQ(im.format, IMAGE_RGB565);
    EXPECT_EQ(im.opaque, 0);
    ASSERT_EQ(im.width, 16u);
    ASSERT_EQ(im.height, 64u);
    EXPECT_EQ(im.palette, nullptr);
    ASSERT_NE(im.row_offsets, nullptr);
    ASSERT_NE(im.spans, nullptr);
    const auto* px = static_cast<const uint16_t*>(im.pixels);
    auto r = [](uint16_t c) { return (c >> 11) << 3; };
    auto g = [](uint16_t c) { return ((c >> 5) & 63) << 2; };
    auto b = [](uint16_t c) { return (c & 31) << 3; };
    struct FrameHue {
        const char* name;
        bool (*test)(int, int, int);
    };
    const FrameHue hues[4] = {
        {"red", [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; }},
        {"green", [](int r, int g, int b) { return g > r + 60 && g > b + 60; }},
        {"purple", [](int r, int g, int b) { return b > g + 60 && r > g + 30; }},
        {"yellow", [](int r, int g, int b) { return r > 200 && g > 160 && b < 100; }},
    };
    for (int f = 0; f < 4; f++) {
        const uint16_t* frame = px + f * 256;
        EXPECT_EQ(frame[0], COLOUR_KEY) << "rounded corner of frame " << f;
        EXPECT_EQ(frame[15 * 16 + 15], COLOUR_KEY);
        uint16_t body = frame[8 * 16 + 3];
        EXPECT_TRUE(hues[f].test(r(body), g(body), b(body))) << "frame " << f << " should be " << hues[f].name;
        EXPECT_EQ(frame[7 * 16 + 7], 0xFFFF) << "white X crosses the centre of frame " << f;
    }
}

// The span lists built at compile time are exactly what the engine's builder
// makes from the same pixels.
TEST(CloseButton, SpansMatchTheKeyedBuilder) {
    const Image& im = CloseButtonImage;
    uint32_t n = im.width * im.height;
    auto* copy = static_cast<uint16_t*>(std::malloc(n * sizeof(uint16_t)));
    std::memcpy(copy, im.pixels, n * sizeof(uint16_t));
    Image* built = image_make_keyed(copy, im.width, im.height, 0);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->row_offsets, nullptr);
    for (uint32_t y = 0; y < im.height; y++) EXPECT_EQ(im.row_offsets[y], built->row_offsets[y]) << "row " << y;
    // Both blocks end after the last row's list and four 0xFF bytes.
    uint32_t last = im.row_offsets[im.height - 1], end = last;
    for (uint32_t covered = 0; covered < im.width;) covered += im.spans[end++];
    for (uint32_t i = 0; i < end + 4; i++) EXPECT_EQ(im.spans[i], built->spans[i]) << "span byte " << i;
    for (uint32_t i = end; i < end + 4; i++) EXPECT_EQ(im.spans[i], 0xFF);
    image_free(built);
}

}  // namespace
