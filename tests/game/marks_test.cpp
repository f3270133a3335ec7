// marks_test.cpp: the colours' marks tell the seven colours apart by shape.
//
// The marked pictures keep the plain ones' visible pixels (so every hit test
// is the same), the seven marks differ pairwise in the pixels they change,
// and a screenshot of a marked board, seen through the three standard
// simulations of colour-vision deficiency and reduced to grey, is read cell
// by cell by a matcher that knows nothing of brightness, only of shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "game/marks.h"
#include "game/pictures.h"
#include "support/engine_reset.h"
#include "support/game_player.h"
#include <handheld/image/gif.h>
#include <handheld/image/image.h>

using namespace handheld;
using namespace virusflood;

namespace {

struct Rgb {
    float r, g, b;  // 0..255
};

Rgb rgb_of(uint16_t colour) {
    const uint32_t v = rgb565_to_rgb888(colour);
    return {static_cast<float>(v >> 16), static_cast<float>((v >> 8) & 255), static_cast<float>(v & 255)};
}

// One frame of an indexed picture: its colours and which pixels are seen.
struct Frame {
    int width = 0, height = 0;
    std::vector<Rgb> rgb;
    std::vector<uint8_t> seen;
};

Frame frame_of(const Image* image, int width, int height, int index) {
    Frame f{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>((index * height + y) * width + x);
            if (image->format == IMAGE_INDEXED) {
                const uint8_t p = static_cast<const uint8_t*>(image->pixels)[at];
                f.seen.push_back(p != 0);
                f.rgb.push_back(rgb_of(image->palette[p]));
            } else {
                const uint16_t c = static_cast<const uint16_t*>(image->pixels)[at];
                f.seen.push_back(c != COLOUR_KEY);
                f.rgb.push_back(rgb_of(c));
            }
        }
    return f;
}

float difference(const Rgb& a, const Rgb& b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// The mark's ink: the pixels where the marked frame differs clearly both
// from the plain frame and from the body colour (the plain frame's middle
// colour), so the face the mark replaces is not counted.
std::vector<uint8_t> mark_mask(const Frame& plain, const Frame& marked) {
    std::vector<Rgb> seen;
    for (size_t i = 0; i < plain.rgb.size(); ++i)
        if (plain.seen[i]) seen.push_back(plain.rgb[i]);
    auto middle_of = [&seen](float Rgb::*channel) {
        std::vector<float> v;
        for (const Rgb& c : seen) v.push_back(c.*channel);
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const Rgb body{middle_of(&Rgb::r), middle_of(&Rgb::g), middle_of(&Rgb::b)};
    std::vector<uint8_t> mask(plain.rgb.size());
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = plain.seen[i] && difference(plain.rgb[i], marked.rgb[i]) > 60 && difference(marked.rgb[i], body) > 90;
    return mask;
}

int pixels_apart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// The standard matrix simulations of protanopia, deuteranopia and
// tritanopia at full severity, applied to linear RGB.
using Matrix = std::array<float, 9>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision VISIONS[] = {
    {"normal vision", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia", {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f}},
    {"deuteranopia", {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f}},
    {"tritanopia", {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f}},
};

float linear(float v) {
    const float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The colour as the simulated eye sees it, reduced to its grey: its
// lightness L* (0..100), which spaces greys as the eye does.
float grey_seen(const Rgb& c, const Matrix& m) {
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float sr = std::clamp(m[0] * r + m[1] * g + m[2] * b, 0.0f, 1.0f);
    const float sg = std::clamp(m[3] * r + m[4] * g + m[5] * b, 0.0f, 1.0f);
    const float sb = std::clamp(m[6] * r + m[7] * g + m[8] * b, 0.0f, 1.0f);
    const float y = 0.2126f * sr + 0.7152f * sg + 0.0722f * sb;
    return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
}

// The pixels of a cell frame that only the cell itself draws: seen, and
// every neighbour seen too (the lattice's shared outline is left out).
std::vector<int> cell_interior(const Frame& f) {
    std::vector<int> inside;
    for (int y = 1; y + 1 < f.height; ++y)
        for (int x = 1; x + 1 < f.width; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) all = all && f.seen[(y + dy) * f.width + x + dx];
            if (all) inside.push_back(y * f.width + x);
        }
    return inside;
}

// A cell's greys cut to a shape, at three depths: where a pixel stands out
// from the cell's middle grey by more than a fifth, three tenths and two
// fifths of the cell's range of greys (the three cuts one after another).
// Nothing is left of how bright the colour is, only where its light and
// dark fall.
constexpr float INK_CUTS[] = {0.2f, 0.3f, 0.4f};
std::vector<uint8_t> shape_of(const std::vector<float>& greys) {
    std::vector<float> sorted = greys;
    std::sort(sorted.begin(), sorted.end());
    const float middle = sorted[sorted.size() / 2], range = sorted.back() - sorted.front() + 1e-6f;
    std::vector<uint8_t> shape;
    for (float cut : INK_CUTS)
        for (float g : greys) shape.push_back(std::fabs(g - middle) > cut * range);
    return shape;
}

// The matcher: a cell's shape against the shapes of the fourteen marked
// cell frames (sleeping and awake, seen with normal vision); the colour of
// the nearest, counted in pixels apart.
struct Matcher {
    std::vector<int> inside;
    std::vector<std::vector<uint8_t>> shapes;  // frames 1..14, over `inside`

    Matcher() {
        inside = cell_interior(frame_of(pictures.cells, CELL_FRAME_WIDTH, CELL_FRAME_HEIGHT, 1));
        for (int f = 1; f <= 14; ++f) {
            const Frame frame = frame_of(pictures.cells_marked, CELL_FRAME_WIDTH, CELL_FRAME_HEIGHT, f);
            std::vector<float> greys;
            for (int i : inside) greys.push_back(grey_seen(frame.rgb[i], VISIONS[0].m));
            shapes.push_back(shape_of(greys));
        }
    }
    int colour(const std::vector<float>& greys) const {
        const std::vector<uint8_t> shape = shape_of(greys);
        int best = 0, best_apart = 1 << 30;
        for (size_t t = 0; t < shapes.size(); ++t) {
            const int apart = pixels_apart(shape, shapes[t]);
            if (apart < best_apart) best_apart = apart, best = static_cast<int>(t);
        }
        return best % COLOUR_COUNT;
    }
};

class MarksTest : public test_support::EngineTest {};

// How many pixels two marks' masks must differ by, at least: on an 11-pixel
// cell (a disc and a square, the closest pair, differ by 8) and on a
// 50-pixel button (closest 16).
constexpr int CELL_PIXELS_APART = 6;
constexpr int BUTTON_PIXELS_APART = 12;

// The marked pictures show exactly the plain ones' pixels (taps land alike),
// and each mark changes a shape of its own: the seven marks' masks differ
// pairwise by at least the set number of pixels, on sleeping and awake cells
// and on the buttons with their eyes open and closed.
TEST_F(MarksTest, TheSevenMarksDifferPairwiseInShape) {
    images_load();
    struct Case {
        const char* what;
        int width, height, frame;
        int pixels_apart_at_least;
    };
    const Case cases[] = {{"sleeping cell", CELL_FRAME_WIDTH, CELL_FRAME_HEIGHT, 1, CELL_PIXELS_APART},
                          {"awake cell", CELL_FRAME_WIDTH, CELL_FRAME_HEIGHT, 8, CELL_PIXELS_APART},
                          {"button", BUTTON_SIZE, BUTTON_SIZE, 0, BUTTON_PIXELS_APART},
                          {"blinking button", BUTTON_SIZE, BUTTON_SIZE, 2, BUTTON_PIXELS_APART}};
    for (const Case& c : cases) {
        const bool cell = c.width == CELL_FRAME_WIDTH;
        std::vector<std::vector<uint8_t>> masks;
        for (int k = 0; k < COLOUR_COUNT; ++k) {
            const Image* plain = cell ? pictures.cells : pictures.buttons[k];
            const Image* marked = cell ? pictures.cells_marked : pictures.buttons_marked[k];
            ASSERT_TRUE(plain && marked);
            const int f = cell ? c.frame + k : c.frame;
            const Frame p = frame_of(plain, c.width, c.height, f), m = frame_of(marked, c.width, c.height, f);
            EXPECT_EQ(p.seen, m.seen) << c.what << " " << k << ": the mark changes the visible pixels";
            masks.push_back(mark_mask(p, m));
        }
        int closest = 1 << 30;
        for (int a = 0; a < COLOUR_COUNT; ++a)
            for (int b = a + 1; b < COLOUR_COUNT; ++b) {
                EXPECT_GE(pixels_apart(masks[a], masks[b]), c.pixels_apart_at_least)
                    << c.what << ": the marks of colours " << a << " and " << b;
                closest = std::min(closest, pixels_apart(masks[a], masks[b]));
            }
        std::printf("%s: the closest two marks differ by %d pixels\n", c.what, closest);
    }
}

// A board in play, grabbed from the screen with the marks shown and with
// them hidden; cells under the close button are left out.
struct Grab {
    std::vector<uint16_t> marked, plain;
    std::array<uint8_t, CELL_COUNT> colour{};
    std::array<int16_t, CELL_COUNT> x{}, y{};
};

Grab grab_board() {
    Grab g;
    GamePlayer player;
    int rules_taps = 0;
    player.on_frame = [&](GamePlayer& p) {
        const Phase now = game_phase();
        if (now == Phase::Rules && p.frame % 4 == 0 && rules_taps < 2) {
            if (++rules_taps == 2) std::srand(5);
            p.tap(120, 200);
        }
        if (now != Phase::Play) return;
        const std::vector<uint16_t> screen(ScreenBuffer, ScreenBuffer + SCREEN_WIDTH * 320);
        if (g.plain.empty()) {
            g.plain = screen;
            p.tap_button(colour_not_filling());  // an awake region of some size
        } else if (!marks_shown) {
            p.press_key(KEY_C);
        } else {
            g.marked = screen;
            for (int i = 0; i < CELL_COUNT; ++i) {
                g.colour[i] = board.cell_colour[i] & COLOUR_MASK;
                g.x[i] = sprites[SPR_CELL_BASE + i]->x;
                g.y[i] = sprites[SPR_CELL_BASE + i]->y;
            }
            p.press_key(KEY_RSHIFT);
        }
    };
    player.run(game_main);
    return g;
}

// Cells the matcher reads wrong on a grabbed screen seen through a simulation.
int cells_read_wrong(const std::vector<uint16_t>& screen, const Grab& g, const Matcher& matcher, const Matrix& m,
                     int& cells_read) {
    int wrong = 0;
    cells_read = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        const int x0 = g.x[i] - CELL_FRAME_WIDTH / 2, y0 = g.y[i] - CELL_FRAME_HEIGHT / 2;
        if (x0 + CELL_FRAME_WIDTH > 224 && y0 < 16) continue;  // under the close button
        std::vector<float> greys;
        for (int p : matcher.inside)
            greys.push_back(grey_seen(rgb_of(screen[(y0 + p / CELL_FRAME_WIDTH) * SCREEN_WIDTH + x0 + p % CELL_FRAME_WIDTH]), m));
        ++cells_read;
        const int got = matcher.colour(greys);
        wrong += got != g.colour[i];
    }
    return wrong;
}

// Every cell of a marked board is read right by shape alone, with normal
// vision and through each simulation; without the marks the same matcher
// reads a good part of the board wrong, so it is the marks that it reads.
TEST_F(MarksTest, AMarkedBoardIsReadByShapeWithoutColourVision) {
    const Grab g = grab_board();
    ASSERT_FALSE(g.marked.empty());
    ASSERT_FALSE(g.plain.empty());
    const Matcher matcher;
    for (const Vision& v : VISIONS) {
        SCOPED_TRACE(v.name);
        int read = 0;
        const int wrong = cells_read_wrong(g.marked, g, matcher, v.m, read);
        const int plain_wrong = cells_read_wrong(g.plain, g, matcher, v.m, read);
        std::printf("%s: %d of %d cells read wrong with the marks, %d without\n", v.name, wrong, read, plain_wrong);
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(read, CELL_COUNT - 4);
        EXPECT_GT(plain_wrong, CELL_COUNT / 2) << "the plain board read by shape";
    }
}

}  // namespace
