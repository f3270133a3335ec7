// font_test.cpp: the built-in fonts' metrics and art, their expansion, and
// fonts cut out of keyed and alpha font sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// Checks the built-in fonts bit by bit in their packed form, then the fonts that the library
// expands or builds into its global slots. packed_ink reads single pixels straight from the packed
// data and ink_rows builds on it, so the metrics and art tests need no expanded font. The sheet
// tests draw a few pixels into a Sheet in memory, hand it to a builder and read back the height,
// widths, offsets and glyph words. Those tests change the global fonts, font_has_alpha and
// text_alloc, which is why they run in a fixture derived from the engine reset.
class FontTest : public test_support::EngineTest {
protected:
};

// The codes that must have a glyph, and by omission those that must have width 0. Codes such as
// 240, 247 and 248 fall between the accented ranges, and 199 and 246 are expected in font 4 alone.
// A glyph added to a font has to be added here too, or the coverage test fails.
bool covered(int font, int code) {
    if (code >= 32 && code <= 126) return true;
    if (code == FONT_STAND_IN) return true;
    if ((code >= 224 && code <= 239) || (code >= 241 && code <= 245) || (code >= 249 && code <= 253)) return true;
    return font == 4 && (code == 199 || code == 246);
}

// Ink of pixel (x, y) of glyph c of a built-in font, read from the packed bits.
bool packed_ink(int font, int c, int x, int y) {
    // Offsets count bytes of the expanded 16-bit form, so half an offset is the glyph's first
    // pixel number. Rows follow each other without padding, and a byte's lowest bit is its first
    // pixel. With offset 20 and width 3, pixel (1, 2) is number 10 + 2 * 3 + 1 = 17, which is bit
    // 1 of byte 2.
    const PackedFont& p = packed_fonts[font];
    const uint32_t pixel = p.offsets[c] / 2 + static_cast<uint32_t>(y * p.widths[c] + x);
    return (p.bits[pixel / 8] >> (pixel % 8)) & 1;
}

// Topmost and bottommost inked rows of a glyph (-1 when empty).
std::pair<int, int> ink_rows(int font, int c) {
    const PackedFont& p = packed_fonts[font];
    int top = -1, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.widths[c]; ++x)
            if (packed_ink(font, c, x, y)) {
                // The scan runs downwards, so the first inked row fixes top, while bottom is
                // overwritten until the last one.
                if (top < 0) top = y;
                bottom = y;
            }
    return {top, bottom};
}

// Expected figures for one font: the row count, the size of its packed bits in bytes, the width of
// the space and the width of its widest glyph.
struct FontMetrics {
    int height, packed_bytes, space_width, widest;
};
const FontMetrics METRICS[BUILTIN_FONT_COUNT] = {
    {6, 309, 1, 5}, {8, 485, 1, 8}, {9, 745, 1, 11}, {12, 1301, 2, 14}, {14, 1995, 3, 15}};

// Walks the 256 codes in order with a running pixel total, so that coverage, widths and offsets
// are all checked against one another and not just against the table.
TEST_F(FontTest, BuiltinMetricsCoverageAndOffsets) {
    for (int f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        SCOPED_TRACE("font " + std::to_string(f));
        const PackedFont& p = packed_fonts[f];
        EXPECT_EQ(p.height, METRICS[f].height);
        EXPECT_EQ(packed_font_sizes[f], static_cast<uint32_t>(METRICS[f].packed_bytes));
        EXPECT_EQ(p.widths[static_cast<unsigned char>(' ')], METRICS[f].space_width);
        int widest = 0;
        uint32_t pixels = 0;
        for (int c = 0; c < 256; ++c) {
            // Compared before this glyph's pixels are added, so an offset is twice the pixel count
            // of all lower codes. A glyph 6 wide in a font 9 high moves the next offset on by 6 *
            // 9 * 2 = 108. A code without a glyph moves it by nothing.
            EXPECT_EQ(p.offsets[c], 2 * pixels) << "code " << c;
            if (covered(f, c))
                EXPECT_GT(p.widths[c], 0) << "code " << c;
            else
                EXPECT_EQ(p.widths[c], 0) << "code " << c;
            widest = std::max<int>(widest, p.widths[c]);
            pixels += static_cast<uint32_t>(p.widths[c]) * p.height;
        }
        EXPECT_EQ(widest, METRICS[f].widest);
        // The bits are packed across glyph borders and only the end is rounded up to a whole byte:
        // 745 bytes stand for 5,953 to 5,960 pixels.
        EXPECT_EQ((pixels + 7) / 8, packed_font_sizes[f]);
    }
}

TEST_F(FontTest, Font2WidthsAreExact) {
    // Indexed by code - 32, so entry 0 is the space and entry 33 is 'A', 8 pixels wide.
    const int ascii[95] = {1, 1, 3, 7, 5, 8, 7, 1, 3, 3, 1, 5, 2, 3, 2, 3, 6, 3, 6, 6, 6, 6, 6, 6,
                           6, 6, 2, 2, 5, 5, 5, 4, 8, 8, 6, 7, 7, 6, 6, 8, 9, 3, 5, 7, 6, 9, 8, 8,
                           6, 8, 7, 6, 7, 8, 8, 11, 8, 7, 6, 3, 3, 3, 5, 7, 1, 6, 6, 5, 6, 5, 5, 6,
                           7, 3, 3, 6, 3, 11, 7, 5, 6, 6, 5, 4, 4, 7, 7, 9, 6, 7, 4, 4, 2, 4, 6};
    const int8_t* w = packed_fonts[2].widths;
    for (int c = 32; c <= 126; ++c) EXPECT_EQ(w[c], ascii[c - 32]) << "code " << c;
    struct Range {
        int lo, hi, width;
    };
    // The ranges skip 240 and 246 to 248, which have no glyph in font 2; the coverage test above
    // holds those at width 0.
    for (Range r : {Range{224, 230, 6}, Range{231, 235, 5}, Range{236, 239, 3}, Range{241, 241, 7},
                    Range{242, 245, 5}, Range{249, 253, 7}})
        for (int c = r.lo; c <= r.hi; ++c) EXPECT_EQ(w[c], r.width) << "code " << c;
}

// The art itself: tight glyphs, descenders below the baseline, accents above
// their letters.
TEST_F(FontTest, BuiltinArtIsTightWithDescendersAndAccents) {
    // Each accented code with the plain letter it is measured against. Codes 199 and 246 are left
    // out because only font 4 has them; they are checked on their own at the end.
    const std::pair<int, char> accented[] = {
        {224, 'a'}, {225, 'a'}, {226, 'a'}, {227, 'a'}, {228, 'a'}, {229, 'a'}, {231, 'c'}, {232, 'e'}, {233, 'e'},
        {234, 'e'}, {235, 'e'}, {236, 'i'}, {237, 'i'}, {238, 'i'}, {239, 'i'}, {241, 'n'}, {242, 'o'}, {243, 'o'},
        {244, 'o'}, {245, 'o'}, {249, 'u'}, {250, 'u'}, {251, 'u'}, {252, 'u'}, {253, 'y'}};
    for (int f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        SCOPED_TRACE("font " + std::to_string(f));
        const PackedFont& p = packed_fonts[f];
        for (int c = 33; c < 256; ++c) {
            const int w = p.widths[c];
            // Codes without a glyph have no edge columns, and w - 1 would be -1 for them.
            if (w == 0) continue;
            bool left = false, right = false;
            for (int y = 0; y < p.height; ++y) {
                // Ink anywhere in the column is enough, so the flags gather over all rows. A blank
                // first or last column would mean that the width includes spacing.
                left |= packed_ink(f, c, 0, y);
                right |= packed_ink(f, c, w - 1, y);
            }
            EXPECT_TRUE(left && right) << "code " << c << " has an empty edge column";
        }
        for (int x = 0; x < p.widths[static_cast<unsigned char>(' ')]; ++x)
            for (int y = 0; y < p.height; ++y) EXPECT_FALSE(packed_ink(f, ' ', x, y));

        // The baseline is not stored in the font; the bottom row of 'x' stands for it. Letters
        // with descenders must reach below it and the listed ones must end exactly on it.
        const int baseline = ink_rows(f, 'x').second;
        for (char c : std::string("gjpqy")) EXPECT_GT(ink_rows(f, c).second, baseline) << c;
        for (char c : std::string("aceimnorsuvwxz")) EXPECT_EQ(ink_rows(f, c).second, baseline) << c;

        for (auto [code, base] : accented) {
            // An accent over 'i' takes the place of the dot, so comparing with the plain letter's
            // top would measure against the dot. The top of 'x' gives the height of the body
            // instead.
            const int base_top = base == 'i' ? ink_rows(f, 'x').first : ink_rows(f, base).first;
            if (code == 231)  // the cedilla hangs below
                EXPECT_GT(ink_rows(f, code).second, ink_rows(f, 'c').second);
            else
                EXPECT_LT(ink_rows(f, code).first, base_top) << "code " << code;
        }
        if (f == 4) {
            EXPECT_GT(ink_rows(f, 199).second, ink_rows(f, 'C').second);
            EXPECT_LT(ink_rows(f, 246).first, ink_rows(f, 'o').first);
        }
    }
}

// Every printable ASCII character, and the stand-in, has a glyph with ink in
// every built-in font and in the console's tiles; the space has a width and
// no ink.
TEST_F(FontTest, EveryPrintableAsciiCharacterHasAGlyphInEveryBuiltinFont) {
    const auto glyph_ink = [](int font, int c) {
        int ink = 0;
        for (int y = 0; y < packed_fonts[font].height; ++y)
            for (int x = 0; x < packed_fonts[font].widths[c]; ++x) ink += packed_ink(font, c, x, y);
        return ink;
    };
    // Takes the tile number out of the character's cell and adds up that tile's pixels. Tiles lie
    // 37 entries apart and p starts at 1, so the entry at the head of each tile is not counted as
    // ink.
    const auto tile_ink = [](int c) {
        const uint32_t tile = CONSOLE_ASSET.cells[c] & CELL_TILE_MASK;
        int ink = 0;
        for (int p = 1; p <= CONSOLE_TILE_SIZE * CONSOLE_TILE_SIZE; ++p) ink += console_tiles[tile * 37 + p];
        return ink;
    };
    // Starts at 33 because the space must have no ink; it is checked separately below.
    for (int c = 33; c <= 126; ++c) {
        for (int f = 0; f < BUILTIN_FONT_COUNT; ++f) EXPECT_GT(glyph_ink(f, c), 0) << "font " << f << " code " << c;
        EXPECT_GT(tile_ink(c), 0) << "console code " << c << " '" << static_cast<char>(c) << "'";
    }
    for (int f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        EXPECT_GT(packed_fonts[f].widths[' '], 0) << "font " << f;
        EXPECT_EQ(glyph_ink(f, ' '), 0) << "font " << f;
        EXPECT_GT(glyph_ink(f, FONT_STAND_IN), 0) << "font " << f;
    }
    EXPECT_EQ(CONSOLE_ASSET.cells[' '], 0u);
    EXPECT_GT(tile_ink(CONSOLE_STAND_IN), 0);
}

// The stand-in is a hollow box from the capitals' top to the baseline, its
// sides as thick as the font's stems, unlike any letter or digit.
TEST_F(FontTest, StandInIsAHollowBoxAsTallAsTheCapitals) {
    for (int f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        SCOPED_TRACE("font " + std::to_string(f));
        const PackedFont& p = packed_fonts[f];
        const int w = p.widths[FONT_STAND_IN];
        const auto [top, bottom] = ink_rows(f, FONT_STAND_IN);
        EXPECT_EQ(top, ink_rows(f, 'H').first);
        // The box's bottom is held to the same baseline that the art test uses, the last inked row
        // of 'x'.
        EXPECT_EQ(bottom, ink_rows(f, 'x').second);
        // The stem: the first run of ink across the middle of the H's left side.
        const int middle = (top + bottom) / 2 - 1;
        // left walks to the H's first inked column and stem then counts the run from there. The
        // row must cross the upright clear of the crossbar, since on the crossbar the run would be
        // as wide as the whole letter.
        int left = 0, stem = 0;
        while (!packed_ink(f, 'H', left, middle)) ++left;
        while (packed_ink(f, 'H', left + stem, middle)) ++stem;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < w; ++x) {
                // The top and bottom edges are one row thick, while the sides are stem columns
                // thick. With w = 8 and stem = 2 the sides are columns 0, 1, 6 and 7.
                const bool edge = y == top || y == bottom || x < stem || x >= w - stem;
                // Tests blank pixels as well as inked ones: the inside of the box and the rows
                // above and below it must be empty.
                EXPECT_EQ(packed_ink(f, FONT_STAND_IN, x, y), y >= top && y <= bottom && edge) << x << "," << y;
            }
        for (int c = 33; c <= 126; ++c) {
            // A glyph of another width already differs from the box, and comparing pixels needs
            // equal widths.
            if (p.widths[c] != w) continue;
            bool same = true;
            for (int y = 0; y < p.height && same; ++y)
                for (int x = 0; x < w && same; ++x) same = packed_ink(f, c, x, y) == packed_ink(f, FONT_STAND_IN, x, y);
            EXPECT_FALSE(same) << "the stand-in looks like " << static_cast<char>(c);
        }
    }
}

// The packed fonts hold exactly the text art under assets/fonts/ (the tests
// run from the source directory).
TEST_F(FontTest, PackedBitsMatchTheTextArt) {
    for (int f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        SCOPED_TRACE("font " + std::to_string(f));
        std::ifstream in("assets/fonts/font" + std::to_string(f) + ".txt");
        // An assertion, not an expectation: a file that can't be opened ends the whole test, the
        // remaining fonts included.
        ASSERT_TRUE(in.good());
        std::string line;
        // code stays -1 until the first "glyph" line, so that anything before it is skipped. row
        // is the next art row to compare and starts again at each glyph.
        int glyphs = 0, code = -1, row = 0;
        while (std::getline(in, line)) {
            if (line.rfind("glyph ", 0) == 0) {
                std::istringstream words(line.substr(6));
                words >> code;
                // Checked before code is used as an index into the 256 widths.
                ASSERT_TRUE(code >= 0 && code < 256) << line;
                row = 0;
                ++glyphs;
                continue;
            }
            // Blank lines are passed over without counting as rows, and lines after the glyph's
            // last row are ignored.
            if (code < 0 || line.empty() || row >= packed_fonts[f].height) continue;
            ASSERT_EQ(static_cast<int>(line.size()), packed_fonts[f].widths[code]) << "code " << code;
            for (int x = 0; x < static_cast<int>(line.size()); ++x)
                ASSERT_EQ(packed_ink(f, code, x, row), line[x] == '#') << "code " << code << " at " << x << "," << row;
            ++row;
        }
        // Comparing the counts catches a packed glyph that has no art in the text file, which the
        // loop above would never visit.
        int covered_codes = 0;
        for (int c = 0; c < 256; ++c) covered_codes += packed_fonts[f].widths[c] > 0;
        EXPECT_EQ(glyphs, covered_codes);
    }
}

// Expansion gives one 16-bit word per packed bit, while the metrics stay those of the packed font.
TEST_F(FontTest, ExpandBuiltinTurnsEveryBitIntoAMaskWord) {
    for (uint8_t f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        SCOPED_TRACE("font " + std::to_string(f));
        font_expand_builtin(f);
        const Font* font = fonts[f];
        ASSERT_NE(font, nullptr);
        const PackedFont& p = packed_fonts[f];
        EXPECT_EQ(font->offsets, p.offsets);
        // This compares addresses, so the expanded font must refer to the packed font's own width
        // table and not to a copy.
        EXPECT_EQ(font->widths, p.widths);
        EXPECT_EQ(font->height, p.height);
        // Runs over every bit of the packed bytes, the unused ones at the end of the last byte
        // included, so the glyph words must cover those too. Font 0's 309 bytes give 2,472 words.
        for (uint32_t i = 0; i < packed_font_sizes[f] * 8; ++i)
            ASSERT_EQ(font->glyphs[i], (p.bits[i / 8] >> (i % 8) & 1) ? 0xFFFF : 0x0000) << i;
        // The byte offset addresses the glyph's first word.
        const auto* a = reinterpret_cast<const uint8_t*>(font->glyphs) + font->offsets[static_cast<unsigned char>('A')];
        EXPECT_EQ(reinterpret_cast<const uint16_t*>(a), font->glyphs + font->offsets[static_cast<unsigned char>('A')] / 2);
        // Expanding a held slot keeps it.
        font_expand_builtin(f);
        EXPECT_EQ(fonts[f], font);
    }
    // Slot 5 is the first one past the built-in fonts, so the call must leave it empty.
    font_expand_builtin(5);
    EXPECT_EQ(fonts[5], nullptr);
    font_free_all();
    for (int f = 0; f < FONT_COUNT; ++f) EXPECT_EQ(fonts[f], nullptr);
    // Freeing must leave a slot that can be filled again.
    font_expand_builtin(2);
    EXPECT_NE(fonts[2], nullptr);
}

// A font sheet of 32 x 8 square cells of side s, all COLOUR_KEY.
struct Sheet {
    // These come before the vectors on purpose: members are initialised in the order they are
    // declared, and both vectors are sized from width and height.
    uint32_t s, width, height;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> alpha;
    Sheet(uint32_t side, uint32_t rows = 8)
        : s(side), width(32 * side), height(rows * side), pixels(width * height, COLOUR_KEY),
          alpha(width * height, 0) {}
    // Sets one pixel inside a character's cell, with (x, y) counted from the cell's corner. Code
    // 65 is in cell column 1, row 2, so with s = 6 its pixel (2, 3) lands at (8, 15). Both planes
    // are written, so the same sheet suits the keyed and the alpha builder.
    void ink(int code, uint32_t x, uint32_t y, uint16_t colour = 0x1234, uint8_t a = 32) {
        const uint32_t px = (code % 32) * s + x, py = (code / 32) * s + y;
        pixels[py * width + px] = colour;
        alpha[py * width + px] = a;
    }
};

// Height is the lowest inked row plus one over the whole sheet, and a width is the rightmost inked
// column plus one within its cell.
TEST_F(FontTest, SheetHeightAndWidthDetection) {
    struct Case {
        const char* name;
        uint32_t side;
        std::vector<std::tuple<int, uint32_t, uint32_t>> inks;  // code, x, y
        int height;
        std::vector<std::pair<int, int>> widths;  // code, width
    };
    // In the last case codes 1 and 31 lose their widths, yet the height of 3 comes from code 31's
    // ink in row 2. The space gets width 2 from '!', although its own ink alone would give 1.
    const Case cases[] = {
        {"lowest inked row sets the height", 6, {{65, 0, 1}, {66, 2, 3}, {200, 4, 2}}, 4, {{65, 1}, {66, 3}, {200, 5}}},
        {"row 0 never sets the height but counts for widths", 6, {{65, 3, 0}}, 0, {{65, 4}}},
        {"ink in the cell's last row", 5, {{97, 4, 4}}, 5, {{97, 5}}},
        {"cells below 2 pixels have no height", 1, {{65, 0, 0}}, 0, {{65, 1}}},
        {"control codes are dropped, space takes the width of '!'", 4,
         {{1, 3, 1}, {31, 2, 2}, {32, 0, 1}, {33, 1, 1}}, 3, {{1, 0}, {31, 0}, {32, 2}, {33, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties slot 7, so the font found there afterwards is this case's.
        font_free_all();
        Sheet sheet(c.side);
        for (auto [code, x, y] : c.inks) sheet.ink(code, x, y);
        Font* f = font_from_sheet_keyed(7, sheet.pixels.data(), sheet.width, sheet.height);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(fonts[7], f);
        EXPECT_EQ(f->height, c.height);
        for (auto [code, w] : c.widths) EXPECT_EQ(f->widths[code], w) << "code " << code;
        // Counting the non-zero widths shows that no code outside the case's list was given one.
        int inked_codes = 0;
        for (int k = 0; k < 256; ++k) inked_codes += f->widths[k] > 0;
        EXPECT_EQ(inked_codes, static_cast<int>(std::count_if(c.widths.begin(), c.widths.end(),
                                                              [](auto p) { return p.second > 0; })));
    }
}

// Pins down how a keyed font is laid out in memory: for each glyph a plane of colours, then a
// plane of masks of the same size.
TEST_F(FontTest, KeyedSheetPlanesAndWordOffsets) {
    Sheet sheet(4);
    sheet.ink(33, 0, 1, 0x0001);
    sheet.ink(33, 1, 2, 0x0002);   // '!' is 2 wide, height 3
    sheet.ink(32, 1, 1, 0x0003);   // the space's pixels come from cell 32
    sheet.ink(65, 2, 0, 0x0004);   // 'A' is 3 wide
    sheet.ink(65, 0, 2, 0x0005);
    // Set beforehand to show that the keyed builder clears a flag left by an earlier alpha font in
    // the slot.
    font_has_alpha[9] = 1;
    Font* f = font_from_sheet_keyed(9, sheet.pixels.data(), sheet.width, sheet.height);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(font_has_alpha[9], 0);
    ASSERT_EQ(f->height, 3);
    // Offsets count words: each glyph takes two planes of w * h words.
    for (int k = 0; k <= 32; ++k) EXPECT_EQ(f->offsets[k], 0u) << k;
    // The space is 2 wide, like '!', and 3 high, so its two planes take 12 words. Unlike the
    // built-in fonts' offsets, these are used as word indexes without halving.
    EXPECT_EQ(f->offsets[33], 2u * 2 * 3);
    EXPECT_EQ(f->offsets[34], 2u * 2 * 3 + 2u * 2 * 3);
    // Codes 34 to 64 are empty and take no room, so 'A' follows directly after '!'. Its 18 words
    // bring the offsets of all later codes to 42.
    EXPECT_EQ(f->offsets[65], 24u);
    EXPECT_EQ(f->offsets[66], 24u + 2 * 3 * 3);
    EXPECT_EQ(f->offsets[255], 42u);

    const uint16_t K = COLOUR_KEY;
    // The first six words are the colours, row by row: pixel (1, 1) of a glyph 2 wide is word 3,
    // and its mask is word 9. Uninked pixels hold the colour key and mask 0.
    const std::vector<uint16_t> space = {K, K, K, 0x0003, K, K, 0, 0, 0, 0xFFFF, 0, 0};
    const std::vector<uint16_t> excl = {K, K, 0x0001, K, K, 0x0002, 0, 0, 0xFFFF, 0, 0, 0xFFFF};
    const std::vector<uint16_t> a = {K, K, 0x0004, K, K, K, 0x0005, K, K,
                                     0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0};
    EXPECT_EQ(std::vector<uint16_t>(f->glyphs + f->offsets[32], f->glyphs + f->offsets[32] + 12), space);
    EXPECT_EQ(std::vector<uint16_t>(f->glyphs + f->offsets[33], f->glyphs + f->offsets[33] + 12), excl);
    EXPECT_EQ(std::vector<uint16_t>(f->glyphs + f->offsets[65], f->glyphs + f->offsets[65] + 18), a);
}

TEST_F(FontTest, AlphaSheetKeepsOpacityAsSecondPlane) {
    Sheet sheet(3);
    sheet.ink(65, 0, 1, 0x00AA, 7);
    sheet.ink(65, 1, 2, 0x00BB, 32);
    // An opaque-looking pixel with opacity 0 is not ink.
    sheet.pixels[(2 * 3 + 0) * sheet.width + (66 % 32) * 3 + 2] = 0x00CC;
    Font* f = font_from_sheet_alpha(12, sheet.pixels.data(), sheet.alpha.data(), sheet.width, sheet.height);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(font_has_alpha[12], 1);
    EXPECT_EQ(f->height, 3);
    EXPECT_EQ(f->widths[65], 2);
    EXPECT_EQ(f->widths[66], 0);
    const uint16_t K = COLOUR_KEY;
    // The second plane holds the opacities themselves, 7 and 32, where a keyed font would have
    // 0xFFFF for ink.
    const std::vector<uint16_t> a = {K, K, 0x00AA, K, K, 0x00BB, 0, 0, 7, 0, 0, 32};
    EXPECT_EQ(std::vector<uint16_t>(f->glyphs + f->offsets[65], f->glyphs + f->offsets[65] + 12), a);
    font_free_all();
    EXPECT_EQ(fonts[12], nullptr);
    // Freeing also clears the alpha flag, so that the slot does not pass it on to its next font.
    EXPECT_EQ(font_has_alpha[12], 0);
}

TEST_F(FontTest, SheetBuildersRejectBadSlotsAndStayInsideShortSheets) {
    Sheet sheet(4);
    sheet.ink(65, 1, 1);
    // Slots 0 and 4 belong to the built-in fonts, and 16 and 200 must be refused as well. The
    // unary plus prints the slot as a number instead of a character.
    for (uint8_t slot : {0, 4, 16, 200})
        EXPECT_EQ(font_from_sheet_keyed(slot, sheet.pixels.data(), sheet.width, sheet.height), nullptr) << +slot;
    for (int k = 0; k < BUILTIN_FONT_COUNT; ++k) EXPECT_EQ(fonts[k], nullptr);

    // A sheet with fewer than 8 cell rows: the missing rows read as empty.
    Sheet short_sheet(4, 3);
    // With three cell rows the sheet is 12 pixels high, and this pixel is in its last one, 2 * 4 +
    // 3 = 11. Code 200 would be in cell row 6, which the sheet lacks, so its width must be 0.
    short_sheet.ink(65, 2, 3);
    std::vector<uint16_t> exact(short_sheet.pixels);  // exactly width * height words
    Font* f = font_from_sheet_keyed(5, exact.data(), short_sheet.width, short_sheet.height);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->height, 4);
    EXPECT_EQ(f->widths[65], 3);
    EXPECT_EQ(f->widths[200], 0);

    // Cells too wide for the signed width table are refused.
    std::vector<uint16_t> huge(32 * 128, COLOUR_KEY);
    // 4,096 pixels across 32 columns make cells 128 wide, one more than a signed 8-bit width can
    // hold.
    EXPECT_EQ(font_from_sheet_keyed(6, huge.data(), 32 * 128, 1), nullptr);
    EXPECT_EQ(fonts[6], nullptr);

    // Loading into a held slot replaces its font.
    Font* g = font_from_sheet_keyed(5, sheet.pixels.data(), sheet.width, sheet.height);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(fonts[5], g);
    // The width tells the fonts apart: the short sheet gave 'A' width 3 and this one gives 2. The
    // address alone would not do, since freed memory may be handed out again.
    EXPECT_EQ(g->widths[65], 2);
}

// An allocator that fails from its (n+1)-th call on.
int allocations_left = 0;
void* failing_alloc(std::size_t size) { return allocations_left-- > 0 ? std::malloc(size) : nullptr; }

// Lets zero to three allocations succeed before the rest fail, so that building stops at a
// different stage each time. A failed build must return null and leave the slot as it was, whether
// held or empty.
TEST_F(FontTest, AllocationFailuresLeaveSlotsAsTheyWere) {
    Sheet sheet(4);
    sheet.ink(65, 1, 1);
    Font* held = font_from_sheet_keyed(8, sheet.pixels.data(), sheet.width, sheet.height);
    ASSERT_NE(held, nullptr);
    for (int ok = 0; ok < 4; ++ok) {
        SCOPED_TRACE(ok);
        text_alloc = failing_alloc;
        allocations_left = ok;
        EXPECT_EQ(font_from_sheet_keyed(8, sheet.pixels.data(), sheet.width, sheet.height), nullptr);
        EXPECT_EQ(font_from_sheet_alpha(9, sheet.pixels.data(), sheet.alpha.data(), sheet.width, sheet.height),
                  nullptr);
        // The builds above used up the allowance, so it is set again for the expansion.
        allocations_left = ok;
        font_expand_builtin(1);
        // The real allocator goes back before the checks, as the font rebuilt at the end of the
        // round needs it.
        text_alloc = std::malloc;
        EXPECT_EQ(fonts[8], held);
        EXPECT_EQ(fonts[9], nullptr);
        // With fewer than two allocations the expansion must fail and leave the slot empty. For
        // the larger allowances nothing is asserted about slot 1.
        if (ok < 2) {
            EXPECT_EQ(fonts[1], nullptr);
        }
        // Slot 1 may be filled by now, and a held slot is not expanded again, so everything is
        // freed before the next round. That ends the old font in slot 8 too, so held must be taken
        // from a new build.
        font_free_all();
        held = font_from_sheet_keyed(8, sheet.pixels.data(), sheet.width, sheet.height);
    }
}

}  // namespace
