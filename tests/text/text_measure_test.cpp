// text_measure_test.cpp: a text's measured size against the pixels text_put
// draws for it, and text_put's settings record against its long form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <handheld/base/screen.h>
#include <handheld/image/image.h>
#include <handheld/render/layer.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

constexpr uint8_t LAYER = 1;
// Away from the screen's corner, so ink that lands left of the box or above it is still on the
// screen and gets counted.
constexpr int16_t X0 = 7, Y0 = 11;  // every case's box starts here
// Serves both as the mark for a case without a box and as the far edge given to text_put, too far
// out to wrap or cut the test's texts.
constexpr int16_t NO_EDGE = INT16_MAX;
constexpr uint8_t SOLID = 5;        // a sheet font whose glyphs fill their cells
constexpr int SOLID_CELL = 6;

// The inclusive rectangle of the pixels that differ from the background.
struct Ink {
    // While any is false the edges mean nothing. Right and bottom are inclusive, so a width is
    // right + 1 - left.
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

class TextMeasureTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        text_layer_create(LAYER);
        load_solid_font();
    }

    // Slot SOLID: every code from 33 to 126 but 'z' a block 1 to 5 columns wide
    // and as tall as the cell; 'z' and the space cell stay empty.
    static void load_solid_font() {
        // 32 columns by 8 rows of cells, one for each of 256 codes: 192 by 48 pixels.
        const uint32_t sw = 32 * SOLID_CELL, sh = 8 * SOLID_CELL;
        // Starting from the key colour leaves every cell empty until a block is painted into it.
        std::vector<uint16_t> px(sw * sh, COLOUR_KEY);
        for (int code = 33; code < 127; ++code) {
            if (code == 'z') continue;
            // The code picks the cell: 'H' is 72, so column 8, row 2, with its corner at (48, 12).
            // Its block is 1 + 72 % 5 = 3 columns wide.
            const uint32_t left = (code % 32) * SOLID_CELL, top = (code / 32) * SOLID_CELL;
            for (uint32_t y = 0; y < SOLID_CELL; ++y)
                for (int x = 0; x < 1 + code % 5; ++x) px[(top + y) * sw + left + x] = 0x07E0;
        }
        // A failed ASSERT returns from this helper only, but as a fatal failure during SetUp it
        // also keeps GoogleTest from running the test body.
        ASSERT_NE(font_from_sheet_keyed(SOLID, px.data(), sw, sh), nullptr);
    }

    // What text_put shows on the screen once the frame is composed.
    static Ink drawn(int16_t x1, int16_t y1, const char* text, const TextFormat& format) {
        // Each call puts into item 0 of the layer, so the text of the case before is replaced and
        // does not add to the ink.
        text_put(LAYER, 0, X0, Y0, x1, y1, text, format);
        compose_frame(0, 1023);
        Ink ink;
        // Scans the whole screen and not just the box, so ink outside the box counts too.
        for (int y = 0; y < SCREEN_HEIGHT_MAX; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                if (ScreenBuffer[y * SCREEN_WIDTH + x] == background_colour) continue;
                // The first inked pixel sets all four edges; left and top would otherwise stay at
                // their initial 0, since min could not raise them.
                if (!ink.any) ink = {true, x, y, x, y};
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
        return ink;
    }
};

TEST_F(TextMeasureTest, SizeIsWhatTextPutDraws) {
    // The fields after y1 have defaults, so most rows of the table end there.
    struct Case {
        const char* what;
        const char* text;
        uint8_t font;
        int16_t x1, y1;  // NO_EDGE: measured by the call without a box
        int8_t letter = 1, line = 0;
        uint8_t align = ALIGN_LEFT;
        // Far above the length of any text in the table, so only the case that sets its own value
        // is cut by it.
        int32_t max_glyphs = 10000;
    };
    const Case cases[] = {
        {"empty text", "", 2, NO_EDGE, NO_EDGE},
        {"spaces and newlines only", "  \n \n", 2, NO_EDGE, NO_EDGE},
        {"one word", "Score", 2, NO_EDGE, NO_EDGE},
        {"two words wrapped in a narrow box", "ab cd", 2, X0 + 20, 200},
        {"a blank line between lines", "one\ntwo\n\nfour", 0, NO_EDGE, NO_EDGE},
        {"leading spaces", "  lead", 4, NO_EDGE, NO_EDGE},
        {"trailing spaces and newlines", "tail  \n\n", 4, NO_EDGE, NO_EDGE},
        {"codes the font lacks, inside and last", "a\xC8" "b\xC8", 1, NO_EDGE, NO_EDGE},
        {"only a code the font lacks", "\xC8", 1, NO_EDGE, NO_EDGE},
        {"wide letter and line spacing", "Wide\nspacing", 3, NO_EDGE, NO_EDGE, 3, 4},
        {"cut by the box's bottom", "The quick brown fox jumps over the lazy dog again", 2, X0 + 100, Y0 + 25},
        {"typed out part way", "Typing out slowly", 2, X0 + 60, 200, 1, 0, ALIGN_LEFT, 7},
        {"a word wider than the box drops the rest", "ok Supercalifragilistic yes", 2, X0 + 30, 200},
        {"justified lines spread to the box", "one two three four five six seven", 2, X0 + 80, 200, 1, 1,
         ALIGN_JUSTIFY},
        {"solid glyphs, a blank line", "Hi\n\nyo", SOLID, NO_EDGE, NO_EDGE},
        {"solid glyphs, negative spacings, overlapping lines", "abc def ghi", SOLID, X0 + 10, 200, -1, -3},
        {"solid glyphs, a missing one inside", "azb", SOLID, NO_EDGE, NO_EDGE},
        {"solid glyphs, only missing ones", "zz z", SOLID, NO_EDGE, NO_EDGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not const, because the loop over the alignments below changes align in place.
        TextFormat format{.font = c.font, .align = c.align, .letter_spacing = c.letter, .line_spacing = c.line,
                          .max_glyphs = c.max_glyphs};
        // The call without a box gets no position at all, yet must agree with what is drawn from
        // (X0, Y0).
        const TextSize size = c.x1 == NO_EDGE ? text_measure(c.text, format)
                                              : text_measure(X0, Y0, c.x1, c.y1, c.text, format);
        const Ink ink = drawn(c.x1, c.y1, c.text, format);
        // Text without a visible glyph, such as "", "zz z" or a lone \xC8, must measure 0 by 0
        // even where it holds spaces or newlines. The checks below need ink to compare with, so
        // the case ends here.
        if (!ink.any) {
            EXPECT_EQ(size.width, 0);
            EXPECT_EQ(size.height, 0);
            continue;
        }
        // The width runs from the box's left edge to the last inked column, so leading spaces
        // count and trailing ones do not. Ink from column 9 to 20 gives 21 - 7 = 14. If ink starts
        // left of the box, the width is taken from there instead.
        EXPECT_EQ(size.width, ink.right + 1 - std::min<int>(X0, ink.left));
        const int ink_height = ink.bottom + 1 - std::min<int>(Y0, ink.top);
        // These glyphs reach from the top to the bottom of their cells, so here the height can be
        // checked to the pixel.
        if (c.font == SOLID) {
            EXPECT_EQ(size.height, ink_height);
        } else {
            // A built-in glyph need not ink its cell's top or bottom row: the ink
            // ends inside the measured last line.
            EXPECT_LE(ink_height, size.height);
            // For a measured height of 24 in a font 12 high, the ink may span 13 to 24 rows. The
            // fonts entry is read only now, after measuring and drawing have used the font,
            // because a built-in font's slot can start out null.
            EXPECT_GT(ink_height, size.height - fonts[c.font]->height);
        }
        // A box reaching y0 + height - line spacing shows every line; one row less loses the last.
        if (c.x1 == NO_EDGE) {
            // With a height of 24 and no line spacing this is 11 + 24 = 35: a box down to 35
            // measures the full 24, one down to 34 must measure less.
            const int fit = Y0 + size.height - c.line;
            EXPECT_EQ(text_measure(X0, Y0, NO_EDGE, static_cast<int16_t>(fit), c.text, format).height, size.height);
            // A text of one line is left out: it has no last line to lose while others remain.
            if (size.height > fonts[c.font]->height) {
                EXPECT_LT(text_measure(X0, Y0, NO_EDGE, static_cast<int16_t>(fit - 1), c.text, format).height,
                          size.height);
            }
        }
        // Right and centred lines are only moved: they measure as the left ones.
        if (c.align == ALIGN_LEFT)
            for (uint8_t align : {ALIGN_RIGHT, ALIGN_CENTRE}) {
                // Justified cases do not get here, as spreading a line changes its width.
                format.align = align;
                const TextSize moved = c.x1 == NO_EDGE ? text_measure(c.text, format)
                                                       : text_measure(X0, Y0, c.x1, c.y1, c.text, format);
                EXPECT_EQ(moved.width, size.width) << "align " << int(align);
                EXPECT_EQ(moved.height, size.height) << "align " << int(align);
            }
    }
}

// Covers the inputs that measure 0 by 0 without any drawing, and a built-in font measured before
// anything was put in it.
TEST_F(TextMeasureTest, RefusedFontsMeasureNothingAndBuiltInOnesNeedNoPutFirst) {
    // Without this, the measurement below could pass just because something had already filled
    // slot 3.
    ASSERT_EQ(fonts[3], nullptr);
    const TextSize built_in = text_measure("Hello", TextFormat{.font = 3});
    EXPECT_GT(built_in.width, 0);
    EXPECT_EQ(built_in.height, 12);
    for (uint8_t font : {uint8_t{9}, uint8_t{FONT_COUNT}}) {  // an empty sheet slot, a slot past the table
        const TextSize size = text_measure("Hello", TextFormat{.font = font});
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
    // The default format could show text, so the zero size comes from the null text alone.
    const TextSize none = text_measure(nullptr, TextFormat{});
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST_F(TextMeasureTest, FormatPutsWhatTheLongCallPuts) {
    // Sets up the clip that the second format names, before any text is put with it.
    clip_set(2, 20, 20, 200, 200);
    // The defaults, then a record with every field set, then the sheet font with negative spacings
    // and justified lines.
    const TextFormat formats[] = {
        {},
        {.font = 4, .colour = rgb565(255, 206, 54), .align = ALIGN_RIGHT, .alpha = 16, .letter_spacing = 2,
         .line_spacing = 3, .clip = 2, .max_glyphs = 9},
        {.font = SOLID, .align = ALIGN_JUSTIFY, .letter_spacing = -1, .line_spacing = -2},
    };
    // Has a newline and is put in a box from 10 to 150, so line breaks as well as spacing and
    // alignment affect where glyphs land.
    const char* text = "Settings in one record\nand the long call agree";
    for (const TextFormat& f : formats) {
        SCOPED_TRACE(int(f.font));
        const int16_t shown = text_put(LAYER, 0, 10, 30, 150, 300, text, f);
        // Goes into item 1 beside the record's item 0, so both layouts can be compared. The long
        // form takes colour before font and alpha before the spacings, unlike the record.
        const int16_t long_shown = text_put(LAYER, 1, 10, 30, 150, 300, text, f.colour, f.font, f.alpha,
                                            f.letter_spacing, f.line_spacing, static_cast<int8_t>(f.align), f.clip,
                                            f.max_glyphs);
        EXPECT_EQ(shown, long_shown);
        // Rules out that the two calls agree only because neither shows anything.
        EXPECT_GT(shown, 0);
        const TextItem &a = text_items[LAYER][0], &b = text_items[LAYER][1];
        // Checks item 0 against the record itself; comparing the two items alone would miss a
        // setting that both calls got wrong in the same way.
        EXPECT_EQ(a.font, f.font);
        EXPECT_EQ(a.colour, f.colour);
        EXPECT_EQ(a.alpha, f.alpha);
        EXPECT_EQ(a.letter_spacing, f.letter_spacing);
        EXPECT_EQ(a.line_spacing, f.line_spacing);
        EXPECT_EQ(a.align, f.align);
        EXPECT_EQ(a.clip, f.clip);
        // ASSERT, because the loop reads both items up to a's count.
        ASSERT_EQ(a.glyph_count, b.glyph_count);
        for (int k = 0; k < a.glyph_count; ++k) {
            EXPECT_EQ(a.placed[k].code, b.placed[k].code) << k;
            EXPECT_EQ(a.placed[k].x, b.placed[k].x) << k;
            EXPECT_EQ(a.placed[k].y, b.placed[k].y) << k;
        }
    }
}

TEST_F(TextMeasureTest, DefaultFormatIsTheUsualSettingsAndShowsTheWholeText) {
    const TextFormat f{};
    // Compares with text_style's fields and not with numbers, so the record's defaults and the
    // style have to be changed together.
    EXPECT_EQ(f.letter_spacing, text_style.letter_spacing);
    EXPECT_EQ(f.line_spacing, text_style.line_spacing);
    EXPECT_EQ(f.align, text_style.align);
    EXPECT_EQ(f.alpha, text_style.alpha);
    EXPECT_EQ(f.clip, text_style.clip);
    EXPECT_EQ(f.colour, rgb565(255, 255, 255));
    // Longer than any layout holds: the default shows every glyph laid out.
    std::string text;
    // 3000 characters, well under the 100000 glyphs the long call allows, so that limit is not
    // what ends the text.
    for (int k = 0; k < 1000; ++k) text += "ab ";
    const int16_t all = text_put(LAYER, 0, 0, 0, 239, 319, text.c_str(), 0xFFFF, 0, 32, 0, 0, ALIGN_LEFT, 0, 100000);
    // The text repeats in groups of three, so the layout may stop up to two glyphs short of its
    // capacity.
    EXPECT_GT(all, TEXT_LAYOUT_CAPACITY - 3);
    // Leaves max_glyphs at its default, which must show as many glyphs as the long call's 100000.
    // Letter spacing is set to 0 to match that call.
    EXPECT_EQ(text_put(LAYER, 1, 0, 0, 239, 319, text.c_str(), TextFormat{.font = 0, .letter_spacing = 0}), all);
}

}  // namespace
