// blit_test.cpp: blend565, clip_compute and the pixel blitters: the fixed
// cases, and a differential test against plain per-pixel references.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// Draws small pictures through the blitters into ScreenBuffer and compares the screen with
// expected pixels. The fixed cases pin down clip edges, flips, transparency and alpha rounding;
// the differential test runs ref_draw and real_draw from the same background and compares the two
// whole screens. The blitters take part of their input from globals: clip_effective with
// current_clip, current_sprite with sprites, and blit_alpha_plane. These must be set before each
// draw that depends on them, and BlitTest::SetUp restores the clip table and the background
// between draws.
constexpr int SW = SCREEN_WIDTH, SH = SCREEN_HEIGHT_MAX;
constexpr uint16_t BACK = 0x1234;

// Does no range check: x and y must lie on the screen, and an x equal to SW silently reads column
// 0 of the next row.
uint16_t& at(int x, int y) { return ScreenBuffer[y * SW + x]; }

// Per channel d + floor((s - d) * a / 32), written out plainly.
uint16_t ref_blend(uint16_t d, uint16_t s, int a) {
    // Works on one channel, moved down to bit 0 and masked, and returns it shifted back into
    // place.
    auto ch = [&](int shift, int mask) {
        int dc = (d >> shift) & mask, sc = (s >> shift) & mask;
        int t = (sc - dc) * a;
        // Integer division truncates towards zero, so a negative product is rounded down by hand.
        // From 31 to 0 at weight 16, t is -496 and -((496 + 31) / 32) is -16, which leaves 15;
        // plain division would give -15 and leave 16.
        int q = t >= 0 ? t / 32 : -((-t + 31) / 32);
        return (dc + q) << shift;
    };
    return static_cast<uint16_t>(ch(11, 31) | ch(5, 63) | ch(0, 31));
}

// A full-screen clip in slot 0, no sprite window, a known background.
class BlitTest : public test_support::EngineTest {
protected:
    // Also called in the middle of tests to get a fresh screen. Such a call zeroes the clip slots
    // a test has set, so they have to be written again after it.
    void SetUp() override {
        EngineTest::SetUp();
        // Clip corners are inclusive, so an all-zero rectangle is not empty: it still admits
        // screen pixel (0, 0).
        for (auto& c : clip_effective) c = {0, 0, 0, 0};
        clip_effective[0] = {0, 0, SW - 1, SH - 1};
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
    }
    void TearDown() override {
        // Releases only the records make_sprite allocated and clears their slots, so no pointer to
        // a freed record stays in the table.
        for (int i : owned_sprites) {
            std::free(sprites[i]);
            sprites[i] = nullptr;
        }
        EngineTest::TearDown();
    }
    // A sprite record that only carries a source window.
    void make_sprite(int index, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        // An occupied slot keeps its record and only gets a new window. The differential test
        // relies on this when it sets slot 300 again and again: the index enters owned_sprites
        // once and the record is freed once.
        if (!sprites[index]) {
            sprites[index] = static_cast<Sprite*>(std::calloc(1, sizeof(Sprite)));
            owned_sprites.push_back(index);
        }
        sprites[index]->window_x0 = x0;
        sprites[index]->window_y0 = y0;
        sprites[index]->window_x1 = x1;
        sprites[index]->window_y1 = y1;
    }
    std::vector<int> owned_sprites;
};

// A 16 x 1 picture whose pixel c is colour 0x0100 + c (never the key).
std::vector<uint16_t> ramp16() {
    std::vector<uint16_t> v(16);
    for (int c = 0; c < 16; ++c) v[c] = static_cast<uint16_t>(0x0100 + c);
    return v;
}

}  // namespace

TEST_F(BlitTest, Blend565) {
    // Halfway from black to white: 31 * 16 / 32 gives 15 for red and blue, 63 * 16 / 32 gives 31
    // for green, and 15, 31, 15 packs to 0x7BEF.
    EXPECT_EQ(blend565(0x0000, 0xFFFF, 16), 0x7BEF);
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 4000; ++i) {
        const auto d = static_cast<uint16_t>(rng()), s = static_cast<uint16_t>(rng());
        EXPECT_EQ(blend565(d, s, 0), d);
        EXPECT_EQ(blend565(d, s, 32), s);
        // The remainder of 33 takes in both end weights, 0 and 32.
        const int a = static_cast<int>(rng() % 33);
        ASSERT_EQ(blend565(d, s, a), ref_blend(d, s, a)) << std::hex << d << " " << s << " " << std::dec << a;
    }
}

// Every pair of channel values at every weight, through blend565 and through
// the run blend of the blitters' blend path.
TEST_F(BlitTest, BlendIsExactForEveryChannelPair) {
    // Green takes all six bits of v, red and blue the low five. Running v over 0..63 therefore
    // meets each green value once and each red or blue value twice; v = 33 gives green 33 with red
    // and blue 1.
    auto grey = [](int v) { return static_cast<uint16_t>((v & 31) << 11 | v << 5 | (v & 31)); };
    std::vector<uint16_t> row(64);
    for (int v = 0; v < 64; ++v) row[v] = grey(v);
    for (int a = 0; a <= 32; ++a) {
        for (int dv = 0; dv < 64; ++dv) {
            for (int sv = 0; sv < 64; ++sv)
                ASSERT_EQ(blend565(grey(dv), grey(sv), a), ref_blend(grey(dv), grey(sv), a)) << dv << " " << sv;
            // At 0 nothing is drawn and at 32 the source replaces the screen, so only the weights
            // 1..31 need the blend.
            if (a == 0 || a == 32) continue;
            // The 64 destination pixels share one grey while the row holds all 64 source greys, so
            // a single blit checks 64 pairs.
            std::fill(ScreenBuffer, ScreenBuffer + 64, grey(dv));
            blit_rgb565(row.data(), 64, 1, 0, 0, a);
            for (int sv = 0; sv < 64; ++sv) ASSERT_EQ(at(sv, 0), ref_blend(grey(dv), grey(sv), a)) << dv << " " << sv;
        }
    }
}

TEST_F(BlitTest, PicturesStraddlingTheScreenEdges) {
    const auto pic = ramp16();
    blit_rgb565(pic.data(), 16, 1, -5, 10, 32);
    EXPECT_EQ(at(0, 10), 0x0105);   // column 5 lands on screen column 0
    EXPECT_EQ(at(10, 10), 0x010F);
    EXPECT_EQ(at(11, 10), BACK);
    // Only picture columns 0..3 fit, on screen columns 236..239; the other twelve would run on
    // into row 21 if they were not cut off.
    blit_rgb565(pic.data(), 16, 1, 236, 20, 32);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(236 + c, 20), 0x0100 + c);
    EXPECT_EQ(at(235, 20), BACK);
    EXPECT_EQ(at(0, 21), BACK);  // nothing wrapped onto the next row
}

// Outside its clip a picture draws nothing and reads nothing: every member
// gets null pixels, palette, span lists and alpha plane.
TEST_F(BlitTest, WhollyClippedPicturesReadNothing) {
    // Slot 3 covers screen columns and rows 100..139. The placements against it miss by exactly
    // one pixel: at x = 84 a picture of width 16 ends on column 99, and at x = 140 it begins just
    // past the edge.
    clip_effective[3] = {100, 100, 139, 139};
    struct Place {
        int clip, x, y, w, h;
    } places[] = {
        {0, -16, 0, 16, 16},      {0, 240, 0, 16, 16},          {0, 0, -16, 16, 16}, {0, 0, 320, 16, 16},
        {0, -100000, 5, 16, 16},  {0, 2000000000, 5, 16, 16},   {0, 5, -2000000000, 16, 16},
        {3, 84, 110, 16, 16},     {3, 140, 110, 16, 16},        {3, 110, 140, 16, 4}, {0, 10, 10, 0, 16},
        {0, 10, 10, 16, -3},      {16, 10, 10, 16, 16},         {200, 10, 10, 16, 16},  // beyond the table
    };
    for (const Place& p : places) {
        current_clip = static_cast<uint8_t>(p.clip);
        for (int alpha : {1, 16, 32}) {
            blit_rgb565(nullptr, p.w, p.h, p.x, p.y, alpha);
            blit_rgb565_keyed(nullptr, p.w, p.h, p.x, p.y, alpha, 1, 1);
            blit_rgb565_spans(nullptr, nullptr, nullptr, p.w, p.h, p.x, p.y, alpha);
            blit_rgb565_alpha(nullptr, p.w, p.h, p.x, p.y, alpha);
            blit_rgb565_alpha_flip(nullptr, p.w, p.h, p.x, p.y, alpha, 1, 0);
            blit_rgb565_alpha_spans(nullptr, nullptr, nullptr, p.w, p.h, p.x, p.y, alpha);
            blit_indexed(nullptr, nullptr, p.w, p.h, p.x, p.y, alpha);
            blit_indexed_keyed(nullptr, nullptr, p.w, p.h, p.x, p.y, alpha, 0, 1);
            blit_indexed_spans(nullptr, nullptr, nullptr, nullptr, p.w, p.h, p.x, p.y, alpha);
            blit_glyph_mask(nullptr, 0xFFFF, p.w, p.h, p.x, p.y, static_cast<uint8_t>(alpha));
            blit_glyph_keyed(nullptr, 0, p.w, p.h, p.x, p.y, static_cast<uint8_t>(alpha));
            blit_glyph_alpha(nullptr, 0, p.w, p.h, p.x, p.y, static_cast<uint8_t>(alpha));
            // The window is half open, so it is empty once a start reaches its end. clip_window
            // holds what the last call left, so this looks at the window of blit_glyph_alpha.
            EXPECT_TRUE(clip_window.col0 >= clip_window.col1 || clip_window.row0 >= clip_window.row1);
        }
    }
    // The screen is not refilled between placements, so one look at the end finds a stray pixel
    // from any of the draws.
    for (uint16_t p : ScreenBuffer) ASSERT_EQ(p, BACK);
}

TEST_F(BlitTest, ClipWindowFollowsClipAndSpriteWindow) {
    // The clip has inclusive corners in screen coordinates, while clip_window is in picture
    // coordinates with exclusive ends. For a picture at (0, 0), columns 10..49 therefore become
    // col0 = 10 and col1 = 50.
    clip_effective[2] = {10, 20, 49, 59};
    current_clip = 2;
    clip_compute(0, 0, 100, 100);
    EXPECT_EQ(clip_window.col0, 10);
    EXPECT_EQ(clip_window.row0, 20);
    EXPECT_EQ(clip_window.col1, 50);
    EXPECT_EQ(clip_window.row1, 60);
    clip_compute(30, 40, 8, 8);  // wholly inside
    EXPECT_EQ(clip_window.col0, 0);
    EXPECT_EQ(clip_window.col1, 8);
    EXPECT_EQ(clip_window.row1, 8);
    // A sprite window is given in picture coordinates with inclusive corners, so the picture's
    // place on the screen does not shift it: columns 2..5 become col0 = 2 and col1 = 6.
    make_sprite(77, 2, 3, 5, 6);
    current_sprite = 77;
    clip_compute(30, 40, 8, 8);
    EXPECT_EQ(clip_window.col0, 2);
    EXPECT_EQ(clip_window.row0, 3);
    EXPECT_EQ(clip_window.col1, 6);
    EXPECT_EQ(clip_window.row1, 7);
    // A clip that was never set admits only screen pixel (0, 0).
    current_sprite = -1;
    current_clip = 9;
    // With the picture at (-3, -4), screen pixel (0, 0) is picture column 3, row 4, which makes
    // the window 3..4 by 4..5 with exclusive ends.
    clip_compute(-3, -4, 10, 10);
    EXPECT_EQ(clip_window.col0, 3);
    EXPECT_EQ(clip_window.col1, 4);
    EXPECT_EQ(clip_window.row0, 4);
    EXPECT_EQ(clip_window.row1, 5);
}

TEST_F(BlitTest, SpriteWindowShowsOnlyItsColumns) {
    std::vector<uint16_t> pic(16 * 16, 0x0841);
    // Window columns 4..7 of a picture drawn at x = 50 land on screen columns 54..57. All 16 rows
    // stay visible, on screen rows 60..75.
    make_sprite(5, 4, 0, 7, 15);
    current_sprite = 5;
    blit_rgb565(pic.data(), 16, 16, 50, 60, 32);
    // The scan reaches two pixels past the picture on every side, so drawing outside it would show
    // as well.
    for (int y = 58; y < 78; ++y)
        for (int x = 48; x < 68; ++x) {
            const bool inside = y >= 60 && y < 76 && x >= 54 && x <= 57;
            ASSERT_EQ(at(x, y), inside ? 0x0841 : BACK) << x << "," << y;
        }
}

// Keys, index 0, alpha byte 0 and skip runs leave the screen as it was, at every alpha.
TEST_F(BlitTest, TransparentPixelsLeaveTheScreen) {
    const uint32_t W = 8, H = 1;
    const uint16_t keyed_row[W] = {COLOUR_KEY, 0x1111, COLOUR_KEY, COLOUR_KEY, 0x2222, 0x3333, COLOUR_KEY, 0x4444};
    // One block holds W pixels of two bytes each, followed directly by W alpha bytes, hence W * 3
    // bytes.
    auto* kpx = static_cast<uint16_t*>(std::malloc(W * 3));
    std::memcpy(kpx, keyed_row, sizeof keyed_row);
    auto* kalpha = reinterpret_cast<uint8_t*>(kpx + W);
    for (uint32_t i = 0; i < W; ++i) kalpha[i] = keyed_row[i] == COLOUR_KEY ? 0 : (i % 2 ? 32 : 20);
    auto* ipx = static_cast<uint8_t*>(std::malloc(W));
    // Column 0 is a key pixel, so using the column number as index never gives a visible pixel the
    // transparent index 0.
    for (uint32_t i = 0; i < W; ++i) ipx[i] = keyed_row[i] == COLOUR_KEY ? 0 : static_cast<uint8_t>(i);
    auto* pal = static_cast<uint16_t*>(std::malloc(512));
    for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(0x5000 + i);

    // The keyed and the alpha image get separate blocks, because each image is released on its own
    // with image_free and no block is freed by hand here.
    auto* kcopy = static_cast<uint16_t*>(std::malloc(W * 3));
    std::memcpy(kcopy, kpx, W * 3);
    Image* keyed = image_make_keyed(kcopy, W, H, 0);
    Image* alpha = image_make_alpha(kpx, W, H, 0);
    Image* indexed = image_make_indexed(ipx, pal, W, H, 0);
    ASSERT_TRUE(keyed && alpha && indexed);

    using Draw = void (*)(Image*, Image*, Image*, int);
    // Every entry takes all three images and uses the one in its own format, so the loop below can
    // call them all in the same way.
    const std::pair<const char*, Draw> members[] = {
        {"rgb565_keyed", [](Image* k, Image*, Image*, int a) {
             blit_rgb565_keyed(static_cast<const uint16_t*>(k->pixels), 8, 1, 0, 0, a, 0, 0); }},
        {"rgb565_spans", [](Image* k, Image*, Image*, int a) {
             blit_rgb565_spans(static_cast<const uint16_t*>(k->pixels), k->spans, k->row_offsets, 8, 1, 0, 0, a); }},
        {"rgb565_alpha", [](Image*, Image* p, Image*, int a) {
             // The alpha members have no parameter for the alpha bytes; they take them through
             // this global, which must point to the picture's plane before the call.
             blit_alpha_plane = p->alpha_plane;
             blit_rgb565_alpha(static_cast<const uint16_t*>(p->pixels), 8, 1, 0, 0, a); }},
        {"rgb565_alpha_flip", [](Image*, Image* p, Image*, int a) {
             blit_alpha_plane = p->alpha_plane;
             blit_rgb565_alpha_flip(static_cast<const uint16_t*>(p->pixels), 8, 1, 0, 0, a, 1, 1); }},
        {"rgb565_alpha_spans", [](Image*, Image* p, Image*, int a) {
             blit_alpha_plane = p->alpha_plane;
             blit_rgb565_alpha_spans(static_cast<const uint16_t*>(p->pixels), p->spans, p->row_offsets, 8, 1, 0, 0,
                                     a); }},
        {"indexed_keyed", [](Image*, Image*, Image* i, int a) {
             blit_indexed_keyed(static_cast<const uint8_t*>(i->pixels), i->palette, 8, 1, 0, 0, a, 0, 0); }},
        {"indexed_spans", [](Image*, Image*, Image* i, int a) {
             blit_indexed_spans(static_cast<const uint8_t*>(i->pixels), i->palette, i->spans, i->row_offsets, 8, 1,
                                0, 0, a); }},
    };
    for (const auto& [name, draw] : members) {
        for (int a : {1, 16, 31, 32}) {
            SetUp();
            draw(keyed, alpha, indexed, a);
            for (uint32_t c = 0; c < W; ++c) {
                // alpha_flip mirrors the row: its transparent pixels are mirrored too.
                const uint32_t src = std::string(name) == "rgb565_alpha_flip" ? W - 1 - c : c;
                if (keyed_row[src] == COLOUR_KEY) {
                    EXPECT_EQ(at(c, 0), BACK) << name << " a=" << a << " c=" << c;
                } else if (a >= 16) {
                    // Alpha 1 is left out because a visible pixel may then keep its colour: an
                    // alpha byte of 20 scales to (1 * 20) >> 5 = 0. At 16 it scales to 10 and the
                    // pixel has to change.
                    EXPECT_NE(at(c, 0), BACK) << name << " a=" << a << " c=" << c;
                }
            }
        }
    }
    // An opaque indexed picture draws index 0 through its palette.
    SetUp();
    blit_indexed(static_cast<const uint8_t*>(indexed->pixels), indexed->palette, 8, 1, 0, 0, 32);
    EXPECT_EQ(at(0, 0), 0x5000);
    image_free(keyed);
    image_free(alpha);
    image_free(indexed);
}

// Hand-made span rows: a first skip of 0, a clip edge inside a run, a row ending on a run.
TEST_F(BlitTest, SpanRowsAgainstClipEdges) {
    std::vector<uint16_t> px(20);
    for (int c = 0; c < 20; ++c) px[c] = static_cast<uint16_t>(0x0200 + c);
    std::vector<uint8_t> idx(20);
    // Indices start at 1 because 0 is transparent. The palette is shifted by one to match, so both
    // members should show 0x0200 + c in column c.
    for (int c = 0; c < 20; ++c) idx[c] = static_cast<uint8_t>(c + 1);
    std::vector<uint16_t> pal(256);
    for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(0x0200 + i - 1);
    // Row: draw 0..5, skip 6..7, draw 8..19 (ends on a run), then the tail.
    const uint8_t spans[] = {0, 6, 2, 12, 0xFF, 0xFF, 0xFF, 0xFF};
    // The list gives skip and draw counts in turn: skip 0, draw 6, skip 2, draw 12, which adds up
    // to the 20 columns. The only row starts at offset 0.
    const uint16_t offsets[] = {0};
    struct Case {
        int16_t x0, x1;
    } clips[] = {{0, 239}, {3, 239}, {0, 2}, {3, 4}, {6, 7}, {7, 9}, {10, 14}, {19, 239}, {5, 8}};
    // The edges cut the row in different places: 3..4 lies inside the first run, 6..7 is exactly
    // the gap and shows nothing, 7..9 starts in the gap, 5..8 spans it, and 19..239 leaves only
    // the last column.
    for (const Case& k : clips) {
        for (int member = 0; member < 2; ++member) {
            SetUp();
            // Has to follow SetUp, which zeroes every clip slot.
            clip_effective[1] = {k.x0, 0, k.x1, 0};
            current_clip = 1;
            if (member == 0) blit_rgb565_spans(px.data(), spans, offsets, 20, 1, 0, 0, 32);
            else blit_indexed_spans(idx.data(), pal.data(), spans, offsets, 20, 1, 0, 0, 32);
            // Looks four columns past the picture's end, so a run drawn too far is noticed too.
            for (int c = 0; c < 24; ++c) {
                const bool drawn = c >= k.x0 && c <= k.x1 && c < 20 && !(c == 6 || c == 7);
                EXPECT_EQ(at(c, 0), drawn ? 0x0200 + c : BACK) << member << " clip " << k.x0 << ".." << k.x1 << " c=" << c;
            }
        }
    }
}

// The global alpha scales each alpha byte as (16 * byte) >> 5, which drops the remainder: 31 gives
// 496 >> 5 = 15, and 1 gives 0 and leaves the screen alone.
TEST_F(BlitTest, AlphaBlitAtSixteenHalvesAlphaBytes) {
    const int W = 5;
    auto* block = static_cast<uint16_t*>(std::malloc(W * 3));
    auto* plane = reinterpret_cast<uint8_t*>(block + W);
    const uint8_t bytes[W] = {1, 2, 32, 31, 0};
    for (int c = 0; c < W; ++c) block[c] = 0xFFFF, plane[c] = bytes[c];
    std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), 0);
    blit_alpha_plane = plane;
    blit_rgb565_alpha(block, W, 1, 0, 0, 16);
    EXPECT_EQ(at(0, 0), 0);                        // 1 -> 0: skipped
    EXPECT_EQ(at(1, 0), ref_blend(0, 0xFFFF, 1));  // 2 -> 1
    EXPECT_EQ(at(2, 0), 0x7BEF);                   // 32 -> 16
    EXPECT_EQ(at(3, 0), ref_blend(0, 0xFFFF, 15)); // 31 -> 15
    EXPECT_EQ(at(4, 0), 0);
    std::free(block);
}

// The 16-wide flipped picture at x = -4: the RGB565 members mirror the
// visible columns, the indexed member mirrors the whole picture.
TEST_F(BlitTest, FlipMappingsDifferWhenClipped) {
    const auto pic = ramp16();
    std::vector<uint8_t> idx(16);
    for (int c = 0; c < 16; ++c) idx[c] = static_cast<uint8_t>(c + 1);
    std::vector<uint16_t> pal(256);
    for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(0x0100 + i - 1);
    // An alpha byte of 32 throughout makes the alpha member copy its pixels, so its row can be
    // compared with that of the keyed member.
    std::vector<uint8_t> full_alpha(16, 32);

    blit_rgb565_keyed(pic.data(), 16, 1, -4, 0, 32, 1, 0);
    blit_alpha_plane = full_alpha.data();
    blit_rgb565_alpha_flip(pic.data(), 16, 1, -4, 1, 32, 1, 0);
    blit_indexed_keyed(idx.data(), pal.data(), 16, 1, -4, 2, 32, 1, 0);
    // Four columns are cut off, so screen column c is picture column c + 4. Mirroring within the
    // visible columns 4..15 reads source column 15 - c; mirroring the whole picture reads 15 - (c
    // + 4) = 11 - c. At c = 0 the two therefore show 0x010F and 0x010B.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(at(c, 0), 0x0100 + 15 - c) << c;
        EXPECT_EQ(at(c, 1), 0x0100 + 15 - c) << c;
        EXPECT_EQ(at(c, 2), 0x0100 + 11 - c) << c;
    }
    EXPECT_EQ(at(12, 0), BACK);

    // Unclipped, all three give the plain mirror; vertically the visible rows reverse.
    std::vector<uint16_t> tall(3 * 2);
    for (int i = 0; i < 6; ++i) tall[i] = static_cast<uint16_t>(0x0300 + i);  // (c, r) = r * 2 + c
    SetUp();
    // Written after SetUp, which would zero slot 1 again. The picture's three rows lie on screen
    // rows 10..12, so row 0 is hidden and rows 1 and 2 stay visible.
    clip_effective[1] = {0, 11, 239, 319};  // cuts picture row 0 of a picture at y = 10
    current_clip = 1;
    blit_rgb565_keyed(tall.data(), 2, 3, 0, 10, 32, 0, 1);
    // visible rows 1..2 reversed: screen row 11 shows source row 2, row 12 shows row 1
    EXPECT_EQ(at(0, 11), 0x0304);
    EXPECT_EQ(at(0, 12), 0x0302);
    EXPECT_EQ(at(0, 10), BACK);
}

TEST_F(BlitTest, GlyphMaskAtFullAlphaOnlyTouchesMaskedPixels) {
    const uint16_t mask[4] = {0, 0xFFFF, 0xFFFF, 0};
    blit_glyph_mask(mask, 0x07E0, 4, 1, 10, 10, 32);
    EXPECT_EQ(at(10, 10), BACK);
    EXPECT_EQ(at(11, 10), 0x07E0);
    EXPECT_EQ(at(12, 10), 0x07E0);
    EXPECT_EQ(at(13, 10), BACK);
    // Below full alpha the selected pixels blend from the screen. BACK has red 2, green 17, blue
    // 20; at weight 8 towards pure green they become 1, 28 and 15, red because -16 / 32 rounds
    // down to -1.
    blit_glyph_mask(mask, 0x07E0, 4, 1, 10, 11, 8);
    EXPECT_EQ(at(10, 11), BACK);
    EXPECT_EQ(at(11, 11), ref_blend(BACK, 0x07E0, 8));
    blit_glyph_mask(mask, 0x07E0, 4, 1, 10, 12, 0);
    EXPECT_EQ(at(11, 12), BACK);
}

TEST_F(BlitTest, FullWidthPictureIsOneBlock) {
    std::vector<uint16_t> pic(240 * 400);
    // Neighbouring columns differ by 7 and neighbouring rows by 1680, so a copy that is off by a
    // column or a row gives a different colour.
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<uint16_t>(i * 7);
    clip_effective[1] = {0, 5, 239, 300};
    current_clip = 1;
    // Picture rows and screen rows are both 240 pixels wide, so the visible part is contiguous in
    // both. Screen row y shows picture row y + 50: the clip's rows 5..300 take picture rows
    // 55..350.
    blit_rgb565(pic.data(), 240, 400, 0, -50, 32);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
            const uint16_t want = y >= 5 && y <= 300 ? pic[(y + 50) * 240 + x] : BACK;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
}

// Alpha outside 1..32: 0 and below draw nothing, above 32 draws as 32.
TEST_F(BlitTest, GlobalAlphaOutOfRange) {
    const auto pic = ramp16();
    for (int a : {0, -1, -32}) blit_rgb565(pic.data(), 16, 1, 0, 0, a);
    EXPECT_EQ(at(0, 0), BACK);
    blit_rgb565(pic.data(), 16, 1, 0, 1, 40);
    // Column 3 has exactly its picture colour with no trace of BACK, which shows that 40 copied as
    // 32 does.
    EXPECT_EQ(at(3, 1), 0x0103);
    const uint16_t mask[1] = {0xFFFF};
    blit_glyph_mask(mask, 0x001F, 1, 1, 0, 2, 200);
    EXPECT_EQ(at(0, 2), 0x001F);
}

// ---------------------------------------------------------------------------
// Differential test: every member against a plain per-pixel reference over
// random pictures, positions, clip rectangles, sprite windows, flips, alphas.
// ---------------------------------------------------------------------------
namespace {

// The order must match MEMBER_NAMES, which is indexed by these values, and M_COUNT has to stay
// last because it sizes that table and ends the test loop. A new member also needs a case in both
// ref_draw and real_draw: their default draws nothing, so with neither the two screens would
// simply agree.
enum Member {
    M_RGB565, M_RGB565_KEYED, M_RGB565_SPANS, M_ALPHA, M_ALPHA_FLIP, M_ALPHA_SPANS,
    M_INDEXED, M_INDEXED_KEYED, M_INDEXED_SPANS, M_GLYPH_MASK, M_GLYPH_KEYED, M_GLYPH_ALPHA, M_COUNT
};
const char* const MEMBER_NAMES[M_COUNT] = {
    "rgb565", "rgb565_keyed", "rgb565_spans", "rgb565_alpha", "rgb565_alpha_flip", "rgb565_alpha_spans",
    "indexed", "indexed_keyed", "indexed_spans", "glyph_mask", "glyph_keyed", "glyph_alpha"};

// One random picture in every format, with the same shape: `frames` frames of w x h.
struct Picture {
    int w = 0, h = 0, frames = 0;
    Image* keyed = nullptr;    // RGB565 with spans
    Image* alpha = nullptr;    // RGB565 + alpha plane with spans
    Image* indexed = nullptr;  // 8-bit with spans
    std::vector<uint16_t> mask_glyph, keyed_glyph, alpha_glyph;  // one frame each

    Picture(std::mt19937& rng, int w_, int h_, int frames_) : w(w_), h(h_), frames(frames_) {
        // The frames are stacked into one tall strip, so n counts the pixels of them all.
        const size_t n = size_t(w) * h * frames;
        auto* kp = static_cast<uint16_t*>(std::malloc(n * 2 + 1));
        auto* ap = static_cast<uint16_t*>(std::malloc(n * 3 + 1));
        auto* ip = static_cast<uint8_t*>(std::malloc(n + 1));
        auto* pal = static_cast<uint16_t*>(std::malloc(512));
        // The alpha bytes follow straight after the n pixels in the same block, which is why that
        // block has three bytes per pixel.
        auto* plane = reinterpret_cast<uint8_t*>(ap + n);
        for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(rng());
        auto colour = [&] { return static_cast<uint16_t>(rng() % 0xF81F); };  // never the key
        // Rows are made of runs of one class so that span lists have real runs.
        for (size_t row = 0; row < size_t(h) * frames; ++row) {
            int c = 0;
            while (c < w) {
                // The run length and class are drawn once and used for all three formats. A class
                // 0 run is thus transparent in each: key colour, index 0 and alpha byte 0. The
                // inner loop cuts a run off at the end of its row.
                const int len = 1 + int(rng() % 12);
                const int cls = int(rng() % 4);
                for (int k = 0; k < len && c < w; ++k, ++c) {
                    const size_t i = row * w + c;
                    kp[i] = cls == 0 ? COLOUR_KEY : colour();
                    // Visible pixels get 1..255, since index 0 is kept for transparency.
                    ip[i] = cls == 0 ? 0 : static_cast<uint8_t>(1 + rng() % 255);
                    // alpha classes: 0 transparent, 1 blended, 2 solid, 3 key colour at any alpha
                    ap[i] = cls == 3 && rng() % 3 == 0 ? COLOUR_KEY : colour();
                    // Class 3 can pair the key colour with a non-zero alpha byte. That separates
                    // the alpha members: the span member skips such a pixel, while the plain and
                    // flipped ones draw it.
                    plane[i] = cls == 0 ? 0 : cls == 1 ? static_cast<uint8_t>(1 + rng() % 31)
                             : cls == 2 ? 32 : static_cast<uint8_t>(rng() % 33);
                }
            }
        }
        // Each image is built as one picture of height h * frames, so its row offsets run over the
        // whole strip and row r of a frame is entry frame * h + r.
        keyed = image_make_keyed(kp, w, h * frames, 0);
        alpha = image_make_alpha(ap, w, h * frames, 0);
        indexed = image_make_indexed(ip, pal, w, h * frames, 0);
        const size_t g = size_t(w) * h;
        mask_glyph.resize(g);
        // Two planes of g entries each: the colours first, then the mask or alpha of the same
        // pixels at g + i.
        keyed_glyph.resize(2 * g);
        alpha_glyph.resize(2 * g);
        for (size_t i = 0; i < g; ++i) {
            mask_glyph[i] = rng() % 2 ? 0xFFFF : 0;
            keyed_glyph[i] = static_cast<uint16_t>(rng());
            keyed_glyph[g + i] = rng() % 2 ? 0xFFFF : 0;
            alpha_glyph[i] = static_cast<uint16_t>(rng());
            // A third of the entries are set to 32 outright; a plain draw from 0..32 would seldom
            // reach the case where the pixel is copied.
            alpha_glyph[g + i] = static_cast<uint16_t>(rng() % 3 == 0 ? 32 : rng() % 33);
        }
    }
    ~Picture() {
        image_free(keyed);
        image_free(alpha);
        image_free(indexed);
    }
    // The destructor frees the three images, so a copy would free them a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

// In picture coordinates: c0 and r0 are the first visible column and row, c1 and r1 lie one past
// the last.
struct Window {
    int c0, r0, c1, r1;
};

// The visible window, straight from its definition.
Window ref_window(int x, int y, int w, int h) {
    // A slot beyond the table has no rectangle to read; the zero window is empty and nothing is
    // drawn.
    if (current_clip >= CLIP_COUNT) return {0, 0, 0, 0};
    const ClipRect& e = clip_effective[current_clip];
    Window v;
    // A clip starting at column 10 with the picture at x = 4 hides six columns, so c0 is 6.
    v.c0 = e.x0 > x ? e.x0 - x : 0;
    // e.x1 is the last visible column, hence the + 1. A picture 16 wide at x = 230 against a clip
    // ending at 239 gives 239 - 230 + 1 = 10, so columns 0..9 show. For a picture beyond an edge
    // the start reaches or passes the end, and the loops over the window do not run.
    v.c1 = x + w > e.x1 ? e.x1 - x + 1 : w;
    v.r0 = e.y0 > y ? e.y0 - y : 0;
    v.r1 = y + h > e.y1 ? e.y1 - y + 1 : h;
    // Narrows the window further. The sprite's corners are already picture coordinates, so they
    // are not moved by x and y; only their inclusive ends need the + 1.
    if (current_sprite != -1) {
        const Sprite& s = *sprites[current_sprite];
        v.c0 = std::max(v.c0, int(s.window_x0));
        v.r0 = std::max(v.r0, int(s.window_y0));
        v.c1 = std::min(v.c1, s.window_x1 + 1);
        v.r1 = std::min(v.r1, s.window_y1 + 1);
    }
    return v;
}

// One member drawn pixel by pixel into `screen`.
void ref_draw(uint16_t* screen, Member m, const Picture& p, int frame, int x, int y, int alpha, bool fx, bool fy,
              uint16_t colour) {
    const int w = p.w, h = p.h;
    if (alpha <= 0) return;
    const Window v = ref_window(x, y, w, h);
    // fx and fy are passed to every member, but only these three have flip parameters; the others
    // must ignore them here too.
    const bool flips = m == M_RGB565_KEYED || m == M_ALPHA_FLIP || m == M_INDEXED_KEYED;
    const auto* kpx = static_cast<const uint16_t*>(p.keyed->pixels);
    const auto* apx = static_cast<const uint16_t*>(p.alpha->pixels);
    const auto* ipx = static_cast<const uint8_t*>(p.indexed->pixels);
    const uint8_t* plane = p.alpha->alpha_plane;
    const uint16_t* pal = p.indexed->palette;
    const size_t g = size_t(w) * h;
    for (int r = v.r0; r < v.r1; ++r) {
        for (int c = v.c0; c < v.c1; ++c) {
            int sr = r, sc = c;
            // Rows are mirrored within the visible window for all three flipping members: with
            // rows 1 and 2 visible, row 1 reads row 1 + 3 - 1 - 1 = 2.
            if (flips && fy) sr = v.r0 + v.r1 - 1 - r;
            // Columns differ by member. With columns 4..15 of 16 visible, column 4 reads column 15
            // when mirrored within the window, but column 11 in the indexed member, which mirrors
            // the whole picture.
            if (flips && fx) sc = m == M_INDEXED_KEYED ? w - 1 - c : v.c0 + v.c1 - 1 - c;
            const size_t i = (size_t(frame) * h + sr) * w + sc;  // in the strip
            // Glyph data holds a single frame, so its index leaves the frame number out.
            const size_t gi = size_t(sr) * w + sc;               // in a glyph
            // There is no bounds check here; the write stays on the screen because the test only
            // uses clip rectangles that lie on it.
            uint16_t& d = screen[(y + r) * SW + x + c];
            auto plain = [&](uint16_t s) { d = alpha == 32 ? s : ref_blend(d, s, alpha); };
            auto weighted = [&](uint16_t s, int a) {
                if (a == 32) d = s;
                else if (a != 0) d = ref_blend(d, s, a);
            };
            switch (m) {
            case M_RGB565: plain(kpx[i]); break;
            case M_RGB565_KEYED:
            case M_RGB565_SPANS:
                if (kpx[i] != COLOUR_KEY) plain(kpx[i]);
                break;
            case M_ALPHA:
            // Here the key colour has no meaning, only the weight counts: a global alpha of 31
            // with a byte of 16 gives 496 >> 5 = 15.
            case M_ALPHA_FLIP: weighted(apx[i], alpha == 32 ? plane[i] : (alpha * plane[i]) >> 5); break;
            case M_ALPHA_SPANS:
                // The span member leaves out key-coloured pixels whatever their alpha byte is,
                // unlike the two cases above.
                if (plane[i] == 0 || apx[i] == COLOUR_KEY) break;
                if (plane[i] == 32) d = alpha == 32 ? apx[i] : ref_blend(d, apx[i], alpha);
                else d = ref_blend(d, apx[i], alpha == 32 ? plane[i] : (alpha * plane[i]) >> 5);
                break;
            case M_INDEXED: plain(pal[ipx[i]]); break;
            case M_INDEXED_KEYED:
            case M_INDEXED_SPANS:
                if (ipx[i] != 0) plain(pal[ipx[i]]);
                break;
            case M_GLYPH_MASK: {
                const uint16_t mk = p.mask_glyph[gi];
                // At full alpha the mask selects bit by bit between colour and screen; below it, a
                // mask that is not zero just turns the blend on. With masks of 0 or 0xFFFF both
                // ways pick the same pixels.
                if (alpha == 32) d = static_cast<uint16_t>((colour & mk) | (d & ~mk));
                else if (mk) d = ref_blend(d, colour, alpha);
                break;
            }
            case M_GLYPH_KEYED: {
                const uint16_t col = p.keyed_glyph[gi], mk = p.keyed_glyph[g + gi];
                if (alpha == 32) d = static_cast<uint16_t>((col & mk) | (d & ~mk));
                else if (mk) d = ref_blend(d, col, alpha);
                break;
            }
            case M_GLYPH_ALPHA: {
                // Reaches 32 only when both factors are 32. A weight of 0 needs no case of its
                // own, because ref_blend then returns d unchanged.
                const int a = (alpha * p.alpha_glyph[g + gi]) >> 5;
                d = a == 32 ? p.alpha_glyph[gi] : ref_blend(d, p.alpha_glyph[gi], a);
                break;
            }
            default: break;
            }
        }
    }
}

// The real member, drawing frame `frame`.
void real_draw(Member m, const Picture& p, int frame, int x, int y, int alpha, bool fx, bool fy, uint16_t colour) {
    const int w = p.w, h = p.h;
    // Skips the pixels of the frames before this one. The same count serves the pixels, the
    // indices and the alpha bytes, since each pointer moves in its own element size.
    const size_t f = size_t(frame) * w * h;
    const auto* kpx = static_cast<const uint16_t*>(p.keyed->pixels) + f;
    const auto* apx = static_cast<const uint16_t*>(p.alpha->pixels) + f;
    const auto* ipx = static_cast<const uint8_t*>(p.indexed->pixels) + f;
    const uint8_t a8 = static_cast<uint8_t>(alpha);
    switch (m) {
    case M_RGB565: blit_rgb565(kpx, w, h, x, y, alpha); break;
    case M_RGB565_KEYED: blit_rgb565_keyed(kpx, w, h, x, y, alpha, fx, fy); break;
    case M_RGB565_SPANS:
        // Only the row offsets move on to the frame, by frame * h rows. The span list is passed
        // from its start, because the offsets were built over the whole strip.
        blit_rgb565_spans(kpx, p.keyed->spans, p.keyed->row_offsets + frame * h, w, h, x, y, alpha);
        break;
    case M_ALPHA:
        // Set again before each alpha draw: the plane must move to the same frame as the pixels,
        // and the global keeps its old value otherwise.
        blit_alpha_plane = p.alpha->alpha_plane + f;
        blit_rgb565_alpha(apx, w, h, x, y, alpha);
        break;
    case M_ALPHA_FLIP:
        blit_alpha_plane = p.alpha->alpha_plane + f;
        blit_rgb565_alpha_flip(apx, w, h, x, y, alpha, fx, fy);
        break;
    case M_ALPHA_SPANS:
        blit_alpha_plane = p.alpha->alpha_plane + f;
        blit_rgb565_alpha_spans(apx, p.alpha->spans, p.alpha->row_offsets + frame * h, w, h, x, y, alpha);
        break;
    case M_INDEXED: blit_indexed(ipx, p.indexed->palette, w, h, x, y, alpha); break;
    case M_INDEXED_KEYED: blit_indexed_keyed(ipx, p.indexed->palette, w, h, x, y, alpha, fx, fy); break;
    case M_INDEXED_SPANS:
        blit_indexed_spans(ipx, p.indexed->palette, p.indexed->spans, p.indexed->row_offsets + frame * h, w, h, x,
                           y, alpha);
        break;
    case M_GLYPH_MASK: blit_glyph_mask(p.mask_glyph.data(), colour, w, h, x, y, a8); break;
    case M_GLYPH_KEYED: blit_glyph_keyed(p.keyed_glyph.data(), colour, w, h, x, y, a8); break;
    case M_GLYPH_ALPHA: blit_glyph_alpha(p.alpha_glyph.data(), colour, w, h, x, y, a8); break;
    default: break;
    }
}

// A coordinate for a picture of size `size` against the clip span lo..hi:
// inside, straddling either edge, covering both, or wholly outside.
int place(std::mt19937& rng, int lo, int hi, int size) {
    // Picks evenly from a..b with both ends included, and returns a when the range is reversed, as
    // happens when a picture does not fit.
    auto in = [&](int a, int b) { return a >= b ? a : a + int(rng() % uint32_t(b - a + 1)); };
    switch (rng() % 7) {
    case 0: return in(lo, std::max(lo, hi - size + 1));  // inside when it fits
    case 1: return in(lo - size + 1, lo);                 // straddles the low edge
    case 2: return in(hi - size + 1, hi);                 // straddles the high edge
    // For lo = 100 and size 16 this gives 64..84; at 84 the picture ends on column 99, directly
    // before the span.
    case 3: return in(lo - size - 20, lo - size);         // wholly before
    case 4: return in(hi + 1, hi + 20);                   // wholly after
    // A picture of width 255 against 0..239 gets -21..5. At -10 it covers columns -10..244 and so
    // hangs over both edges.
    case 5: return in(hi - size - 5, lo + 5);             // covers both edges when larger
    default: return in(-size - 4, SW + 4);
    }
}

}  // namespace

TEST_F(BlitTest, EveryMemberMatchesItsPerPixelReference) {
    std::mt19937 rng(20261222);
    // Static because two whole screens are a lot to put on the stack.
    static uint16_t background[SW * SH], expected[SW * SH];
    for (auto& p : background) p = static_cast<uint16_t>(rng());
    const int alphas[] = {1, 16, 31, 32};
    // These sizes come first, before the random ones. They include a picture as wide as the
    // screen, one wider than it and a single pixel.
    const int sizes[][2] = {{1, 1}, {16, 16}, {50, 50}, {7, 3}, {240, 20}, {255, 6}, {3, 40}};

    // 160 pictures with 4 placements, 12 members and 4 alphas come to 30720 comparisons of the
    // whole screen.
    for (int pic_no = 0; pic_no < 160; ++pic_no) {
        int w, h;
        if (pic_no < int(std::size(sizes))) {
            w = sizes[pic_no][0], h = sizes[pic_no][1];
        } else {
            w = 1 + int(rng() % 64), h = 1 + int(rng() % 24);
        }
        const int frames = 1 + int(rng() % 3);
        Picture pic(rng, w, h, frames);
        ASSERT_TRUE(pic.keyed && pic.alpha && pic.indexed);

        for (int placement = 0; placement < 4; ++placement) {
            // Clip: full screen, a random rectangle, or an empty one; in a random slot.
            const uint8_t slot = static_cast<uint8_t>(rng() % CLIP_COUNT);
            ClipRect e{0, 0, SW - 1, SH - 1};
            // Kinds 0 and 1 keep the full screen. The corners of the others are drawn from 0..SW -
            // 1 and 0..SH - 1, which keeps the writes of ref_draw inside its buffer.
            const int kind = int(rng() % 6);
            if (kind >= 2) {
                int x0 = int(rng() % SW), x1 = int(rng() % SW), y0 = int(rng() % SH), y1 = int(rng() % SH);
                if (kind < 5) std::tie(x0, x1) = std::minmax(x0, x1), std::tie(y0, y1) = std::minmax(y0, y1);
                e = {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)};
            }
            // Sprite window: none, or a random window inside the frame.
            int16_t sprite = -1;
            if (rng() % 3 == 0) {
                int a = int(rng() % w), b = int(rng() % w), c = int(rng() % h), d = int(rng() % h);
                if (rng() % 8) std::tie(a, b) = std::minmax(a, b), std::tie(c, d) = std::minmax(c, d);
                make_sprite(300, int16_t(a), int16_t(c), int16_t(b), int16_t(d));
                sprite = 300;
            }
            const int x = place(rng, std::max<int>(e.x0, 0), std::min<int>(e.x1, SW - 1), w);
            const int y = place(rng, std::max<int>(e.y0, 0), std::min<int>(e.y1, SH - 1), h);
            const int frame = int(rng() % frames);
            const bool fx = rng() % 2, fy = rng() % 2;
            const auto colour = static_cast<uint16_t>(rng());

            for (int m = 0; m < M_COUNT; ++m) {
                for (int alpha : alphas) {
                    // The clip and sprite globals are set again for every draw, so a member that
                    // changed them could not affect the next one.
                    clip_effective[slot] = e;
                    current_clip = slot;
                    current_sprite = sprite;
                    // Both buffers start from the same random background, so a pixel that should
                    // have stayed untouched is compared as well, not only the picture's area.
                    std::memcpy(ScreenBuffer, background, sizeof background);
                    std::memcpy(expected, background, sizeof background);
                    ref_draw(expected, Member(m), pic, frame, x, y, alpha, fx, fy, colour);
                    real_draw(Member(m), pic, frame, x, y, alpha, fx, fy, colour);
                    if (std::memcmp(expected, ScreenBuffer, sizeof background) == 0) continue;
                    // The search needs no end check, because memcmp has just found a difference.
                    int first = 0;
                    while (expected[first] == ScreenBuffer[first]) ++first;
                    // FAIL returns from the test, so the first mismatch is the only one reported;
                    // the picture is released by its destructor on the way out.
                    FAIL() << MEMBER_NAMES[m] << " picture " << w << "x" << h << " frame " << frame << "/" << frames
                           << " at " << x << "," << y << " alpha " << alpha << " flips " << fx << fy << " clip "
                           << e.x0 << "," << e.y0 << ".." << e.x1 << "," << e.y1 << " sprite " << sprite
                           << ": first difference at screen " << first % SW << "," << first / SW << " want "
                           << std::hex << expected[first] << " got " << ScreenBuffer[first];
                }
            }
        }
    }
}

// compose_frame draws one bitmap layer of each format through the blitters.
TEST_F(BlitTest, ComposeFrameDrawsBitmapLayersOfEveryFormat) {
    layer_free_all();
    clip_rects[0] = {0, 0, SW - 1, SH - 1};
    viewport = {0, 0, SW - 1, SH - 1};
    // With the background cleared to black, a transparent pixel reads 0x0000 and a blended one is
    // a blend from 0.
    clear_background = 1;
    background_colour = 0x0000;
    fade_level = 32;
    layer_render_hook = nullptr;

    // RGB565, keyed: pixel 1 is the key.
    uint16_t rgb[4] = {0xF800, COLOUR_KEY, 0x07E0, 0x001F};
    // 8-bit, keyed: index 0 is transparent.
    uint8_t idx[4] = {1, 0, 2, 3};
    uint16_t pal[256] = {};
    // Entry 0 is white, so index 0 shows up plainly where it is drawn and would stand out where it
    // should be transparent.
    pal[0] = 0xFFFF, pal[1] = 0x0841, pal[2] = 0x1082, pal[3] = 0x2104;
    // RGB565 with alpha bytes 32, 0, 16, 1 behind the pixels.
    uint16_t alpha_block[4 + 2] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const uint8_t alpha_bytes[4] = {32, 0, 16, 1};
    // The last two words of the block take the four alpha bytes, directly behind the four pixels.
    std::memcpy(alpha_block + 4, alpha_bytes, 4);

    const LayerDesc d_rgb{LAYER_BITMAP, IMAGE_RGB565, 4, 1, 0, 0};
    const LayerDesc d_idx{LAYER_BITMAP, IMAGE_INDEXED, 4, 1, 0, 0};
    const LayerDesc d_alpha{LAYER_BITMAP, IMAGE_RGB565_ALPHA, 4, 1, 0, 0};
    // Differs from d_idx only in the fifth value. With the same indices and palette, column 1 then
    // shows palette entry 0 instead of the background.
    const LayerDesc d_opaque_idx{LAYER_BITMAP, IMAGE_INDEXED, 4, 1, 1, 0};
    layer_create_from_desc(0, &d_rgb, rgb, nullptr, nullptr);
    layer_create_from_desc(1, &d_idx, idx, nullptr, pal);
    layer_create_from_desc(2, &d_alpha, alpha_block, nullptr, nullptr);
    layer_create_from_desc(3, &d_opaque_idx, idx, nullptr, pal);
    // The layers lie ten columns apart and do not overlap; the check below finds layer l at column
    // 10 * (l + 1).
    layer_set_position(0, 10, 5);
    layer_set_position(1, 20, 5);
    layer_set_position(2, 30, 5);
    layer_set_position(3, 40, 5);

    compose_frame(0, 1023);
    const uint16_t want[4][4] = {
        {0xF800, 0x0000, 0x07E0, 0x001F},
        {0x0841, 0x0000, 0x1082, 0x2104},
        {0xFFFF, 0x0000, 0x7BEF, ref_blend(0, 0xFFFF, 1)},
        {0x0841, 0xFFFF, 0x1082, 0x2104},  // opaque: index 0 drawn through the palette
    };
    for (int l = 0; l < 4; ++l)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(at(10 * (l + 1) + c, 5), want[l][c]) << "layer " << l << " c=" << c;

    // The layer's alpha blends the whole bitmap.
    layers[0].alpha = 16;
    // The background is cleared again for this frame, so the blend starts from black and not from
    // the first frame's pixels: red 31 at weight 16 becomes 15, which is 0x7800.
    compose_frame(0, 1023);
    EXPECT_EQ(at(10, 5), ref_blend(0, 0xF800, 16));
    EXPECT_EQ(at(11, 5), 0x0000);
    // The layers were made from arrays local to this test, so they are released before those
    // arrays go out of scope.
    layer_free_all();
}
