// text_render_test.cpp: text layers drawn by the compositor through each
// item's own clip rectangle, for built-in and sheet fonts.
#include <gtest/gtest.h>

#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

constexpr int W = SCREEN_WIDTH;

// Each test composes a real frame and compares it with a per-pixel model that starts from the
// stored layout, so wrapping and alignment are not under test here.
class TextRenderTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        text_layer_create(1);
        layers[1].clip = 5;  // never set: the layer's own clip admits only (0, 0)
    }

    // What an item should look like: every inked pixel of its glyphs, blended
    // over black at `alpha`, kept inside the rectangle.
    static void expect_item(const std::vector<uint16_t>& screen, const TextItem& it, const ClipRect& r,
                            std::vector<bool>& touched) {
        const Font& f = *fonts[it.font];
        const bool builtin = it.font < BUILTIN_FONT_COUNT;
        for (int k = 0; k < it.glyph_count; ++k) {
            const PlacedGlyph& g = it.placed[k];
            const int w = f.widths[g.code];
            // Built-in offsets count bytes and are halved for the uint16_t pointer; sheet offsets
            // already count 16-bit elements.
            const uint16_t* px = builtin ? f.glyphs + f.offsets[g.code] / 2 : f.glyphs + f.offsets[g.code];
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = g.x + x, sy = g.y + y;
                    // Both ends of the rectangle are inclusive. With a rectangle inside the
                    // screen, this test also keeps the index into `screen` in range.
                    if (sx < r.x0 || sx > r.x1 || sy < r.y0 || sy > r.y1) continue;
                    uint16_t colour;
                    uint32_t a;
                    if (builtin) {
                        if (!px[y * w + x]) continue;
                        colour = it.colour;
                        a = it.alpha;
                    } else if (font_has_alpha[it.font]) {
                        colour = px[y * w + x];
                        // The second plane follows the w * height colours. Item alpha scales it in
                        // 32nds: 32 * 20 >> 5 stays 20, while 16 * 20 >> 5 gives 10.
                        a = (it.alpha * px[w * f.height + y * w + x]) >> 5;
                        if (a == 0) continue;
                    } else {
                        // Without font alpha the second plane is only a mask: zero means no ink,
                        // anything else takes the item's alpha.
                        if (!px[w * f.height + y * w + x]) continue;
                        colour = px[y * w + x];
                        a = it.alpha;
                    }
                    // Blending is over black, so items checked this way must not overlap.
                    const uint16_t want = a >= 32 ? colour : blend565(0, colour, a);
                    // A failed ASSERT leaves only this helper; the calling test carries on.
                    ASSERT_EQ(screen[sy * W + sx], want) << "at " << sx << "," << sy;
                    touched[sy * W + sx] = true;
                }
        }
    }
};

TEST_F(TextRenderTest, ItemsDrawThroughTheirOwnClipAtFullAndHalfAlpha) {
    // Columns 30 to 44 are kept, 15 pixels wide, while the item starts at x 2.
    clip_set(3, 30, 0, 44, 319);  // a column cutting through the second item
    ASSERT_EQ(text_put(1, 0, 2, 2, 230, 100, "Bright text, full strength", 0xFFE0, 2, 32, 1, 0, ALIGN_LEFT, 0, 100),
              26);
    ASSERT_EQ(text_put(1, 1, 2, 40, 230, 100, "Half strength, clipped", 0xF800, 3, 16, 1, 0, ALIGN_LEFT, 3, 100),
              22);
    // An empty item and a hidden one draw nothing.
    text_put(1, 2, 2, 80, 230, 100, "Hidden", 0x07E0, 1, 0, 1, 0, ALIGN_LEFT, 0, 100);
    text_put(1, 3, 2, 120, 230, 160, "Removed", 0x07E0, 1, 32, 1, 0, ALIGN_LEFT, 0, 100);
    // No layer is named: the call acts on the current one, which text_layer_create(1) in SetUp
    // selected.
    text_item_remove(3);

    compose_frame(0, 1023);
    // A copy is needed because the later compose_frame calls draw into ScreenBuffer again.
    const std::vector<uint16_t> screen(ScreenBuffer, ScreenBuffer + W * 320);
    std::vector<bool> touched(W * 320, false);
    expect_item(screen, text_items[1][0], {0, 0, 239, 319}, touched);
    expect_item(screen, text_items[1][1], {30, 0, 44, 319}, touched);
    int inked = 0;
    for (int p = 0; p < W * 320; ++p) {
        if (touched[p]) {
            ++inked;
            continue;
        }
        // Pixels no expected glyph claimed must be black, which covers the hidden and removed
        // items and everything outside the column.
        ASSERT_EQ(screen[p], 0) << "stray pixel at " << p % W << "," << p / W;
    }
    // Guards against passing with nothing drawn, since items without ink would satisfy every check
    // above.
    EXPECT_GT(inked, 200);
    // The clipped item shows only inside its column.
    bool red_inside = false;
    for (int y = 40; y < 52; ++y)
        for (int x = 30; x <= 44; ++x) red_inside |= screen[y * W + x] == blend565(0, 0xF800, 16);
    EXPECT_TRUE(red_inside);

    // The layer's own alpha only decides whether it is drawn at all.
    layers[1].alpha = 1;
    // If layer alpha were multiplied in, 32 * 1 >> 5 would leave strength 1 and the frame would
    // differ from the copy.
    compose_frame(0, 1023);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), ScreenBuffer));
    layers[1].alpha = 0;
    compose_frame(0, 1023);
    // The previous frame's text must be gone too, not merely left undrawn.
    for (int p = 0; p < W * 320; ++p) ASSERT_EQ(ScreenBuffer[p], 0);
}

TEST_F(TextRenderTest, SheetFontsDrawTheirColourPlanes) {
    // A 4-pixel-cell sheet with two-coloured glyphs for 'A' and 'B'.
    const uint32_t s = 4, sw = 32 * s, sh = 8 * s;
    std::vector<uint16_t> px(sw * sh, COLOUR_KEY);
    std::vector<uint8_t> alpha(sw * sh, 0);
    auto ink = [&](int code, uint32_t x, uint32_t y, uint16_t c, uint8_t a) {
        // Cells run 32 to a row by code. 'A' is 65, so row 2, column 1; its pixel (0, 1) is at 9 *
        // 128 + 4 = 1156.
        const uint32_t i = ((code / 32) * s + y) * sw + (code % 32) * s + x;
        px[i] = c;
        alpha[i] = a;
    };
    for (uint32_t y = 1; y < 4; ++y) {
        ink('A', 0, y, 0x001F, 32);
        ink('A', 2, y, 0xF800, 20);
        ink('B', 1, y, 0x07E0, 8);
    }
    ASSERT_NE(font_from_sheet_keyed(6, px.data(), sw, sh), nullptr);
    // Both fonts share the colours, but only this one uses the alphas: the right column of 'A' is
    // solid in font 6 and blended at 20 in font 7.
    ASSERT_NE(font_from_sheet_alpha(7, px.data(), alpha.data(), sw, sh), nullptr);
    ASSERT_EQ(text_put(1, 0, 10, 10, 200, 100, "ABAB", 0, 6, 32, 1, 0, ALIGN_LEFT, 0, 100), 4);
    ASSERT_EQ(text_put(1, 1, 10, 50, 200, 100, "ABAB", 0, 7, 32, 1, 0, ALIGN_LEFT, 0, 100), 4);
    ASSERT_EQ(text_put(1, 2, 10, 90, 200, 130, "BABA", 0, 6, 16, 1, 0, ALIGN_LEFT, 0, 100), 4);

    compose_frame(0, 1023);
    const std::vector<uint16_t> screen(ScreenBuffer, ScreenBuffer + W * 320);
    std::vector<bool> touched(W * 320, false);
    for (int k = 0; k < 3; ++k) expect_item(screen, text_items[1][k], {0, 0, 239, 319}, touched);
    for (int p = 0; p < W * 320; ++p) {
        if (!touched[p]) {
            ASSERT_EQ(screen[p], 0) << "stray pixel at " << p % W << "," << p / W;
        }
    }
    // Fixed positions check the glyph data independently of expect_item, which reads the same font
    // tables as the item. Ink starts in cell row 1, hence y 10 + 1.
    EXPECT_EQ(screen[11 * W + 10], 0x001F);                     // keyed 'A', left column
    EXPECT_EQ(screen[51 * W + 12], blend565(0, 0xF800, 20));  // alpha 'A', right column
}

}  // namespace
