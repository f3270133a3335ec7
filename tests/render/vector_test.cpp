// vector_test.cpp: the primitive drawers pixel for pixel, their edge cases,
// the display lists and their ownership, and drawing through the compositor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include "render/vector_impl.h"
#include "support/engine_reset.h"

using namespace handheld;

namespace {

using namespace vector_detail;

// Draws small known shapes into ScreenBuffer and compares the result with hand-worked pixel sets,
// counts and blends. VectorTest gives the tests a black screen, freshly computed clips and a
// counted node allocator; changed() and pixel() then read back what a drawer left. Some tests call
// the drawers directly, others put nodes on a layer and go through vector_layer_render or
// compose_frame, so both paths are held to the same pixels. The list tests follow the links from
// display_list and match them against live_nodes. A changed clip takes effect only after
// apply_clips(), and the screen must be blacked again before a second drawing is compared.
constexpr int SW = SCREEN_WIDTH, SH = SCREEN_HEIGHT_MAX;
// Doubles as the "nothing drawn" mark in changed(), so a test's inks must differ from it, also
// after blending.
constexpr uint16_t BACK = 0x0000;
constexpr uint16_t INK = 0xFFFF;
constexpr uint16_t FILL = 0x07E0;

// Bounds are not checked: x must lie in 0..SW-1 and y in 0..SH-1.
uint16_t pixel(int x, int y) { return ScreenBuffer[y * SW + x]; }

// The pixels that differ from BACK, as (x, y) pairs.
std::set<std::pair<int, int>> changed() {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x)
            if (pixel(x, y) != BACK) s.insert({x, y});
    return s;
}

// Live node blocks, counted through the allocation seam.
int live_nodes = 0;
// Stays in force until a test clears it, so several adds in a row can be made to fail.
bool fail_next_allocation = false;
void* counting_allocate(size_t bytes) {
    // Returns before the count goes up, so live_nodes holds only blocks that were really handed
    // out and will come back through counting_release.
    if (fail_next_allocation) return nullptr;
    ++live_nodes;
    return std::malloc(bytes);
}
void counting_release(void* block) {
    --live_nodes;
    std::free(block);
}

// A whole-screen viewport and clip 0, a cleared screen, counted nodes.
class VectorTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        background_colour = BACK;
        line_antialias = 1;
        live_nodes = 0;
        fail_next_allocation = false;
        // The third entry stays null here, where the property test puts a buffer of its own; these
        // tests read ScreenBuffer.
        vector_seams = {counting_allocate, counting_release, nullptr};
        apply_clips();
        // Comes after apply_clips(), which composes a frame, so the test starts from BACK whatever
        // that frame left on the screen.
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
    }
    void TearDown() override {
        // Frees the layers while the counting release is still installed; a node that some path
        // forgot then shows up as a count above 0.
        layer_free_all();
        EXPECT_EQ(live_nodes, 0);
        EngineTest::TearDown();
    }
    // Compute the effective clips for the current viewport and clip rectangles.
    static void apply_clips() {
        // Background clearing is off just for this frame and the depth range is cut to the last
        // depth, since only the clip computation is wanted. The current clip and sprite are set
        // afterwards, so direct drawer calls start from clip 0 and no sprite.
        clear_background = 0;
        compose_frame(DEPTH_COUNT - 1, DEPTH_COUNT - 1);
        clear_background = 1;
        current_clip = 0;
        current_sprite = -1;
    }
};

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

struct LineDrawer {
    const char* name;
    // The signature shared by all four drawers; the blended ones take an alpha as well and so need
    // the wrappers below.
    void (*draw)(int32_t, int32_t, int32_t, int32_t, uint16_t);
};
// Fixes alpha at 16 of 32, half strength, so a blended pixel differs from both BACK and INK.
void line_blend_16(int32_t a, int32_t b, int32_t c, int32_t d, uint16_t k) { draw_line_blend(a, b, c, d, k, 16); }
void line_aa_blend_16(int32_t a, int32_t b, int32_t c, int32_t d, uint16_t k) {
    draw_line_aa_blend(a, b, c, d, k, 16);
}
const LineDrawer LINE_DRAWERS[] = {{"Plain", draw_line},
                                   {"Blend", line_blend_16},
                                   {"Antialiased", draw_line_aa},
                                   {"AntialiasedBlend", line_aa_blend_16}};

class LineDrawers : public VectorTest, public ::testing::WithParamInterface<LineDrawer> {};

TEST_P(LineDrawers, EqualEndPointsDrawOnePixel) {
    GetParam().draw(37, 91, 37, 91, INK);
    // The drawer's name picks the expected colour: "Blend" and "AntialiasedBlend" contain the word
    // and must give the half mix, the other two plain INK.
    const uint16_t expected = std::string(GetParam().name).find("Blend") != std::string::npos
                                  ? blend565(BACK, INK, 16)
                                  : INK;
    EXPECT_EQ(changed(), (std::set<std::pair<int, int>>{{37, 91}}));
    EXPECT_EQ(pixel(37, 91), expected);
}

// Viewport (20, 30)-(200, 250): the cut lines of every drawer.
struct ClipCase {
    const char* name;
    int32_t x0, y0, x1, y1;
    // Holds for all four drawers alike, as the lines that remain visible are vertical and so have
    // no antialiased neighbours.
    size_t pixels;  // pixels drawn
};
// The viewport's edges are inclusive: the vertical cut keeps rows 30 to 250, 250 - 30 + 1 = 221
// pixels. The last row and column are not treated alike: a horizontal line on row 250 draws
// nothing, while a vertical one on column 200 draws its 21 pixels.
const ClipCase CLIP_CASES[] = {
    {"BothLeftOfViewport", 0, 40, 19, 100, 0},
    {"BothOnOrRightOfLastColumn", 200, 40, 230, 100, 0},
    {"BothAboveViewport", 40, 0, 100, 29, 0},
    {"BothOnOrBelowLastRow", 40, 250, 100, 300, 0},
    {"HorizontalOnLastRow", 40, 250, 100, 250, 0},
    {"VerticalOnLastColumn", 200, 100, 200, 120, 21},
    {"VerticalCutToRows", 50, 0, 50, 400, 221},
};

class LineClip : public VectorTest, public ::testing::WithParamInterface<std::tuple<ClipCase, LineDrawer>> {};

// Runs 7 cases times 4 drawers. The bounds check alone would pass on an empty screen, so the pixel
// count is compared too.
TEST_P(LineClip, DrawsOnlyInsideTheViewport) {
    const auto& [c, drawer] = GetParam();
    viewport_set(20, 30, 200, 250);
    drawer.draw(c.x0, c.y0, c.x1, c.y1, INK);
    const auto px = changed();
    for (const auto& [x, y] : px) {
        EXPECT_TRUE(x >= 20 && x <= 200 && y >= 30 && y <= 250) << x << "," << y;
    }
    EXPECT_EQ(px.size(), c.pixels);
}

// A line flatter than 1 in 1024 crossing the top or bottom edge is cut
// where it crosses, without a division by a slope of 0.
TEST_F(VectorTest, FlatLineCrossingTopEdgeIsCutAtTheCrossing) {
    int32_t x0 = -4000, y0 = 10, x1 = 100, y1 = 13;  // one row up per ~1368 columns
    viewport_set(0, 12, 239, 319);
    // clip_line cuts the end points in place and returns whether anything is left, so the
    // variables hold the cut line from here on.
    ASSERT_TRUE(clip_line(x0, y0, x1, y1));
    EXPECT_EQ(y0, 12);
    EXPECT_EQ(y1, 13);
    EXPECT_GE(x0, 0);
    EXPECT_LE(x0, x1);
    EXPECT_EQ(x1, 100);
    int32_t b0 = -2000, c0 = 318, b1 = 100, c1 = 320;  // and the bottom edge
    // The line falls 2 rows over 2100 columns. Its end must come up from row 320 to the last row,
    // 319, while the start, far off to the left, keeps row 318.
    viewport_set(0, 0, 239, 319);
    ASSERT_TRUE(clip_line(b0, c0, b1, c1));
    EXPECT_EQ(c0, 318);
    EXPECT_EQ(c1, 319);
    EXPECT_GE(b1, 0);
    EXPECT_LE(b1, 100);
}

TEST_F(VectorTest, ExtremeEndPointsDrawOnlyTheVisiblePart) {
    // The x distance is 2^32 - 1, more than an int32_t can hold, so the drawers must take
    // differences in a wider type.
    draw_line(INT32_MIN, 5, INT32_MAX, 300, INK);
    draw_line_aa(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INK);
    draw_line_aa(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INK);
    for (const auto& [x, y] : changed()) EXPECT_TRUE(x >= 0 && x < SW && y >= 0 && y < SH);
}

TEST_F(VectorTest, BresenhamStepsAsExpected) {
    draw_line(0, 0, 5, 2, INK);
    // The ideal y is 0.4 per column: 0, 0.4, 0.8, 1.2, 1.6, 2. Rounded to the nearest row that
    // gives 0, 0, 1, 1, 2, 2.
    EXPECT_EQ(changed(), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
}

struct StraightCase {
    const char* name;
    int32_t x0, y0, x1, y1;
};
// In each case one of dx and dy is 0 or both have the same size (30 by 30, 20 by 20), so the line
// runs exactly through pixel centres and has no fraction to share between two pixels.
const StraightCase STRAIGHT_CASES[] = {
    {"Horizontal", 10, 20, 30, 20}, {"Vertical", 40, 5, 40, 60}, {"DiagonalDownRight", 50, 50, 80, 80},
    {"DiagonalDownLeft", 90, 10, 60, 40}, {"DiagonalUpRight", 100, 90, 120, 70}};

class AntialiasedStraight : public VectorTest, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(AntialiasedStraight, FullColourWithoutNeighbours) {
    const auto& c = GetParam();
    draw_line_aa(c.x0, c.y0, c.x1, c.y1, INK);
    // Taken before the screen is blacked, as the plain line is drawn onto the same screen and must
    // cover exactly the same pixels.
    const auto aa = changed();
    for (const auto& p : aa) EXPECT_EQ(pixel(p.first, p.second), INK);
    std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
    draw_line(c.x0, c.y0, c.x1, c.y1, INK);
    EXPECT_EQ(aa, changed());
}

// x-major, dx 4, dy 1: the accumulator steps by 16384, so w = 8, 16, 24.
TEST_F(VectorTest, AntialiasedWeightsPairUp) {
    draw_line_aa(0, 0, 4, 1, INK);
    EXPECT_EQ(pixel(0, 0), INK);
    EXPECT_EQ(pixel(4, 1), INK);
    // The two weights of a column add up to 33, not 32: w = 8 gives 24 on row 0 and 9 on row 1.
    const int w[] = {8, 16, 24};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pixel(i + 1, 0), blend565(BACK, INK, 32 - w[i])) << i;
        EXPECT_EQ(pixel(i + 1, 1), blend565(BACK, INK, w[i] + 1)) << i;
    }
    std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
    draw_line_aa_blend(0, 0, 4, 1, INK, 20);
    EXPECT_EQ(pixel(0, 0), blend565(BACK, INK, 20));
    // The line's alpha scales the pixel's weight, in 32nds, rounded down: 16 * 20 = 320 and 17 *
    // 20 = 340 both become 10, so the two middle pixels come out equal.
    EXPECT_EQ(pixel(2, 0), blend565(BACK, INK, (16 * 20) >> 5));
    EXPECT_EQ(pixel(2, 1), blend565(BACK, INK, (17 * 20) >> 5));
}

// ---------------------------------------------------------------------------
// Rectangles and gradients
// ---------------------------------------------------------------------------

TEST_F(VectorTest, KeyedBorderLeavesTheFillInsetByItsWidth) {
    // A border of COLOUR_KEY is not drawn but still takes its 3 pixels: columns 10 to 29 leave 13
    // to 26, rows 20 to 39 leave 23 to 36.
    draw_rect(10, 20, 29, 39, 3, COLOUR_KEY, FILL, 32);
    std::set<std::pair<int, int>> expected;
    for (int y = 23; y <= 36; ++y)
        for (int x = 13; x <= 26; ++x) expected.insert({x, y});
    EXPECT_EQ(changed(), expected);
    EXPECT_EQ(pixel(13, 23), FILL);
}

// Translucent borders of several widths, each pixel of the border and of the
// fill blended exactly once: the bands meet at the corners without
// overlapping, also where a narrow rectangle makes opposite bands meet, and
// where the clip cuts a corner.
struct BlendedBorder {
    int32_t x0, y0, x1, y1;
    uint8_t width;
    uint32_t alpha;
    uint16_t fill;
    int16_t clip_x0, clip_y0;  // clip 0 runs from here to the screen's far corner
};
// Where the border is at least half the shorter side, no fill remains: 60 to 64 is 5 columns wide,
// so no pixel is more than 2 from an edge and a width of 3 covers them all. In the 2 by 2
// rectangle the width of 5 even exceeds the whole side.
const BlendedBorder BLENDED_BORDERS[] = {
    {15, 14, 10, 10, 2, 16, COLOUR_KEY, 0, 0},  // corners given swapped
    {20, 20, 28, 26, 3, 8, FILL, 0, 0},         {30, 40, 39, 49, 1, 8, FILL, 0, 0},
    {50, 50, 53, 52, 2, 16, COLOUR_KEY, 0, 0},  // bands meet from both sides
    {60, 60, 64, 68, 3, 24, FILL, 0, 0},        {70, 70, 71, 71, 5, 8, COLOUR_KEY, 0, 0},
    {80, 80, 89, 89, 3, 16, FILL, 81, 82},      // the clip cuts the top left corner
};

TEST_F(VectorTest, BlendedBorderBlendsEachPixelOnce) {
    for (const BlendedBorder& t : BLENDED_BORDERS) {
        SCOPED_TRACE(::testing::Message() << "rectangle at " << t.x0 << "," << t.y0 << " width " << +t.width);
        clip_set(0, t.clip_x0, t.clip_y0, SW - 1, SH - 1);
        apply_clips();
        // Each rectangle needs a black screen again, because the expected colours are blends over
        // BACK.
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
        draw_rect(t.x0, t.y0, t.x1, t.y1, t.width, INK, t.fill, t.alpha);
        const int left = std::min(t.x0, t.x1), right = std::max(t.x0, t.x1);
        const int top = std::min(t.y0, t.y1), bottom = std::max(t.y0, t.y1);
        // Looks one pixel beyond each side as well, to catch a band that runs past the rectangle.
        for (int y = top - 1; y <= bottom + 1; ++y)
            for (int x = left - 1; x <= right + 1; ++x) {
                const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                // Distance to the nearest edge, 0 on the outermost pixels. A pixel belongs to the
                // border when this is below the width: with width 3, insets 0, 1 and 2.
                const int inset = std::min({x - left, right - x, y - top, bottom - y});
                uint16_t want = BACK;
                if (inside && x >= t.clip_x0 && y >= t.clip_y0) {
                    // A single blend is expected. A pixel covered by two bands would be mixed
                    // twice and come out brighter, at alpha 16 about three quarters of INK instead
                    // of half.
                    if (inset < t.width) want = blend565(BACK, INK, t.alpha);
                    else if (t.fill != COLOUR_KEY) want = blend565(BACK, t.fill, t.alpha);
                }
                EXPECT_EQ(pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(VectorTest, RectangleKeepsToTheLayerClip) {
    clip_set(0, 12, 12, 13, 13);
    apply_clips();
    draw_rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 255, INK, FILL, 32);
    EXPECT_EQ(changed(), (std::set<std::pair<int, int>>{{12, 12}, {13, 12}, {12, 13}, {13, 13}}));
    EXPECT_EQ(pixel(12, 12), FILL);  // the border lies 255 pixels in from edges far away
}

TEST_F(VectorTest, GradientDrawsOnlyAtFullAlpha) {
    draw_gradient_rect(0, 0, 9, 1, INK, FILL, 31);
    // Even one step below full alpha, 31 of 32, the gradient is left out altogether rather than
    // blended.
    EXPECT_TRUE(changed().empty());
    draw_gradient_rect(0, 1, 9, 0, FILL, INK, 32);  // y given swapped: the colours follow their rows
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pixel(x, 0), INK);
        // The end colour is not reached on the last row: over two rows the weight of the top
        // colour goes 32, 16, so row 1 is an even mix.
        EXPECT_EQ(pixel(x, 1), blend565(FILL, INK, 16));
    }
    EXPECT_EQ(changed().size(), 20u);
}

TEST_F(VectorTest, FillSpanWritesEveryPixelOfOddAndEvenSpans) {
    uint16_t row[16] = {};
    // The end is exclusive: {3, 4} is one pixel and {5, 5} none. The others vary odd and even
    // starts and lengths, and the loop also checks the pixels on both sides of the span.
    const int spans[][2] = {{3, 4}, {4, 5}, {1, 8}, {2, 10}, {5, 5}};
    for (const auto& s : spans) {
        std::fill(std::begin(row), std::end(row), 0);
        fill_span(row, s[0], s[1], INK);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(row[x], x >= s[0] && x < s[1] ? INK : 0) << s[0] << ".." << s[1];
    }
}

// ---------------------------------------------------------------------------
// Circles
// ---------------------------------------------------------------------------

TEST_F(VectorTest, RadiusZeroCircleIsTheCentrePixel) {
    // The outline wins over the fill when both fall on the same single pixel.
    draw_circle(50, 60, 0, INK, FILL);
    EXPECT_EQ(changed(), (std::set<std::pair<int, int>>{{50, 60}}));
    EXPECT_EQ(pixel(50, 60), INK);
}

// Radius 3: the flat top and bottom runs keep the outline colour.
TEST_F(VectorTest, FilledCircleLeavesFlatRunsToTheOutline) {
    draw_circle(100, 100, 3, INK, FILL);
    // Seven by seven around the centre, so the top left corner is at 100 - 3 = 97. The rows hold 3
    // + 5 + 7 + 7 + 7 + 5 + 3 = 37 pixels, which the final count uses to rule out anything drawn
    // outside the art.
    const char* art[] = {"..OOO..", ".OFFFO.", "OFFFFFO", "OFFFFFO", "OFFFFFO", ".OFFFO.", "..OOO.."};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            const uint16_t want = art[r][c] == 'O' ? INK : art[r][c] == 'F' ? FILL : BACK;
            EXPECT_EQ(pixel(97 + c, 97 + r), want) << c << "," << r;
        }
    EXPECT_EQ(changed().size(), 37u);
}

TEST_F(VectorTest, CirclePastTheEdgeIgnoresClipsAndViewport) {
    // The circle would reach from x 200 to 260 and from y -26 to 34, so it crosses the right and
    // top edges of the screen.
    draw_circle(230, 4, 30, INK, FILL);
    const auto whole = changed();
    std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
    viewport_set(100, 100, 120, 120);
    clip_set(0, 100, 100, 110, 110);
    apply_clips();
    draw_circle(230, 4, 30, INK, FILL);
    EXPECT_EQ(changed(), whole);
    // Guards against two empty drawings comparing equal: the circle must reach the last column and
    // the first row.
    EXPECT_TRUE(whole.count({239, 4}));
    EXPECT_TRUE(whole.count({230, 0}));
}

// ---------------------------------------------------------------------------
// Drawing a list
// ---------------------------------------------------------------------------

struct AlphaCase {
    const char* name;
    uint8_t node_alpha;
    int16_t layer_alpha;
    bool drawn;
};
// Node and layer alpha combine as node * layer / 32, rounded down. 5 * 32 gives 5 and 32 * 1 gives
// 1, both drawn; 1 * 16 gives 0 and hides the circle although neither alpha is 0.
const AlphaCase CIRCLE_ALPHAS[] = {{"NodeAlpha5", 5, 32, true},
                                   {"LayerAlpha1", 32, 1, true},
                                   {"NodeAlpha0", 0, 32, false},
                                   {"LayerAlpha0", 32, 0, false},
                                   {"NodeAlpha1LayerAlpha16", 1, 16, false}};

class CircleAlpha : public VectorTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(CircleAlpha, FullStrengthUnlessHidden) {
    vector_layer_create(3);
    layers[3].alpha = GetParam().layer_alpha;
    vector_add_circle(3, 60, 60, 10, INK, FILL, GetParam().node_alpha);
    vector_layer_render(3);
    if (GetParam().drawn) {
        // (60, 50) is the top of the outline, 10 above the centre. Both colours must arrive
        // unblended even at an effective alpha of 1.
        EXPECT_EQ(pixel(60, 50), INK);
        EXPECT_EQ(pixel(60, 60), FILL);
    } else {
        EXPECT_TRUE(changed().empty());
    }
}

// Node alpha 32 on a layer at 16: effective 16, through the blended drawers.
TEST_F(VectorTest, EffectiveAlphaBelowFullUsesTheBlendedLineDrawers) {
    for (uint8_t aa : {0, 1}) {
        line_antialias = aa;
        // On the second pass this takes away the first pass's node, so the list again holds one
        // line.
        vector_layer_create(2);
        layers[2].alpha = 16;
        vector_add_line(2, 5, 5, 60, 30, INK, 32);
        vector_layer_render(2);
        // Keeps the listed drawing so that the same screen can take the direct one; the two are
        // then compared over the whole buffer.
        std::vector<uint16_t> listed(std::begin(ScreenBuffer), std::end(ScreenBuffer));
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
        if (aa)
            draw_line_aa_blend(5, 5, 60, 30, INK, 16);
        else
            draw_line_blend(5, 5, 60, 30, INK, 16);
        EXPECT_TRUE(std::equal(listed.begin(), listed.end(), std::begin(ScreenBuffer))) << int(aa);
        EXPECT_EQ(pixel(5, 5), blend565(BACK, INK, 16));
        std::fill(std::begin(ScreenBuffer), std::end(ScreenBuffer), BACK);
    }
}

// Over-bright alphas draw opaque instead of spilling between channels.
TEST_F(VectorTest, EffectiveAlphaAboveFullDrawsOpaque) {
    vector_layer_create(2);
    // Width 0 with a keyed border leaves only the fill. The effective alpha is 200 * 32 / 32 =
    // 200, far above the full 32.
    vector_add_rect(2, 0, 0, 3, 3, 0, COLOUR_KEY, FILL, 200);
    vector_layer_render(2);
    EXPECT_EQ(pixel(1, 1), FILL);
}

// Primitives on a bitmap layer draw over its pixels once a vector layer exists.
TEST_F(VectorTest, ListOnABitmapLayerDrawsOverIt) {
    layer_create_rgb565(4, 20, 20, 1);
    std::vector<uint16_t> red(400, 0xF800);
    layer_copy_pixels(4, red.data());
    vector_add_rect(4, 5, 5, 8, 8, 1, INK, FILL, 32);
    compose_frame(0, DEPTH_COUNT - 1);
    EXPECT_EQ(pixel(5, 5), 0xF800);  // no hook yet
    // Layer 9 itself stays empty; creating it installs the render hook, through which layer 4's
    // list is drawn as well.
    vector_layer_create(9);
    compose_frame(0, DEPTH_COUNT - 1);
    EXPECT_EQ(pixel(5, 5), INK);
    EXPECT_EQ(pixel(6, 6), FILL);
    EXPECT_EQ(pixel(10, 10), 0xF800);
    layer_create_rgb565(4, 20, 20, 1);  // re-creating the slot releases its nodes
    EXPECT_EQ(live_nodes, 0);
    EXPECT_EQ(layers[4].display_list, nullptr);
}

// ---------------------------------------------------------------------------
// List ownership
// ---------------------------------------------------------------------------

// The list read forwards, checked against its backward links and its owner.
std::vector<const VectorNode*> list_of(int layer) {
    std::vector<const VectorNode*> v;
    const VectorNode* prev = nullptr;
    for (const VectorNode* n = layers[layer].display_list; n; n = n->next) {
        EXPECT_EQ(n->prev, prev);
        EXPECT_EQ(n->layer, layer);
        v.push_back(n);
        prev = n;
    }
    // live_nodes counts the nodes of all layers, so this helper works only while the given layer
    // is the only one with nodes.
    EXPECT_EQ(static_cast<int>(v.size()), live_nodes);
    return v;
}

struct RemoveCase {
    const char* name;
    int removed;  // of four nodes
};
// The three positions change different links: the first moves display_list, the middle joins two
// neighbours, and the last leaves a new end for later additions.
const RemoveCase REMOVE_CASES[] = {{"First", 0}, {"Middle", 2}, {"Last", 3}};

class ListRemove : public VectorTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(ListRemove, KeepsTheOthersInOrder) {
    vector_layer_create(5);
    // Elements in braces are evaluated from left to right, so the nodes join the list in array
    // order.
    VectorNode* n[4] = {vector_add_line(5, 0, 0, 1, 1, INK, 32), vector_add_rect(5, 0, 0, 1, 1, 1, INK, FILL, 32),
                        vector_add_gradient(5, 0, 0, 1, 1, INK, FILL, 32),
                        vector_add_circle(5, 9, 9, 300, INK, FILL, 32)};
    // The radius is kept in 8 bits: 300 is stored as 44.
    EXPECT_EQ(n[3]->size, 300 & 0xFF);
    // A gradient has no border, so its first colour is kept in edge_colour and its second in
    // colour.
    EXPECT_EQ(n[2]->edge_colour, INK);
    EXPECT_EQ(n[2]->colour, FILL);
    std::vector<const VectorNode*> expected(std::begin(n), std::end(n));
    EXPECT_EQ(list_of(5), expected);
    vector_node_remove(n[GetParam().removed]);
    expected.erase(expected.begin() + GetParam().removed);
    EXPECT_EQ(list_of(5), expected);
    // A node added afterwards goes to the end, even when the end was removed.
    expected.push_back(vector_add_line(5, 2, 2, 3, 3, INK, 32));
    EXPECT_EQ(list_of(5), expected);
    // Walks the saved pointers, not the links, as each node is released on the way. This also
    // empties the list from its head, one node at a time.
    for (const VectorNode* e : expected) vector_node_remove(const_cast<VectorNode*>(e));
    EXPECT_TRUE(list_of(5).empty());
    // Removing null must be harmless.
    vector_node_remove(nullptr);
    // Emptied node by node, the list starts over at its head.
    const VectorNode* again = vector_add_line(5, 0, 0, 1, 1, INK, 32);
    EXPECT_EQ(list_of(5), (std::vector<const VectorNode*>{again}));
}

TEST_F(VectorTest, ClearAndRecreateReleaseEveryNode) {
    vector_layer_create(6);
    for (int i = 0; i < 5; ++i) vector_add_line(6, i, 0, i, 9, INK, 32);
    EXPECT_EQ(list_of(6).size(), 5u);
    vector_layer_clear(6);
    EXPECT_TRUE(list_of(6).empty());

    // Re-creating an active layer only takes its nodes away.
    vector_add_circle(6, 1, 1, 1, INK, FILL, 32);
    // Values other than a new layer's 32 and 6, so the checks can tell a kept layer from a reset
    // one.
    layers[6].alpha = 20;
    layers[6].depth = 700;
    vector_layer_create(6);
    EXPECT_TRUE(list_of(6).empty());
    EXPECT_EQ(layers[6].alpha, 20);
    EXPECT_EQ(layers[6].depth, 700);

    // Freeing the layer releases its nodes; a new one starts empty and fresh.
    vector_add_circle(6, 1, 1, 1, INK, FILL, 32);
    layer_free(6);
    EXPECT_EQ(live_nodes, 0);
    vector_layer_create(6);
    EXPECT_TRUE(list_of(6).empty());
    EXPECT_EQ(layers[6].alpha, 32);
    EXPECT_EQ(layers[6].depth, 6);
    EXPECT_EQ(layers[6].kind, LAYER_VECTOR);
    // The hook must be in place after the layer has been freed and created again, or its list
    // would not be drawn when composing.
    EXPECT_EQ(layer_render_hook, vector_layer_render);
}

TEST_F(VectorTest, FailedAllocationLeavesTheListUnchanged) {
    vector_layer_create(7);
    VectorNode* first = vector_add_line(7, 0, 0, 5, 5, INK, 32);
    fail_next_allocation = true;
    EXPECT_EQ(vector_add_line(7, 0, 0, 5, 5, INK, 32), nullptr);
    EXPECT_EQ(vector_add_rect(7, 0, 0, 5, 5, 1, INK, FILL, 32), nullptr);
    EXPECT_EQ(vector_add_gradient(7, 0, 0, 5, 5, INK, FILL, 32), nullptr);
    EXPECT_EQ(vector_add_circle(7, 0, 0, 5, INK, FILL, 32), nullptr);
    EXPECT_EQ(vector_add_line(LAYER_COUNT, 0, 0, 5, 5, INK, 32), nullptr);
    fail_next_allocation = false;
    // A failed add must not link anything: the list still holds just the first node, and that
    // node's next stays null.
    EXPECT_EQ(list_of(7), (std::vector<const VectorNode*>{first}));
    EXPECT_EQ(first->next, nullptr);
}

// Gives a std::string, so that names can be joined with + where two plain char pointers could not.
std::string case_name(const char* n) { return n; }

// Every case table's record prints as its name.
template <class Case>
    requires requires(const Case& c) { c.name; }
// Found by googletest through the case types' own namespace, so a failure shows the name instead
// of the record's raw bytes. The constraint keeps it to types with a name member.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Vector, LineDrawers, ::testing::ValuesIn(LINE_DRAWERS),
                         [](const auto& info) { return case_name(info.param.name); });
// Test names must be unique and made of letters, digits and underscores, so the two names are
// joined with an underscore, as in "BothLeftOfViewport_Plain".
INSTANTIATE_TEST_SUITE_P(Vector, LineClip,
                         ::testing::Combine(::testing::ValuesIn(CLIP_CASES), ::testing::ValuesIn(LINE_DRAWERS)),
                         [](const auto& info) {
                             return case_name(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(Vector, AntialiasedStraight, ::testing::ValuesIn(STRAIGHT_CASES),
                         [](const auto& info) { return case_name(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Vector, CircleAlpha, ::testing::ValuesIn(CIRCLE_ALPHAS),
                         [](const auto& info) { return case_name(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Vector, ListRemove, ::testing::ValuesIn(REMOVE_CASES),
                         [](const auto& info) { return case_name(info.param.name); });

}  // namespace
