// sprite_test.cpp: the sprite table, the frame animator and sprite_render's
// choice between the plain and the transformed blitters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include "render/transform_impl.h"
#include "support/engine_reset.h"
#include "support/pictures.h"

using namespace handheld;

namespace {

constexpr uint16_t BACKGROUND = 0x0841;

class SpriteTable : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite_range_lo = SPRITE_COUNT;
        sprite_range_hi = -1;
        for (uint16_t& p : ScreenBuffer) p = BACKGROUND;
        for (ClipRect& c : clip_effective) c = {0, 0, SCREEN_WIDTH - 1, 319};
    }
    static uint16_t at(int x, int y) { return ScreenBuffer[y * SCREEN_WIDTH + x]; }
};

using test_support::Strip;

}  // namespace

TEST_F(SpriteTable, CreateFillsTheRecordAndWidensTheRange) {
    Strip strip(16, 11, 3);
    Sprite* s = sprite_create(10, &strip.image, 16, 11, 232, 8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sprites[10], s);
    EXPECT_EQ(s->active, 1);
    EXPECT_EQ(s->width, 16);
    EXPECT_EQ(s->frame_width, 16);
    EXPECT_EQ(s->height, 11);
    EXPECT_EQ(s->frame_height, 11);
    EXPECT_EQ(s->x, 232);
    EXPECT_EQ(s->y, 8);
    EXPECT_EQ(s->format, IMAGE_INDEXED);
    EXPECT_EQ(s->opaque, 1);
    EXPECT_EQ(s->pixels, strip.pixels.data());
    EXPECT_EQ(s->palette, strip.palette);
    EXPECT_EQ(s->alpha, 32);
    EXPECT_EQ(s->scale, SCALE_ONE);
    EXPECT_EQ(s->angle, 0);
    EXPECT_EQ(s->depth, 0);
    EXPECT_EQ(s->clip, 0);
    EXPECT_EQ(s->frame, 0);
    EXPECT_EQ(s->animating, 0);
    EXPECT_EQ(s->window_x0, 0);
    EXPECT_EQ(s->window_y0, 0);
    EXPECT_EQ(s->window_x1, 15);
    EXPECT_EQ(s->window_y1, 10);
    EXPECT_EQ(sprite_range_lo, 10);
    EXPECT_EQ(sprite_range_hi, 10);

    sprite_create(5, &strip.image, 16, 11, 0, 0);
    sprite_create(20, &strip.image, 16, 11, 0, 0);
    sprite_create(12, &strip.image, 16, 11, 0, 0);
    EXPECT_EQ(sprite_range_lo, 5);
    EXPECT_EQ(sprite_range_hi, 20);

    // Re-creating reuses the record, resets what creation sets and keeps the animation fields.
    sprite_set_animation(10, 0, 2, 7, 1, 3);
    s->frame = 2;
    s->alpha = 5;
    s->flip_x = 1;
    s->scale = 99;
    s->depth = 400;
    Sprite* again = sprite_create(10, &strip.image, 8, 8, 1, 2);
    EXPECT_EQ(again, s);
    EXPECT_EQ(s->frame, 0);
    EXPECT_EQ(s->animating, 0);
    EXPECT_EQ(s->alpha, 32);
    EXPECT_EQ(s->flip_x, 0);
    EXPECT_EQ(s->scale, SCALE_ONE);
    EXPECT_EQ(s->depth, 0);
    EXPECT_EQ(s->window_x1, 7);
    EXPECT_EQ(s->anim_speed, 7);
    EXPECT_EQ(s->loops_left, 3);
    EXPECT_EQ(s->last_frame, 2);

    // Freeing empties every slot but leaves the range as it was.
    sprite_free_all();
    for (Sprite* p : sprites) ASSERT_EQ(p, nullptr);
    EXPECT_EQ(sprite_range_lo, 5);
    EXPECT_EQ(sprite_range_hi, 20);
}

TEST_F(SpriteTable, FailedAllocationLeavesTheSlotEmpty) {
    Strip strip(4, 4, 1);
    sprite_record_alloc = [](std::size_t) -> void* { return nullptr; };
    EXPECT_EQ(sprite_create(7, &strip.image, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(sprites[7], nullptr);
    EXPECT_EQ(sprite_range_lo, SPRITE_COUNT);
    EXPECT_EQ(sprite_range_hi, -1);
    // Operations on the empty slot do nothing; drawing it is harmless.
    EXPECT_EQ(sprite_set_window(7, 0, 0, 1, 1), nullptr);
    sprite_set_animation(7, 0, 1, 10, 0, -1);
    sprite_render(7);
    // Out-of-range indices and a null image are refused.
    sprite_record_alloc = std::malloc;
    EXPECT_EQ(sprite_create(-1, &strip.image, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(sprite_create(SPRITE_COUNT, &strip.image, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(sprite_create(3, nullptr, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(sprites[3], nullptr);
    // An existing record stays when a later allocation would fail.
    ASSERT_NE(sprite_create(7, &strip.image, 4, 4, 0, 0), nullptr);
    sprite_record_alloc = [](std::size_t) -> void* { return nullptr; };
    EXPECT_NE(sprite_create(7, &strip.image, 4, 4, 9, 9), nullptr);
    EXPECT_EQ(sprites[7]->x, 9);
}

TEST_F(SpriteTable, WindowImageAndPixelLookup) {
    // Two frames of 3 x 2, RGB565, every pixel distinct.
    std::vector<uint16_t> colours(3 * 2 * 2);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint16_t>(0x100 + i);
    const Image keyed = {colours.data(), nullptr, nullptr, nullptr, nullptr, IMAGE_RGB565, 1, 3, 4};
    Strip strip(3, 2, 2);

    Sprite* s = sprite_create(0, &keyed, 3, 2, 50, 60);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sprite_set_window(0, 1, 0, 2, 1), s);
    EXPECT_EQ(s->window_x0, 1);
    EXPECT_EQ(s->window_x1, 2);
    EXPECT_EQ(s->window_y1, 1);

    EXPECT_EQ(sprite_get_pixel(0, 2, 1), 0x105);
    s->frame = 1;
    EXPECT_EQ(sprite_get_pixel(0, 0, 0), 0x106);
    EXPECT_EQ(sprite_get_pixel(0, 1, 1), 0x10A);

    sprite_set_animation(0, 0, 1, 5, 0, -1);
    s->frame = 1;
    sprite_set_image(0, &strip.image);
    EXPECT_EQ(s->format, IMAGE_INDEXED);
    EXPECT_EQ(s->palette, strip.palette);
    EXPECT_EQ(s->pixels, strip.pixels.data());
    EXPECT_EQ(s->x, 50);
    EXPECT_EQ(s->frame, 1);
    EXPECT_EQ(s->animating, 1);
    EXPECT_EQ(s->window_x0, 1);
    EXPECT_EQ(sprite_get_pixel(0, 2, 1), strip.palette[2]);  // frame 1 is index 2 everywhere
}

// Each case: set_animation arguments, the measured rate, and the frame after
// each sprite_animate call as runs of (frame, number of calls).
struct AnimationCase {
    const char* name;
    int16_t first, last, speed;
    uint8_t bounce;
    int16_t loops;
    uint32_t rate;
    std::vector<std::pair<int16_t, int>> runs;
    bool animating_at_end;
};

TEST_F(SpriteTable, AnimationCases) {
    const AnimationCase cases[] = {
        // One step every eighth call; each end reached counts one cycle and the
        // last cycle ends on the end frame itself.
        {"two ping-pong cycles", 0, 2, 5, 1, 2, 40, {{0, 7}, {1, 8}, {2, 8}, {1, 8}, {0, 20}}, false},
        {"ping-pong forever", 0, 2, 5, 1, -1, 40, {{0, 7}, {1, 8}, {2, 8}, {1, 8}, {0, 8}, {1, 8}, {2, 8}}, true},
        {"loops 0 also plays forever", 0, 1, 40, 0, 0, 40, {{1, 1}, {0, 1}, {1, 1}, {0, 1}}, true},
        // One step per call, before drawing: 4, 5, then back to 3 where it stops.
        {"one loop without bounce", 3, 5, 40, 0, 1, 40, {{4, 1}, {5, 1}, {3, 5}}, false},
        // first > last: bounds 2..5 starting on 2 with step -1.
        {"reversed without bounce", 5, 2, 10, 0, -1, 40, {{2, 20}}, true},
        {"reversed with bounce", 5, 2, 10, 1, -1, 40,
         {{2, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {3, 4}}, true},
        // Faster than the frame rate: 100 / 40 steps per call, the remainder carried.
        {"speed above the rate", 0, 9, 100, 0, -1, 40, {{2, 1}, {5, 1}, {7, 1}, {0, 1}, {2, 1}}, true},
        // The stepping loop goes on in the same call after animating is cleared.
        {"steps on after stopping", 0, 1, 120, 0, 1, 40, {{1, 4}}, false},
        // Only the low byte of the speed counts: 296 acts as 40.
        {"speed low byte", 0, 3, 296, 0, -1, 40, {{1, 1}, {2, 1}, {3, 1}, {0, 1}}, true},
        // A measured rate of 0 must not hang: it counts as 1 step per unit of speed.
        {"rate zero", 0, 99, 3, 0, -1, 0, {{3, 1}, {6, 1}, {9, 1}}, true},
        // A rate above 255 can never be reached by the byte accumulator.
        {"rate above a byte", 0, 3, 200, 0, -1, 300, {{0, 5}}, true},
    };
    Strip strip(2, 2, 100);
    for (const AnimationCase& k : cases) {
        sprite_create(1, &strip.image, 2, 2, 0, 0);
        measured_fps = k.rate;
        sprite_set_animation(1, k.first, k.last, k.speed, k.bounce, k.loops);
        int call = 0;
        for (const auto& [frame, count] : k.runs) {
            for (int i = 0; i < count; ++i, ++call) {
                sprite_animate(1);
                ASSERT_EQ(sprites[1]->frame, frame) << k.name << ", call " << call + 1;
            }
        }
        EXPECT_EQ(sprites[1]->animating != 0, k.animating_at_end) << k.name;
    }
}

TEST_F(SpriteTable, StoppedAnimatorDoesNotStep) {
    Strip strip(2, 2, 4);
    Sprite* s = sprite_create(2, &strip.image, 2, 2, 0, 0);
    sprite_set_animation(2, 0, 3, 40, 0, -1);
    s->animating = 0;
    for (int i = 0; i < 10; ++i) sprite_animate(2);
    EXPECT_EQ(s->frame, 0);
    EXPECT_EQ(s->anim_time, 0);
}

// sprite_render steps the animation before drawing, and draws the frame it
// stepped to; here through the transformed path (scale 2048: each pixel 2 x 2).
TEST_F(SpriteTable, RenderStepsThenDrawsTheCurrentFrame) {
    Strip strip(4, 4, 6);
    Sprite* s = sprite_create(3, &strip.image, 4, 4, 100, 100);
    s->scale = 2048;
    sprite_set_animation(3, 3, 5, 40, 0, 1);
    std::vector<uint16_t> drawn;
    for (int i = 0; i < 4; ++i) {
        sprite_render(3);
        drawn.push_back(at(100, 100));
        EXPECT_EQ(current_sprite, -1);  // the transformed blit drops the sprite window
    }
    // Frames 4, 5, 3 and 3 again: every pixel of frame k is index k + 1.
    const std::vector<uint16_t> want = {strip.palette[5], strip.palette[6], strip.palette[4], strip.palette[4]};
    EXPECT_EQ(drawn, want);
    EXPECT_EQ(s->animating, 0);
}

TEST_F(SpriteTable, TransformedRenderUsesFrameClipAndAlphaPlane) {
    // Two frames of 8 x 8 with an alpha plane: frame 0 alpha 0 everywhere,
    // frame 1 alpha 32 everywhere; colours 0x1111 and 0x2222.
    constexpr int N = 8 * 8;
    std::vector<uint16_t> block(2 * N + N);
    auto* plane = reinterpret_cast<uint8_t*>(block.data() + 2 * N);
    for (int i = 0; i < N; ++i) {
        block[i] = 0x1111, block[N + i] = 0x2222;
        plane[i] = 0, plane[N + i] = 32;
    }
    const Image image = {block.data(), plane, nullptr, nullptr, nullptr, IMAGE_RGB565_ALPHA, 1, 8, 16};
    Sprite* s = sprite_create(4, &image, 8, 8, 100, 100);
    s->scale = 2048;
    s->frame = 1;
    clip_effective[2] = {100, 100, 239, 319};
    s->clip = 2;
    sprite_render(4);
    EXPECT_EQ(at(100, 100), 0x2222);
    EXPECT_EQ(at(107, 107), 0x2222);
    EXPECT_EQ(at(99, 100), BACKGROUND);  // left of the clip
    EXPECT_EQ(at(100, 99), BACKGROUND);  // above the clip
    s->frame = 0;
    for (uint16_t& p : ScreenBuffer) p = BACKGROUND;
    sprite_render(4);
    EXPECT_EQ(at(100, 100), BACKGROUND);  // frame 0's alpha plane is all 0

    // Formats other than 1..3 draw nothing, nor does a clip index past the table.
    s->frame = 1;
    s->format = 4;
    sprite_render(4);
    s->format = IMAGE_RGB565_ALPHA;
    s->clip = CLIP_COUNT;
    sprite_render(4);
    EXPECT_EQ(at(100, 100), BACKGROUND);
    // An alpha-plane record without its plane draws nothing, plain or transformed.
    s->clip = 0;
    s->alpha_plane = nullptr;
    for (int32_t scale : {1024, 2048}) {
        s->scale = scale;
        sprite_render(4);
    }
    EXPECT_EQ(at(100, 100), BACKGROUND);
    EXPECT_EQ(sprite_get_pixel(4000, 0, 0), 0);  // an empty slot reads as 0
}

TEST_F(SpriteTable, FramesPastThePictureAreNotDrawn) {
    Strip strip(4, 4, 3);
    Sprite* s = sprite_create(6, &strip.image, 4, 4, 100, 100);
    for (int32_t scale : {1024, 2048}) {
        s->scale = scale;
        for (int16_t frame : {int16_t{3}, int16_t{-1}, int16_t{400}}) {
            s->frame = frame;
            sprite_render(6);
            EXPECT_EQ(at(100, 100), BACKGROUND) << "frame " << frame << " scale " << scale;
        }
        // A drawn size larger than the frame would read past the last frame.
        s->frame = 2;
        s->height = 5;
        sprite_render(6);
        EXPECT_EQ(at(100, 100), BACKGROUND) << "scale " << scale;
        s->height = 4;
        sprite_render(6);
        EXPECT_EQ(at(100, 100), strip.palette[3]) << "scale " << scale;
        for (uint16_t& p : ScreenBuffer) p = BACKGROUND;
    }
}

namespace {

// 4 x 1 pictures whose pixels, transparency marks and span lists disagree on
// purpose, so each plain blitter leaves its own fingerprint:
//   indexed: indices 0 1 2 0, spans "skip 1, draw 3" (column 3 drawn by spans only);
//   keyed:   KEY A B KEY,     spans "skip 1, draw 3";
//   alpha:   A A B B, alpha bytes 0 32 32 0, spans "skip 1, blend 0, solid 3".
constexpr uint16_t ZC = 0x1234, AC = 0x5555, BC = 0x7777, BG = BACKGROUND;

struct ChoicePictures {
    uint8_t indexed[4] = {0, 1, 2, 0};
    uint16_t palette[256] = {ZC, AC, BC};
    uint16_t keyed[4] = {COLOUR_KEY, AC, BC, COLOUR_KEY};
    uint16_t alpha_block[4 + 2] = {AC, AC, BC, BC, 0, 0};
    uint8_t two_spans[2 + 4] = {1, 3, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t triple_spans[3 + 4] = {1, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t row_offsets[1] = {0};
    ChoicePictures() {
        auto* plane = reinterpret_cast<uint8_t*>(alpha_block + 4);
        plane[0] = 0, plane[1] = 32, plane[2] = 32, plane[3] = 0;
    }
    Image image(int32_t format, int32_t opaque) {
        const uint8_t* spans = format == IMAGE_RGB565_ALPHA ? triple_spans : two_spans;
        const void* px = format == IMAGE_INDEXED ? static_cast<const void*>(indexed)
                         : format == IMAGE_RGB565 ? static_cast<const void*>(keyed)
                                                  : static_cast<const void*>(alpha_block);
        return {px,
                reinterpret_cast<const uint8_t*>(alpha_block + 4),
                opaque ? nullptr : row_offsets,
                opaque ? nullptr : spans,
                format == IMAGE_INDEXED ? palette : nullptr,
                format,
                opaque,
                4,
                1};
    }
};

}  // namespace

TEST_F(SpriteTable, PlainBlitterChoicePerFormatFlipAndOpaque) {
    struct Case {
        const char* name;
        int32_t format, opaque;
        uint8_t flip_x, flip_y;
        uint16_t want[4];
    };
    const Case cases[] = {
        {"indexed opaque: every index drawn", IMAGE_INDEXED, 1, 0, 0, {ZC, AC, BC, ZC}},
        {"indexed spans: the lists decide", IMAGE_INDEXED, 0, 0, 0, {BG, AC, BC, ZC}},
        {"indexed flipped: keyed, mirrored", IMAGE_INDEXED, 0, 1, 0, {BG, BC, AC, BG}},
        {"indexed opaque flipped: keyed", IMAGE_INDEXED, 1, 1, 0, {BG, BC, AC, BG}},
        {"indexed flip_y only: keyed", IMAGE_INDEXED, 1, 0, 1, {BG, AC, BC, BG}},
        {"keyed opaque: key copied", IMAGE_RGB565, 1, 0, 0, {COLOUR_KEY, AC, BC, COLOUR_KEY}},
        {"keyed spans", IMAGE_RGB565, 0, 0, 0, {BG, AC, BC, COLOUR_KEY}},
        {"keyed flipped", IMAGE_RGB565, 0, 1, 0, {BG, BC, AC, BG}},
        {"keyed opaque flipped: key skipped", IMAGE_RGB565, 1, 1, 0, {BG, BC, AC, BG}},
        {"alpha opaque: alpha bytes", IMAGE_RGB565_ALPHA, 1, 0, 0, {BG, AC, BC, BG}},
        {"alpha spans: the lists decide", IMAGE_RGB565_ALPHA, 0, 0, 0, {BG, AC, BC, BC}},
        {"alpha flipped", IMAGE_RGB565_ALPHA, 0, 1, 0, {BG, BC, AC, BG}},
        {"alpha opaque flipped", IMAGE_RGB565_ALPHA, 1, 1, 1, {BG, BC, AC, BG}},
    };
    ChoicePictures pictures;
    for (const Case& k : cases) {
        for (uint16_t& p : ScreenBuffer) p = BG;
        const Image image = pictures.image(k.format, k.opaque);
        Sprite* s = sprite_create(9, &image, 4, 1, 102, 50);  // left 100, top 50
        s->flip_x = k.flip_x;
        s->flip_y = k.flip_y;
        sprite_render(9);
        EXPECT_EQ(current_sprite, 9) << k.name;  // plain blits go through the sprite's window
        for (int c = 0; c < 4; ++c) EXPECT_EQ(at(100 + c, 50), k.want[c]) << k.name << ", column " << c;
        EXPECT_EQ(at(99, 50), BG) << k.name;
        EXPECT_EQ(at(104, 50), BG) << k.name;
    }
}

TEST_F(SpriteTable, PlainBlitUsesTheFramesSpanRowsAndWindow) {
    // Two frames of 4 x 1 indexed; frame 1's list draws only column 0.
    uint8_t pixels[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    uint16_t palette[256] = {0, AC, BC};
    uint8_t spans[] = {1, 3, 0, 1, 3, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t rows[2] = {0, 2};
    const Image image = {pixels, nullptr, rows, spans, palette, IMAGE_INDEXED, 0, 4, 2};
    Sprite* s = sprite_create(0, &image, 4, 1, 102, 50);
    s->frame = 1;
    sprite_render(0);
    EXPECT_EQ(at(100, 50), BC);
    EXPECT_EQ(at(101, 50), BG);
    EXPECT_EQ(at(103, 50), BG);

    // A window (4, 0, 7, 15) on a 16 x 16 frame shows columns 4..7 in place.
    std::vector<uint8_t> square(16 * 16);
    for (int i = 0; i < 256; ++i) square[i] = static_cast<uint8_t>(i % 16 + 1);
    uint16_t ramp[256];
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint16_t>(0x4000 + i);
    const Image opaque = {square.data(), nullptr, nullptr, nullptr, ramp, IMAGE_INDEXED, 1, 16, 16};
    for (uint16_t& p : ScreenBuffer) p = BG;
    sprite_create(1, &opaque, 16, 16, 108, 58);  // left 100, top 50
    sprite_set_window(1, 4, 0, 7, 15);
    sprite_render(1);
    for (int y = 48; y < 68; ++y)
        for (int x = 98; x < 118; ++x) {
            const bool shown = x >= 104 && x <= 107 && y >= 50 && y < 66;
            ASSERT_EQ(at(x, y), shown ? ramp[x - 100 + 1] : BG) << x << "," << y;
        }
}

TEST_F(SpriteTable, WholeTurnsAtNaturalSizeUseThePlainBlitters) {
    // A flip shows only in a plain blit; a transformed one ignores it.
    ChoicePictures pictures;
    const Image image = pictures.image(IMAGE_RGB565, 1);
    const struct {
        int32_t angle, scale;
        bool plain;
    } cases[] = {{512, 1024, true}, {-1024, 1024, true}, {0, 1024, true}, {1, 1024, false}, {512, 1025, false}};
    for (const auto& k : cases) {
        for (uint16_t& p : ScreenBuffer) p = BG;
        Sprite* s = sprite_create(2, &image, 4, 1, 102, 50);
        s->flip_x = 1;
        s->angle = k.angle;
        s->scale = k.scale;
        sprite_render(2);
        const uint16_t mirrored_first = at(101, 50);  // plain flipped keyed: column 1 shows B
        if (k.plain) EXPECT_EQ(mirrored_first, BC) << k.angle << " " << k.scale;
        else EXPECT_NE(mirrored_first, BC) << k.angle << " " << k.scale;
    }
}

namespace {

// compose_frame over the sprite table alone: full-screen clip and viewport,
// no layers, background cleared to BACKGROUND, no fade.
class SpriteCompose : public SpriteTable {
protected:
    void SetUp() override {
        SpriteTable::SetUp();
        background_colour = BACKGROUND;
    }
};

}  // namespace

TEST_F(SpriteCompose, DepthOrderAndLowerIndexOnTop) {
    Strip strip(8, 8, 3);  // frame k is palette[k + 1] everywhere
    for (int index : {10, 11, 12}) sprite_create(index, &strip.image, 8, 8, 50, 50);
    sprites[10]->frame = 0;
    sprites[11]->frame = 1;
    sprites[10]->depth = sprites[11]->depth = 5;
    sprites[12]->frame = 2;
    sprites[12]->depth = 4;
    sprites[12]->x = 54;  // covers the right half only
    compose_frame(0, 1023);
    EXPECT_EQ(at(47, 50), strip.palette[1]);  // sprite 10 over sprite 11 at the same depth
    EXPECT_EQ(at(51, 50), strip.palette[3]);  // sprite 12 in front
    sprites[10]->depth = 6;
    compose_frame(0, 1023);
    EXPECT_EQ(at(47, 50), strip.palette[2]);  // now sprite 11 is in front of 10
}

TEST_F(SpriteCompose, AnimationStepsBeforeEachDraw) {
    Strip strip(4, 4, 6);
    sprite_create(0, &strip.image, 4, 4, 20, 20);
    sprite_set_animation(0, 3, 5, 40, 0, 1);
    std::vector<uint16_t> drawn;
    for (int i = 0; i < 4; ++i) {
        compose_frame(0, 1023);
        drawn.push_back(at(20, 20));
    }
    const std::vector<uint16_t> want = {strip.palette[5], strip.palette[6], strip.palette[4], strip.palette[4]};
    EXPECT_EQ(drawn, want);
}

TEST_F(SpriteCompose, HiddenSpritesAreNeitherDrawnNorAnimated) {
    struct Case {
        const char* name;
        uint8_t active;
        int16_t alpha;
        int32_t scale;
        int16_t depth;
    };
    const Case cases[] = {
        {"inactive", 0, 32, 1024, 0}, {"alpha 0", 1, 0, 1024, 0},     {"alpha below 0", 1, -4, 1024, 0},
        {"scale 0", 1, 32, 0, 0},     {"behind the range", 1, 32, 1024, 700}, {"shown", 1, 32, 1024, 0},
    };
    Strip strip(4, 4, 4);
    for (const Case& k : cases) {
        Sprite* s = sprite_create(1, &strip.image, 4, 4, 20, 20);
        sprite_set_animation(1, 0, 3, 40, 0, -1);
        s->active = k.active;
        s->alpha = k.alpha;
        s->scale = k.scale;
        s->depth = k.depth;
        compose_frame(0, 600);
        const bool shown = std::string(k.name) == "shown";
        EXPECT_EQ(s->frame, shown ? 1 : 0) << k.name;
        EXPECT_EQ(at(20, 20), shown ? strip.palette[2] : BACKGROUND) << k.name;
    }
}

TEST_F(SpriteCompose, DrawingAfterFreeAllSkipsEmptySlots) {
    Strip strip(4, 4, 1);
    sprite_create(3, &strip.image, 4, 4, 20, 20);
    sprite_create(4000, &strip.image, 4, 4, 30, 30);
    sprite_free_all();
    EXPECT_EQ(sprite_range_lo, 3);
    EXPECT_EQ(sprite_range_hi, 4000);
    compose_frame(0, 1023);
    for (uint16_t p : ScreenBuffer) ASSERT_EQ(p, BACKGROUND);
    // Slots come back one by one.
    sprite_create(3, &strip.image, 4, 4, 20, 20);
    compose_frame(0, 1023);
    EXPECT_EQ(at(20, 20), strip.palette[1]);
    EXPECT_EQ(at(30, 30), BACKGROUND);
}
