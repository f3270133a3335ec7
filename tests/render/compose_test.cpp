// compose_test.cpp: the layer table and the compositor: draw order by depth,
// the background clear, effective clips, the fade, and layer ownership.
//
// Draw order is observed through layer_render_hook, which runs after every
// drawn layer and here paints a marker pixel; the tests that need real pixels
// from the blitters or sprites check first that those are available.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// The last two values depend on the kind: a tilemap reads them as tile width and height, a bitmap
// reads the first of them as its opaque flag. A vector layer has no pixels of its own, so in these
// tests it shows up only through the hook.
const LayerDesc VECTOR_DESC = {LAYER_VECTOR, 0, 0, 0, 0, 0};

// Shared by the whole program because the hook is a plain function; SetUp empties it, and tests
// that compose several times clear it before each frame.
std::vector<int> drawn;  // layer indices in the order the hook saw them
int hook_marker_x = -1;  // when >= 0, the hook paints this pixel of row 0 with the layer's index + 1
void record_layer(int layer) {
    drawn.push_back(layer);
    // The index is stored plus one so that layer 0 can be told from a cleared pixel. Each drawn
    // layer overwrites the same pixel, so the value left after a frame names the last layer drawn.
    if (hook_marker_x >= 0) ScreenBuffer[hook_marker_x] = static_cast<uint16_t>(layer + 1);
}
// Paints pixel (layer, 0) white: which layers did the fade cover?
void paint_own_pixel(int layer) { ScreenBuffer[layer] = 0xFFFF; }

// Fixture that starts each test with the recording hook installed and a black screen. The base
// set-up runs first, so the values set here are the ones the test body sees.
class ComposeTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        drawn.clear();
        hook_marker_x = -1;
        layer_render_hook = record_layer;
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), 0);
    }

    // The depth has to be set after creation, because creating a layer resets its record and gives
    // it a depth equal to its index.
    static void vector_layer(int index, uint16_t depth) {
        layer_create_from_desc(index, &VECTOR_DESC, nullptr, nullptr, nullptr);
        layers[index].depth = depth;
    }
    static uint16_t pixel(int x, int y) { return ScreenBuffer[y * SCREEN_WIDTH + x]; }

    // True when the RGB565 blitter draws (it may not exist yet in this build).
    static bool blitters_draw() {
        // Draws one pixel of a distinctive colour at (0, 0) and looks whether it arrived. Blitters
        // clip against clip_effective, so the probe opens clip 0 to the full screen itself instead
        // of relying on an earlier frame. Only the screen pixel is restored; the clip and the
        // current clip and sprite keep the probe's values.
        const uint16_t probe[1] = {0x4321};
        clip_effective[0] = {0, 0, 239, 319};
        current_clip = 0;
        current_sprite = -1;
        const uint16_t old = ScreenBuffer[0];
        blit_rgb565(probe, 1, 1, 0, 0, 32);
        const bool drew = ScreenBuffer[0] == 0x4321;
        ScreenBuffer[0] = old;
        return drew;
    }
};

TEST_F(ComposeTest, LayersDrawFromBackToFrontLowerIndexOnTopAtOneDepth) {
    struct Case {
        std::vector<std::pair<int, uint16_t>> layers;  // index, depth
        std::vector<int> order;
    };
    // Higher depth is further away and is drawn first; at equal depth the higher index goes first.
    // In the fourth case layer 1 at depth 6 leads, then 9, 5 and 2 share depth 5, so layer 2 ends
    // on top.
    const Case cases[] = {
        {{{3, 10}, {7, 10}}, {7, 3}},
        {{{3, 10}, {7, 9}}, {3, 7}},
        {{{0, 1023}, {15, 0}, {8, 500}}, {0, 8, 15}},
        {{{2, 5}, {5, 5}, {9, 5}, {1, 6}}, {1, 9, 5, 2}},
        {{{4, 4}}, {4}},
    };
    hook_marker_x = 0;
    for (const Case& c : cases) {
        // Without this, layers of the previous case would still be active and appear in the
        // recorded order.
        layer_free_all();
        for (auto [index, depth] : c.layers) vector_layer(index, depth);
        drawn.clear();
        compose_frame(0, 1023);
        EXPECT_EQ(drawn, c.order);
        EXPECT_EQ(pixel(0, 0), c.order.back() + 1) << "the last drawn is on top";
    }
}

TEST_F(ComposeTest, OnlyActiveLayersWithPositiveAlphaAreDrawn) {
    struct Case {
        uint8_t active;
        int16_t alpha;
        bool drawn;
    };
    // Active has to be exactly 1, since 2 is not drawn either, and alpha has to be above zero: 1
    // still draws, 0 and negative values do not.
    const Case cases[] = {{1, 32, true}, {1, 1, true}, {1, 0, false}, {1, -5, false}, {0, 32, false}, {2, 32, false}};
    for (const Case& c : cases) {
        // Creating the slot again restores active and alpha, so a case does not inherit the values
        // of the one before.
        vector_layer(6, 6);
        layers[6].active = c.active;
        layers[6].alpha = c.alpha;
        drawn.clear();
        compose_frame(0, 1023);
        EXPECT_EQ(!drawn.empty(), c.drawn) << int(c.active) << " " << c.alpha;
    }
}

TEST_F(ComposeTest, DepthRangeLimitsWhatIsDrawn) {
    for (auto [index, depth] : std::vector<std::pair<int, uint16_t>>{{0, 4}, {1, 5}, {2, 10}, {3, 11}, {4, 1023}})
        vector_layer(index, depth);
    struct Case {
        uint16_t first, last;
        std::vector<int> order;
    };
    // Both ends of the range are inclusive: 5 to 10 picks the layers at depths 5 and 10. A
    // reversed range such as 10 to 5 draws nothing, and a last depth beyond 1023 acts as if it
    // were 1023.
    const Case cases[] = {
        {0, 1023, {4, 3, 2, 1, 0}}, {5, 10, {2, 1}}, {11, 11, {3}}, {6, 9, {}}, {10, 5, {}}, {5, 4000, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        drawn.clear();
        compose_frame(c.first, c.last);
        EXPECT_EQ(drawn, c.order) << c.first << ".." << c.last;
    }

    // Depths on both sides of every 64-depth boundary.
    layer_free_all();
    const uint16_t depths[] = {0, 63, 64, 127, 128, 511, 512, 1022, 1023};
    for (int i = 0; i < 9; ++i) vector_layer(i, depths[i]);
    // The order lists indices into depths, so 63 to 128 gives 4, 3, 2, 1 for depths 128, 127, 64
    // and 63. The range 65 to 126 has to stay empty although 64 and 127 lie in the same group of
    // 64 depths.
    const Case wide[] = {
        {0, 1023, {8, 7, 6, 5, 4, 3, 2, 1, 0}}, {64, 127, {3, 2}}, {63, 128, {4, 3, 2, 1}},
        {65, 126, {}},                          {1, 62, {}},       {128, 1022, {7, 6, 5, 4}},
    };
    for (const Case& c : wide) {
        drawn.clear();
        compose_frame(c.first, c.last);
        EXPECT_EQ(drawn, c.order) << c.first << ".." << c.last;
    }
}

TEST_F(ComposeTest, HookRunsAfterEveryDrawnLayerOfEveryKind) {
    // Static storage, because a layer made from a descriptor keeps the caller's pointers and may
    // still hold them after the test body returns.
    static uint16_t pixels[16];
    static uint16_t palette[256];
    static uint32_t cells[8 * 4];  // an 8 x 4 map of empty cells
    const LayerDesc bitmap = {LAYER_BITMAP, 2, 4, 4, 1, 0};
    const LayerDesc tiles = {LAYER_TILEMAP, 1, 64, 32, 8, 8};
    const LayerDesc text = {LAYER_TEXT, 0, 0, 0, 0, 0};
    layer_create_from_desc(0, &bitmap, pixels, nullptr, nullptr);
    layer_create_from_desc(1, &tiles, pixels, cells, palette);
    layer_create_from_desc(2, &text, nullptr, nullptr, nullptr);
    layer_create_rgb565(3, 4, 4, 1);
    layer_create_from_desc(4, &VECTOR_DESC, nullptr, nullptr, nullptr);
    compose_frame(0, 1023);
    // No depth was set, so each layer has its index as depth and the highest index is drawn first.
    EXPECT_EQ(drawn, (std::vector<int>{4, 3, 2, 1, 0}));
    layer_free(2);  // a text layer is released through the text subsystem
}

TEST_F(ComposeTest, BackgroundClearStaysInsideTheViewport) {
    struct Case {
        Viewport v;
        uint8_t clear;
    };
    // Viewport corners are inclusive, so {239, 319, 239, 319} is a single pixel. The cases cover
    // the full screen, full-width bands and rectangles that miss one column on the left or right.
    const Case cases[] = {
        {{0, 0, 239, 319}, 1},   {{0, 10, 239, 20}, 1}, {{10, 20, 99, 199}, 1}, {{1, 0, 239, 319}, 1},
        {{239, 319, 239, 319}, 1}, {{0, 0, 238, 319}, 1}, {{0, 0, 239, 319}, 0},
    };
    background_colour = 0xBEEF;
    layer_render_hook = nullptr;
    for (const Case& c : cases) {
        // A colour different from the background, so that a clear that runs past the viewport and
        // one that stops short both show up.
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), 0x1234);
        viewport_set(c.v.x0, c.v.y0, c.v.x1, c.v.y1);
        clear_background = c.clear;
        compose_frame(0, 1023);
        // Counting mismatches gives one result per case instead of a possible 76800 separate
        // failures.
        int wrong = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                const bool inside = c.clear && x >= c.v.x0 && x <= c.v.x1 && y >= c.v.y0 && y <= c.v.y1;
                wrong += pixel(x, y) != (inside ? 0xBEEF : 0x1234);
            }
        EXPECT_EQ(wrong, 0) << c.v.x0 << "," << c.v.y0 << "," << c.v.x1 << "," << c.v.y1 << " clear " << int(c.clear);
    }
}

TEST_F(ComposeTest, EffectiveClipsAreCutToTheViewport) {
    struct Case {
        ClipRect clip;
        Viewport v;
        ClipRect effective;
    };
    // The effective clip takes the larger of the two starts and the smaller of the two ends. In
    // the second case x runs from max(-50, 10) = 10 to min(500, 200) = 200. Disjoint rectangles
    // are not normalised: the last case keeps x0 = 100 and x1 = 50, and a start beyond its end
    // means empty.
    const Case cases[] = {
        {{0, 0, 239, 319}, {0, 0, 239, 319}, {0, 0, 239, 319}},
        {{-50, 5, 500, 300}, {10, 20, 200, 250}, {10, 20, 200, 250}},
        {{30, 40, 50, 60}, {10, 20, 200, 250}, {30, 40, 50, 60}},
        {{0, 0, 0, 0}, {0, 0, 239, 319}, {0, 0, 0, 0}},  // never set: only pixel (0, 0)
        {{100, 100, 120, 120}, {0, 0, 50, 50}, {100, 100, 50, 50}},  // empty
    };
    for (const Case& c : cases) {
        clip_set(7, c.clip.x0, c.clip.y0, c.clip.x1, c.clip.y1);
        viewport_set(c.v.x0, c.v.y0, c.v.x1, c.v.y1);
        // Composing is what brings clip_effective up to date with the clip and viewport set above.
        compose_frame(0, 1023);
        const ClipRect& e = clip_effective[7];
        EXPECT_EQ(e.x0, c.effective.x0);
        EXPECT_EQ(e.y0, c.effective.y0);
        EXPECT_EQ(e.x1, c.effective.x1);
        EXPECT_EQ(e.y1, c.effective.y1);
    }
    // A clip that was never set is (0, 0, 0, 0) from the start.
    EXPECT_EQ(clip_rects[9].x1, 0);
    // The last viewport starts at (0, 0), so cutting the unset clip to it still leaves zeros.
    EXPECT_EQ(clip_effective[9].x0, 0);
    EXPECT_EQ(clip_effective[9].x1, 0);
}

TEST_F(ComposeTest, LayerThroughAnUnsetClipShowsOnlyPixelZeroZero) {
    if (!blitters_draw()) GTEST_SKIP() << "the RGB565 blitters are not in this build";
    static uint16_t pixels[64 * 64];
    std::fill(std::begin(pixels), std::end(pixels), 0x07E0);
    const LayerDesc bitmap = {LAYER_BITMAP, IMAGE_RGB565, 64, 64, 1, 0};
    layer_create_from_desc(0, &bitmap, pixels, nullptr, nullptr);
    // Clip 5 was not set, so its corners are all zero. As corners are inclusive, that admits one
    // pixel of the 4096 in the bitmap, not none.
    layers[0].clip = 5;
    compose_frame(0, 1023);
    int lit = 0;
    for (uint16_t p : ScreenBuffer) lit += p == 0x07E0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(pixel(0, 0), 0x07E0);
}

TEST_F(ComposeTest, BitmapLayersDrawByFormat) {
    if (!blitters_draw()) GTEST_SKIP() << "the RGB565 blitters are not in this build";
    // The colour key is transparent only in a layer that is not opaque; an opaque layer writes it
    // like any other colour.
    static uint16_t rgb[4] = {0x1111, COLOUR_KEY, 0x3333, 0x4444};
    // For indexed pixels the transparent value is index 0, whatever colour the palette holds
    // there. The indices 1, 0, 2, 3 give 0xAAAA, 0x0000, 0xBBBB, 0xCCCC when opaque, and the
    // background shows in second place otherwise.
    static uint8_t indexed[4] = {1, 0, 2, 3};
    static uint16_t palette[256] = {0x0000, 0xAAAA, 0xBBBB, 0xCCCC};
    struct Case {
        uint8_t format, opaque;
        void* pixels;
        std::array<uint16_t, 4> expected;  // 2 x 2 at (10, 20), background 0x0101
    };
    const Case cases[] = {
        {IMAGE_RGB565, 1, rgb, {0x1111, COLOUR_KEY, 0x3333, 0x4444}},
        {IMAGE_RGB565, 0, rgb, {0x1111, 0x0101, 0x3333, 0x4444}},
        {IMAGE_INDEXED, 1, indexed, {0xAAAA, 0x0000, 0xBBBB, 0xCCCC}},
        {IMAGE_INDEXED, 0, indexed, {0xAAAA, 0x0101, 0xBBBB, 0xCCCC}},
    };
    background_colour = 0x0101;
    for (const Case& c : cases) {
        const LayerDesc d = {LAYER_BITMAP, c.format, 2, 2, c.opaque, 0};
        layer_create_from_desc(0, &d, c.pixels, nullptr, palette);
        // Creation puts the layer back at the origin, so the position has to follow it in each
        // round.
        layer_set_position(0, 10, 20);
        compose_frame(0, 1023);
        const std::array<uint16_t, 4> got = {pixel(10, 20), pixel(11, 20), pixel(10, 21), pixel(11, 21)};
        EXPECT_EQ(got, c.expected) << int(c.format) << " opaque " << int(c.opaque);
        // First pixel to the right of the bitmap, which is 2 wide and starts at x = 10.
        EXPECT_EQ(pixel(12, 20), 0x0101);
    }
}

TEST_F(ComposeTest, AlphaLayerFindsItsPlaneBehindThePixels) {
    // One allocation holds both planes: 3 x 2 colours of 2 bytes make 12 bytes, followed by 6
    // alpha bytes. The test does not free it, because adopting hands the block to the layer.
    auto* block = static_cast<uint16_t*>(std::calloc(1, 3 * 2 * sizeof(uint16_t) + 3 * 2));
    layer_adopt_rgb565(2, block, 3, 2, 0, 1);
    layers[2].clip = 4;
    // A stale value, so that the check for -1 below proves that drawing a layer resets it.
    current_sprite = 12;
    compose_frame(0, 1023);
    // The alpha plane starts right after the 12 bytes of colour.
    EXPECT_EQ(blit_alpha_plane, reinterpret_cast<const uint8_t*>(block) + 12);
    EXPECT_EQ(current_clip, 4);
    EXPECT_EQ(current_sprite, -1);
}

TEST_F(ComposeTest, FadeBlendsTowardsItsColour) {
    struct Case {
        uint8_t level;
        uint16_t scene, colour, expected;
    };
    // The level is the share of the scene that remains, out of 32. At 16, white over black halves
    // each channel and drops the remainder: 31 becomes 15 and 63 becomes 31, which packs to
    // 0x7BEF. At 31 the fade colour has a weight of 1.
    const Case cases[] = {
        {32, 0xFFFF, 0x0000, 0xFFFF},                             // no fade
        {0, 0x1234, 0xF800, 0xF800},                              // solid fade colour
        {16, 0xFFFF, 0x0000, 0x7BEF},                             // mean, rounded down
        {16, 0x0000, 0xFFFF, 0x7BEF},
        {16, 0xF800, 0x001F, (15 << 11) | 15},
        {31, 0xFFFF, 0x0000, blend565(0xFFFF, 0x0000, 1)},        // a slight tint
    };
    layer_render_hook = nullptr;
    for (const Case& c : cases) {
        background_colour = c.scene;
        fade_colour = c.colour;
        fade_level = c.level;
        // The corners are inclusive: (40, 50) is faded, while (41, 50) and (20, 29) keep the scene
        // colour.
        fade_set_rect(20, 30, 40, 50);
        compose_frame(0, 1023);
        EXPECT_EQ(pixel(20, 30), c.expected) << int(c.level);
        EXPECT_EQ(pixel(40, 50), c.expected) << int(c.level);
        EXPECT_EQ(pixel(41, 50), c.scene) << "outside the fade rectangle";
        EXPECT_EQ(pixel(20, 29), c.scene) << "outside the fade rectangle";
    }
}

TEST_F(ComposeTest, FadeCoversItsDepthAndBehindButNotInFront) {
    for (int i = 3; i <= 7; ++i) vector_layer(i, static_cast<uint16_t>(i));  // layer i paints pixel (i, 0)
    layer_render_hook = paint_own_pixel;
    background_colour = 0x0841;
    fade_colour = 0x001F;
    fade_level = 0;
    // Layers 7, 6 and 5 are drawn and paint their pixels, then the solid fade covers them, and
    // layers 4 and 3 paint afterwards. The fade therefore comes after the layers of its own depth.
    fade_depth = 5;
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(3, 0), 0xFFFF);
    EXPECT_EQ(pixel(4, 0), 0xFFFF);
    EXPECT_EQ(pixel(5, 0), 0x001F);
    EXPECT_EQ(pixel(6, 0), 0x001F);
    EXPECT_EQ(pixel(7, 0), 0x001F);
    EXPECT_EQ(pixel(100, 100), 0x001F);  // the background is behind everything
    // Outside the drawn range the fade is not applied.
    compose_frame(0, 4);
    // The range 0 to 4 leaves out fade depth 5, so the freshly cleared background stays as it is.
    EXPECT_EQ(pixel(100, 100), 0x0841);
}

TEST_F(ComposeTest, WithoutBackgroundClearUndrawnPixelsStay) {
    layer_render_hook = nullptr;
    background_colour = 0xFFFF;
    // The first frame still clears and fills the screen with white. The second does not, so pixel
    // 6 stays white although the background colour is black by then.
    compose_frame(0, 1023);
    clear_background = 0;
    ScreenBuffer[5] = 0x1234;
    background_colour = 0x0000;
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(5, 0), 0x1234);
    EXPECT_EQ(pixel(6, 0), 0xFFFF);
}

TEST_F(ComposeTest, CreationFillsTheRecord) {
    static uint16_t pixels[16];
    static uint16_t palette[256];
    static uint8_t cells[64];
    // For a bitmap the fifth value is the opaque flag, so tile_width is expected to stay 0
    // although that field holds 1.
    const LayerDesc bitmap = {LAYER_BITMAP, IMAGE_RGB565, 4, 4, 1, 99};
    layer_create_from_desc(5, &bitmap, pixels, nullptr, palette);
    const Layer& b = layers[5];
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.kind, LAYER_BITMAP);
    EXPECT_EQ(b.depth, 5);
    EXPECT_EQ(b.alpha, 32);
    EXPECT_EQ(b.opaque, 1);
    EXPECT_EQ(b.clip, 0);
    EXPECT_EQ(b.pixels, pixels);
    EXPECT_EQ(b.palette, palette);
    EXPECT_EQ(b.width, 4);
    EXPECT_EQ(b.tile_width, 0);

    struct TileCase {
        uint32_t width, height, tile_width, tile_height;
        int32_t columns, rows;
    };
    // The map size is the pixel size divided by the tile size, with partial tiles dropped: 70 / 8
    // gives 8 columns and 33 / 16 gives 2 rows. A tile size of zero gives an empty map and must
    // not be divided by.
    const TileCase tiles[] = {{64, 32, 8, 8, 8, 4}, {70, 33, 8, 16, 8, 2}, {64, 32, 0, 0, 0, 0}};
    for (const TileCase& t : tiles) {
        const LayerDesc d = {LAYER_TILEMAP, IMAGE_INDEXED, t.width, t.height, t.tile_width, t.tile_height};
        layer_create_from_desc(6, &d, pixels, cells, palette);
        const Layer& m = layers[6];
        EXPECT_EQ(m.map_columns, t.columns);
        EXPECT_EQ(m.map_rows, t.rows);
        EXPECT_EQ(m.opaque, 0);
        EXPECT_EQ(m.cells, cells);
        EXPECT_EQ(m.tile_palettes[0], palette);
        EXPECT_EQ(m.tile_width, static_cast<int32_t>(t.tile_width));
    }

    // Set before creation, because a new RGB565 block is filled with the background colour of that
    // moment.
    background_colour = 0x5A5A;
    layer_create_rgb565(7, 3, 2, 0);
    const Layer& r = layers[7];
    EXPECT_EQ(r.kind, LAYER_OWNED_BITMAP);
    EXPECT_EQ(r.format, IMAGE_RGB565);
    EXPECT_EQ(r.depth, 7);
    EXPECT_EQ(r.palette, nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint16_t*>(r.pixels)[i], 0x5A5A);

    // An indexed layer gets a palette of its own and starts with index 0 in all pixels, unlike the
    // RGB565 layer above.
    layer_create_indexed(8, 5, 3, 0);
    const Layer& x = layers[8];
    EXPECT_EQ(x.format, IMAGE_INDEXED);
    ASSERT_NE(x.palette, nullptr);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(static_cast<uint8_t*>(x.pixels)[i], 0);

    // Re-creating a slot starts from a clean record.
    layers[8].x = 50;
    layers[8].clip = 3;
    layers[8].alpha = 7;
    // Changing from indexed to RGB565 also shows that the old palette pointer does not survive in
    // the record.
    layer_create_rgb565(8, 2, 2, 1);
    EXPECT_EQ(layers[8].x, 0);
    EXPECT_EQ(layers[8].clip, 0);
    EXPECT_EQ(layers[8].alpha, 32);
    EXPECT_EQ(layers[8].palette, nullptr);
}

TEST_F(ComposeTest, LayerWithoutABlockIsLeftFree) {
    struct Case {
        int16_t w, h;
    };
    // A zero or negative size on either side leaves the slot inactive instead of keeping a layer
    // without pixels; adopting a null block below ends the same way.
    const Case cases[] = {{0, 10}, {10, 0}, {-4, 4}, {4, -4}};
    for (const Case& c : cases) {
        layer_create_rgb565(1, c.w, c.h, 0);
        EXPECT_EQ(layers[1].active, 0) << c.w << "x" << c.h;
        layer_create_indexed(2, c.w, c.h, 0);
        EXPECT_EQ(layers[2].active, 0) << c.w << "x" << c.h;
    }
    layer_adopt_rgb565(3, nullptr, 10, 10, 1, 0);
    EXPECT_EQ(layers[3].active, 0);
}

TEST_F(ComposeTest, RecreatingOwnedLayersReleasesTheirBlocks) {
    // The heap must not grow by a block per re-creation (and the leak checker
    // of the sanitizer build sees any block that is not released).
    layer_create_indexed(4, 200, 100, 0);
    layer_create_rgb565(5, 200, 100, 0);
    // Measured once both layers exist, so that one block of each kind is already counted. The
    // pixels take 20000 bytes for the indexed layer and 40000 for the RGB565 one, so even a single
    // pixel block left behind exceeds the margin.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 50; ++i) {
        layer_create_indexed(4, 200, 100, i & 1);
        layer_create_rgb565(5, 200, 100, i & 1);
    }
    EXPECT_LT(mallinfo2().uordblks, before + 20000);
    layer_free_all();
    EXPECT_EQ(layers[4].active, 0);
    EXPECT_EQ(layers[4].pixels, nullptr);
    EXPECT_EQ(layers[4].palette, nullptr);
}

TEST_F(ComposeTest, PixelOperationsOnlyTouchRgb565Blocks) {
    layer_create_rgb565(0, 4, 3, 1);
    std::array<uint16_t, 12> src;
    for (int i = 0; i < 12; ++i) src[i] = static_cast<uint16_t>(i * 1000);
    layer_copy_pixels(0, src.data());
    auto* p = static_cast<uint16_t*>(layers[0].pixels);
    EXPECT_TRUE(std::equal(src.begin(), src.end(), p));
    // Index 5 is pixel (1, 1) in a block 4 wide. Blending white over black at 16 of 32 gives
    // 0x7BEF, and 32 replaces the pixel outright.
    p[5] = 0x0000;
    layer_blend_pixel(0, 1, 1, 0xFFFF, 16);
    EXPECT_EQ(p[5], 0x7BEF);
    layer_blend_pixel(0, 1, 1, 0xF800, 32);
    EXPECT_EQ(p[5], 0xF800);
    layer_blend_pixel(0, 4, 0, 0xFFFF, 32);  // outside: nothing, nowhere
    layer_blend_pixel(0, -1, 0, 0xFFFF, 32);
    // Without a bounds check, x = 4 on row 0 would land on index 4, the first pixel of row 1.
    EXPECT_EQ(p[4], src[4]);

    layer_create_indexed(1, 4, 3, 0);
    // The block has 12 bytes while the source has 24, so a copy that ignored the format would run
    // past its end.
    layer_copy_pixels(1, src.data());  // an 8-bit layer is refused
    layer_blend_pixel(1, 0, 0, 0xFFFF, 32);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<uint8_t*>(layers[1].pixels)[i], 0);
}

TEST_F(ComposeTest, SpritesDrawAboveLayersOfTheirDepth) {
    if (!blitters_draw()) GTEST_SKIP() << "the RGB565 blitters are not in this build";
    static uint16_t colours[4][16];
    static Image images[4];
    for (int i = 0; i < 4; ++i) {
        // The colours identify who is on top: 0x1000 is layer 3, 0x2000 layer 7, 0x3000 sprite 100
        // and 0x4000 sprite 101.
        std::fill(std::begin(colours[i]), std::end(colours[i]), static_cast<uint16_t>(0x1000 * (i + 1)));
        images[i] = Image{colours[i], nullptr, nullptr, nullptr, nullptr, IMAGE_RGB565, 1, 4, 4};
    }
    if (sprite_create(100, &images[2], 4, 4, 12, 12) == nullptr) GTEST_SKIP() << "sprites are not in this build";
    sprite_create(101, &images[3], 4, 4, 12, 12);
    sprites[100]->depth = 10;
    sprites[101]->depth = 10;
    // Rendering the sprite directly separates a build without sprite drawing from a wrong order in
    // the compositor.
    sprite_render(100);
    if (pixel(12, 12) != 0x3000) GTEST_SKIP() << "sprites do not draw in this build";

    // Layers 3 and 7 and sprites 100 and 101 all cover (12, 12) at depth 10.
    layer_render_hook = nullptr;
    const LayerDesc d = {LAYER_BITMAP, IMAGE_RGB565, 4, 4, 1, 0};
    layer_create_from_desc(3, &d, colours[0], nullptr, nullptr);
    layer_create_from_desc(7, &d, colours[1], nullptr, nullptr);
    for (int i : {3, 7}) {
        layers[i].depth = 10;
        layer_set_position(i, 10, 10);
    }
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(12, 12), 0x3000) << "the lower sprite index is on top, above both layers";
    // The things on top are taken away one by one to expose what lies below: alpha 0 hides sprite
    // 100, then scale 0 hides sprite 101, and the two layers remain.
    sprites[100]->alpha = 0;
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(12, 12), 0x4000);
    sprites[101]->scale = 0;
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(12, 12), 0x1000) << "the lower layer index is on top";
    sprites[101]->scale = SCALE_ONE;
    // With sprite 101 visible again, layer 7 at depth 9 is drawn after everything at depth 10, so
    // depth decides before the rule that puts sprites above layers.
    layers[7].depth = 9;
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(12, 12), 0x2000) << "a layer one depth nearer is above the sprite";
}

}  // namespace
