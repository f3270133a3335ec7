// transform_test.cpp: the sine table, transform_setup and the scaled and
// rotated blitters, including a differential test of every rotating member
// against a direct per-pixel evaluation of the 16.16 mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sine.h>
#include "render/transform_impl.h"
#include "support/engine_reset.h"

using namespace handheld;

namespace {

constexpr uint16_t BACKGROUND = 0x0841;

class Transform : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (uint16_t& p : ScreenBuffer) p = BACKGROUND;
        for (ClipRect& c : clip_effective) c = {0, 0, SCREEN_WIDTH - 1, 319};
    }
    static uint16_t at(int x, int y) { return ScreenBuffer[y * SCREEN_WIDTH + x]; }
};

// The mapping written out directly: every box pixel inside the clip
// rectangle, u = U0 + C i - Sn j and v = V0 + Sn i + C j in 64 bits, drawn
// when the point lies inside the picture. `rule` gets the screen pixel and
// the picture index.
template <typename Rule>
void reference_rotate(int32_t w, int32_t h, int32_t left, int32_t top, int32_t angle, int32_t scale,
                      const ClipRect& e, std::vector<uint16_t>& screen, Rule rule) {
    const int64_t s = std::max((int64_t{w} * scale) >> 10, (int64_t{h} * scale) >> 10);
    const int64_t g = s + (s >> 1);
    const int64_t bx0 = left + (w >> 1) - (g >> 1), by0 = top + (h >> 1) - (g >> 1);
    const int64_t inv = 0x40000 / scale;
    const int64_t c = inv * SINE_TABLE[(angle + 128) & 511], sn = inv * SINE_TABLE[angle & 511];
    const int64_t k = (((g >> 1) * 1448) >> 8) * inv;
    const int64_t u0 = (int64_t{w} << 15) - ((k * SINE_TABLE[(angle + 192) & 511]) >> 2);
    const int64_t v0 = (int64_t{h} << 15) - ((k * SINE_TABLE[(angle + 64) & 511]) >> 2);
    for (int64_t j = 0; j < g; ++j) {
        for (int64_t i = 0; i < g; ++i) {
            const int64_t x = bx0 + i, y = by0 + j;
            if (x < e.x0 || x > e.x1 || y < e.y0 || y > e.y1) continue;
            const int64_t u = u0 + c * i - sn * j, v = v0 + sn * i + c * j;
            if (u < 0 || v < 0 || u >= (int64_t{w} << 16) || v >= (int64_t{h} << 16)) continue;
            rule(screen[y * SCREEN_WIDTH + x], static_cast<int32_t>((u >> 16) + w * (v >> 16)));
        }
    }
}

}  // namespace

TEST(SineTable, MatchesRoundedSine) {
    for (int i = 0; i < SINE_TABLE_SIZE; ++i)
        EXPECT_EQ(SINE_TABLE[i], std::lround(256.0 * std::sin(2.0 * M_PI * i / 512.0))) << "entry " << i;
    EXPECT_EQ(sine_of(128), 256);
    EXPECT_EQ(cosine_of(0), 256);
    EXPECT_EQ(cosine_of(256), -256);
    EXPECT_EQ(sine_of(-128), -256);  // angles wrap modulo a full turn
}

TEST_F(Transform, SetupSurvivesEveryZeroAndTinyStep) {
    // Axis-aligned angles give a zero step on one axis; angles next to them
    // at a large scale give steps under 1/256 pixel.
    struct Case { int32_t angle, scale; };
    const Case cases[] = {{0, 1024}, {128, 1024}, {256, 1024}, {384, 1024}, {1, 4096},
                          {127, 4096}, {129, 8192}, {383, 16384}, {512, 2048}, {-128, 3000}};
    for (const Case& k : cases) {
        transform_setup(100, 100, 20, 20, k.angle, k.scale);
        EXPECT_EQ(transform_state.c, (0x40000 / k.scale) * cosine_of(k.angle)) << k.angle;
        EXPECT_EQ(transform_state.sn, (0x40000 / k.scale) * sine_of(k.angle)) << k.angle;
        EXPECT_EQ(transform_state.rc == 0, transform_state.c == 0);
        EXPECT_EQ(transform_state.rs == 0, transform_state.sn == 0);
        EXPECT_EQ(current_sprite, -1);
    }
    // Non-positive scales and empty pictures leave an empty window.
    for (int32_t scale : {0, -1024}) {
        transform_setup(100, 100, 20, 20, 10, scale);
        EXPECT_GE(clip_window.col0, clip_window.col1);
    }
}

TEST_F(Transform, DoubleScaleMakesTwoByTwoBlocks) {
    uint8_t pic[16 * 16];
    uint16_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x1000 + i);
    for (int i = 0; i < 256; ++i) pic[i] = static_cast<uint8_t>(i);  // every pixel distinct
    // Sprite centred on (100, 100): unscaled top-left (92, 92).
    TRANSFORM_TABLE[1](pic, palette, 16, 16, 92, 92, 32, 0, 2048);
    for (int y = 80; y < 120; ++y) {
        for (int x = 80; x < 120; ++x) {
            const bool inside = x >= 84 && x < 116 && y >= 84 && y < 116;
            const uint16_t want = inside ? palette[pic[((y - 84) / 2) * 16 + (x - 84) / 2]] : BACKGROUND;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(Transform, QuarterTurnPutsBottomEdgeOnTheRight) {
    // A 16 x 8 picture: top row T, bottom row B, left column L, the rest M.
    constexpr uint16_t T = 0x001F, B = 0x07E0, L = 0xF800, M = 0x4208;
    uint16_t pic[16 * 8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) pic[y * 16 + x] = y == 0 ? T : y == 7 ? B : x == 0 ? L : M;
    blit_rgb565_rot(pic, nullptr, 16, 8, 92, 96, 32, 128, 1024);
    int x0 = SCREEN_WIDTH, x1 = -1, y0 = 320, y1 = -1;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (at(x, y) != BACKGROUND) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                                        y1 = std::max(y1, y);
    ASSERT_EQ(x1 - x0 + 1, 8);   // the picture now stands upright: 8 wide,
    ASSERT_EQ(y1 - y0 + 1, 16);  // 16 tall
    for (int y = y0; y <= y1; ++y) {
        EXPECT_EQ(at(x1, y), B) << "right column, row " << y;
        EXPECT_EQ(at(x0, y), T) << "left column, row " << y;
    }
    // Counter-clockwise: the picture's left edge ends up at the bottom.
    for (int x = x0 + 1; x < x1; ++x) EXPECT_EQ(at(x, y1), L) << "bottom row, column " << x;
}

TEST_F(Transform, ClipRectangleLimitsTheBox) {
    uint16_t pic[20 * 20];
    for (uint16_t& p : pic) p = 0xFFFF;
    clip_effective[3] = {50, 60, 70, 80};
    current_clip = 3;
    blit_rgb565_rot(pic, nullptr, 20, 20, 50, 60, 32, 45, 3000);  // a box much larger than the clip
    int drawn = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const bool in_clip = x >= 50 && x <= 70 && y >= 60 && y <= 80;
            if (!in_clip) {
                ASSERT_EQ(at(x, y), BACKGROUND) << x << "," << y;
            }
            drawn += at(x, y) == 0xFFFF;
        }
    }
    EXPECT_EQ(drawn, 21 * 21);  // the scaled picture covers the whole clip rectangle

    // A box wholly outside draws nothing and reads nothing (null pixels).
    current_clip = 0;
    for (int32_t entry = 0; entry < TRANSFORM_TABLE_SIZE; ++entry) {
        TRANSFORM_TABLE[entry](nullptr, nullptr, 20, 20, 300, 10, 32, 77, 1500);
        TRANSFORM_TABLE[entry](nullptr, nullptr, 20, 20, -30000, -30000, 16, 77, 1500);
        TRANSFORM_TABLE[entry](nullptr, nullptr, 20, 20, 100, 400, 16, 0, 900);
    }
    EXPECT_EQ(at(0, 0), BACKGROUND);
}

TEST_F(Transform, TransparencyUnderRotationPerEntry) {
    // Checkerboards of the transparent value and a colour. The keyed entries
    // must leave the transparent value undrawn, the opaque ones draw it;
    // all of them must turn at a non-zero angle and also scale at angle 0.
    constexpr uint16_t ZERO_COLOUR = 0x1234, ONE_COLOUR = 0x0F0F;
    uint8_t indexed[24 * 24];
    uint16_t keyed[24 * 24], plain[24 * 24];
    uint16_t palette[256] = {ZERO_COLOUR, ONE_COLOUR};
    for (int i = 0; i < 24 * 24; ++i) {
        const bool odd = ((i % 24) + (i / 24)) & 1;
        indexed[i] = odd ? 1 : 0;
        keyed[i] = odd ? ONE_COLOUR : COLOUR_KEY;
        plain[i] = odd ? ONE_COLOUR : ZERO_COLOUR;
    }
    struct Case {
        int entry;
        const void* pixels;
        int32_t alpha;
        bool zero_drawn;  // is the transparent value drawn?
    };
    const Case cases[] = {
        {0, indexed, 32, false}, {1, indexed, 32, true}, {2, indexed, 16, false}, {3, indexed, 16, true},
        {4, keyed, 32, false},   {5, plain, 32, true},   {6, keyed, 16, false},   {7, plain, 16, true},
    };
    for (int32_t angle : {0, 100, 128, 300}) {
        for (const Case& k : cases) {
            SetUp();
            TRANSFORM_TABLE[k.entry](k.pixels, palette, 24, 24, 100, 100, k.alpha, angle, 1800);
            const uint16_t zero = k.alpha == 32 ? ZERO_COLOUR : blend565(BACKGROUND, ZERO_COLOUR, k.alpha);
            const uint16_t one = k.alpha == 32 ? ONE_COLOUR : blend565(BACKGROUND, ONE_COLOUR, k.alpha);
            int zeros = 0, ones = 0, keys = 0;
            for (uint16_t p : ScreenBuffer) zeros += p == zero, ones += p == one, keys += p == COLOUR_KEY;
            EXPECT_GT(ones, 0) << "entry " << k.entry << " angle " << angle;
            EXPECT_EQ(keys, 0) << "entry " << k.entry << " angle " << angle;
            if (k.zero_drawn) EXPECT_GT(zeros, 0) << "entry " << k.entry << " angle " << angle;
            else EXPECT_EQ(zeros, 0) << "entry " << k.entry << " angle " << angle;
            // A turned sprite leaves the corners of its bounding box empty; an
            // axis-aligned one fills them.
            int x0 = SCREEN_WIDTH, y0 = 320;
            for (int y = 0; y < 320; ++y)
                for (int x = 0; x < SCREEN_WIDTH; ++x)
                    if (at(x, y) != BACKGROUND) x0 = std::min(x0, x), y0 = std::min(y0, y);
            int corner = 0;
            for (int y = y0; y < y0 + 3; ++y)
                for (int x = x0; x < x0 + 3; ++x) corner += at(x, y) != BACKGROUND;
            if (angle == 100 || angle == 300) EXPECT_EQ(corner, 0) << "entry " << k.entry << " did not turn";
            else EXPECT_GT(corner, 0) << "entry " << k.entry << " at angle " << angle;
        }
    }
}

TEST_F(Transform, AlphaPlaneSpriteShrinksKeepingPerPixelAlpha) {
    // 16 x 16, alpha bytes by column: 0, 16, 32, 8 repeated; colour white.
    std::vector<uint16_t> block(16 * 16 + (16 * 16 + 1) / 2);
    uint16_t* pic = block.data();
    auto* plane = reinterpret_cast<uint8_t*>(pic + 16 * 16);
    const uint8_t by_column[4] = {0, 16, 32, 8};
    for (int i = 0; i < 256; ++i) pic[i] = 0xFFFF, plane[i] = by_column[(i % 16) % 4];
    for (int32_t alpha : {32, 16}) {
        SetUp();
        blit_alpha_plane = plane;
        // Scale 512: columns x0 = left + 8 - 4 - 1, each screen column samples picture column 2 i.
        TRANSFORM_TABLE[alpha == 32 ? 8 : 10](pic, nullptr, 16, 16, 100, 100, alpha, 0, 512);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                const uint32_t a = (alpha * by_column[(2 * i) % 4]) >> 5;
                const uint16_t want = a == 0 ? BACKGROUND : a == 32 ? 0xFFFF : blend565(BACKGROUND, 0xFFFF, a);
                EXPECT_EQ(at(103 + i, 103 + j), want) << i << "," << j << " alpha " << alpha;
            }
        }
        // The ninth column and row would sample one past the picture: not drawn.
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(at(111, 103 + k), BACKGROUND);
            EXPECT_EQ(at(103 + k, 111), BACKGROUND);
        }
    }
}

TEST_F(Transform, ScaleOnlyCopyCentresAndClips) {
    uint16_t pic[10 * 6];
    for (int i = 0; i < 60; ++i) pic[i] = static_cast<uint16_t>(0x2000 + i);
    // Scale 4096 at top-left (0, 0): 40 x 24 centred on (5, 3), so it starts at (-15, -9).
    blit_rgb565_scaled(pic, nullptr, 10, 6, 0, 0, 32, 0, 4096);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 30; ++x) {
            const uint16_t want = x < 25 && y < 15 ? pic[((y + 9) / 4) * 10 + (x + 15) / 4] : BACKGROUND;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
    // The blend variant through a small clip rectangle.
    SetUp();
    clip_effective[1] = {2, 1, 4, 2};
    current_clip = 1;
    blit_rgb565_scaled_blend(pic, nullptr, 10, 6, 0, 0, 8, 0, 4096);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool in = x >= 2 && x <= 4 && y >= 1 && y <= 2;
            const uint16_t want = in ? blend565(BACKGROUND, pic[((y + 9) / 4) * 10 + (x + 15) / 4], 8) : BACKGROUND;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
}

// Every rotating member against the direct evaluation, over random angles,
// scales, sizes, positions and clip rectangles plus the axis-aligned and
// tiny-step angles where run finding is most fragile.
TEST_F(Transform, RotatingMembersMatchDirectMapping) {
    std::mt19937 rng(20261222);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    constexpr int MAX_SIDE = 48;
    std::vector<uint8_t> indexed(MAX_SIDE * MAX_SIDE);
    std::vector<uint16_t> colours(MAX_SIDE * MAX_SIDE + MAX_SIDE * MAX_SIDE / 2);
    uint16_t palette[256];
    for (uint16_t& p : palette) p = static_cast<uint16_t>(pick(0, 0xFFFF));

    struct Member {
        const char* name;
        TransformBlitter blit;
        bool is_indexed, keyed, blended, alpha_plane;
    };
    const Member members[] = {
        {"indexed_rot_keyed", blit_indexed_rot_keyed, true, true, false, false},
        {"indexed_rot", blit_indexed_rot, true, false, false, false},
        {"indexed_rot_keyed_blend", blit_indexed_rot_keyed_blend, true, true, true, false},
        {"indexed_rot_blend", blit_indexed_rot_blend, true, false, true, false},
        {"rgb565_rot_keyed", blit_rgb565_rot_keyed, false, true, false, false},
        {"rgb565_rot", blit_rgb565_rot, false, false, false, false},
        {"rgb565_rot_keyed_blend", blit_rgb565_rot_keyed_blend, false, true, true, false},
        {"rgb565_rot_blend", blit_rgb565_rot_blend, false, false, true, false},
        {"rgb565_alpha_rot", blit_rgb565_alpha_rot, false, false, false, true},
    };

    std::vector<int32_t> angles = {0, 1, 127, 128, 129, 255, 256, 383, 384, 385, 511, 64, 192, 320, 448};
    for (int i = 0; i < 40; ++i) angles.push_back(pick(0, 511));
    std::vector<uint16_t> expected(SCREEN_WIDTH * 320);

    // Beyond the usual range: tiny pictures of huge steps and large magnifications.
    const int32_t extreme_scales[] = {1, 7, 100, 12000};

    int case_number = 0;
    for (size_t a = 0; a < angles.size() + 8; ++a) {
        const bool extreme = a >= angles.size();
        const int32_t angle = extreme ? pick(0, 511) : angles[a];
        for (int rep = 0; rep < 3; ++rep, ++case_number) {
            const int32_t scale = extreme                  ? extreme_scales[(a + rep) % 4]
                                  : rep == 0 && angle % 2 ? 4096
                                                          : pick(256, 4096);
            const int32_t w = pick(1, MAX_SIDE), h = pick(1, MAX_SIDE);
            const int32_t left = pick(-60, 260), top = pick(-60, 340);
            ClipRect clip = {0, 0, SCREEN_WIDTH - 1, 319};
            if (rep != 0) {
                const int x0 = pick(0, 239), y0 = pick(0, 319);
                clip = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(pick(x0, 239)),
                        static_cast<int16_t>(pick(y0, 319))};
            }
            for (int i = 0; i < w * h; ++i) {
                indexed[i] = static_cast<uint8_t>(pick(0, 3) == 0 ? 0 : pick(1, 255));
                colours[i] = pick(0, 3) == 0 ? COLOUR_KEY : static_cast<uint16_t>(pick(0, 0xFFFF));
            }
            auto* plane = reinterpret_cast<uint8_t*>(colours.data() + w * h);
            static const uint8_t levels[] = {0, 1, 15, 16, 31, 32};
            for (int i = 0; i < w * h; ++i) plane[i] = levels[pick(0, 5)];
            const int32_t alpha = pick(1, 31);

            for (const Member& m : members) {
                const int32_t a = m.blended || m.alpha_plane ? alpha : 32;
                for (uint16_t& p : ScreenBuffer) p = BACKGROUND;
                expected.assign(ScreenBuffer, ScreenBuffer + SCREEN_WIDTH * 320);
                reference_rotate(w, h, left, top, angle, scale, clip, expected, [&](uint16_t& d, int32_t i) {
                    uint16_t s;
                    if (m.is_indexed) {
                        if (m.keyed && indexed[i] == 0) return;
                        s = palette[indexed[i]];
                    } else {
                        s = colours[i];
                        if (m.keyed && s == COLOUR_KEY) return;
                    }
                    if (m.alpha_plane) {
                        const uint32_t pa = (a * plane[i]) >> 5;
                        if (pa == 0) return;
                        d = pa == 32 ? s : blend565(d, s, pa);
                    } else {
                        d = m.blended ? blend565(d, s, a) : s;
                    }
                });
                clip_effective[5] = clip;
                current_clip = 5;
                blit_alpha_plane = plane;
                m.blit(m.is_indexed ? static_cast<const void*>(indexed.data()) : colours.data(), palette, w, h, left,
                       top, a, angle, scale);
                if (std::memcmp(expected.data(), ScreenBuffer, sizeof ScreenBuffer) != 0) {
                    int x = 0, y = 0;
                    for (int p = 0; p < SCREEN_WIDTH * 320; ++p)
                        if (expected[p] != ScreenBuffer[p]) { x = p % SCREEN_WIDTH; y = p / SCREEN_WIDTH; break; }
                    FAIL() << m.name << " case " << case_number << ": angle " << angle << " scale " << scale << " "
                           << w << "x" << h << " at " << left << "," << top << " clip " << clip.x0 << "," << clip.y0
                           << "-" << clip.x1 << "," << clip.y1 << " first difference at " << x << "," << y;
                }
            }
        }
    }
}
