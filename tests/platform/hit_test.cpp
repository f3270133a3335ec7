// hit_test.cpp: stylus rectangle and pixel tests against sprites, and dragging.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>
#include "support/pictures.h"
#include "support/engine_reset.h"

using namespace handheld;

namespace {

class HitTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();  // frees the records an earlier test left, which would otherwise be overwritten
        input_clear();
        input_reset();
    }
    void TearDown() override {
        for (int i : used_) sprites[i] = nullptr;  // records of the test's own, not the allocator's
        EngineTest::TearDown();
    }

    // Put a sprite of `frames` stacked frames of w x h into slot `index`.
    Sprite* place(int index, int32_t format, const void* pixels, int16_t w, int16_t h, int frames, int16_t x,
                  int16_t y, const uint8_t* alpha = nullptr) {
        records_.push_back(std::make_unique<Sprite>());
        Sprite* s = records_.back().get();
        s->active = 1;
        s->format = static_cast<uint8_t>(format);
        s->pixels = pixels;
        s->alpha_plane = alpha;
        s->frame_width = s->width = w;
        s->frame_height = s->height = h;
        s->x = x;
        s->y = y;
        s->scale = SCALE_ONE;
        s->alpha = 32;
        s->pixel_count = static_cast<uint32_t>(w * h * frames);
        sprites[index] = s;
        used_.push_back(index);
        return s;
    }

    // A solid picture, for tests that only need some visible pixels.
    Sprite* place_solid(int index, int16_t w, int16_t h, int16_t x, int16_t y) {
        buffers_.emplace_back(static_cast<size_t>(w * h), uint8_t{1});
        return place(index, IMAGE_INDEXED, buffers_.back().data(), w, h, 1, x, y);
    }

    // The stylus at (x, y) for one frame, down or up.
    static void stylus(uint8_t down, int16_t x, int16_t y) {
        raw_input.raw_stylus_down = down;
        raw_input.raw_x = x;
        raw_input.raw_y = y;
        input_update();
    }
    static void point(int16_t x, int16_t y) {
        input.stylus_x = x;
        input.stylus_y = y;
    }

    std::vector<std::unique_ptr<Sprite>> records_;
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<int> used_;
};

struct Probe {
    int16_t x, y;
    uint8_t hit;
};

TEST_F(HitTest, BoxAtNaturalAndHalfScale) {
    Sprite* s = place_solid(3, 50, 50, 21, 246);
    const std::vector<Probe> natural = {{-4, 246, 1}, {-5, 246, 0}, {45, 246, 1}, {46, 246, 0}, {21, 221, 1},
                                        {21, 220, 0}, {21, 270, 1}, {21, 271, 0}, {-4, 221, 1}, {45, 270, 1}};
    for (const Probe& p : natural) {
        point(p.x, p.y);
        EXPECT_EQ(sprite_hit_box(3), p.hit) << p.x << "," << p.y;
    }
    s->scale = 512;  // 25 x 25: x 9..33, y 234..258
    const std::vector<Probe> half = {{9, 246, 1},  {8, 246, 0},  {33, 246, 1}, {34, 246, 0},
                                     {21, 234, 1}, {21, 233, 0}, {21, 258, 1}, {21, 259, 0}};
    for (const Probe& p : half) {
        point(p.x, p.y);
        EXPECT_EQ(sprite_hit_box(3), p.hit) << p.x << "," << p.y;
    }
    s->scale = 0;  // nothing drawn, nothing hit
    point(21, 246);
    EXPECT_EQ(sprite_hit_box(3), 0);
}

TEST_F(HitTest, BoxOfOddSizeAndEmptySlots) {
    place_solid(5, 16, 11, 15, 7);  // x 7..22, y 2..12
    const std::vector<Probe> probes = {{7, 2, 1},  {22, 12, 1}, {6, 7, 0},  {23, 7, 0},
                                       {15, 1, 0}, {15, 13, 0}, {22, 2, 1}, {7, 12, 1}};
    for (const Probe& p : probes) {
        point(p.x, p.y);
        EXPECT_EQ(sprite_hit_box(5), p.hit) << p.x << "," << p.y;
    }
    point(15, 7);
    EXPECT_EQ(sprite_hit_box(6), 0);           // never created
    EXPECT_EQ(sprite_hit_box(SPRITE_COUNT), 0);  // beyond the table
    EXPECT_EQ(sprite_hit_box(0xFFFF), 0);
    EXPECT_EQ(sprite_hit_pixel(6), 0);
    EXPECT_EQ(sprite_hit_pixel(SPRITE_COUNT), 0);
    sprites[5]->active = 0;
    EXPECT_EQ(sprite_hit_box(5), 0);
}

// A 6 x 6 round button: index 0 in the four corners, index 2 inside, index 3 in the middle.
const uint8_t ROUND_BUTTON[36] = {
    0, 2, 2, 2, 2, 0,  //
    2, 2, 2, 2, 2, 2,  //
    2, 2, 3, 3, 2, 2,  //
    2, 2, 3, 3, 2, 2,  //
    2, 2, 2, 2, 2, 2,  //
    0, 2, 2, 2, 2, 0,  //
};

TEST_F(HitTest, PixelTestSeesTransparentCornersOfIndexedPicture) {
    Sprite* s = place(1, IMAGE_INDEXED, ROUND_BUTTON, 6, 6, 1, 50, 50);  // x 47..52, y 47..52
    s->opaque = 1;  // the flag is not consulted: index 0 stays a miss
    const struct {
        int16_t x, y;
        uint16_t box, pixel;
    } probes[] = {{47, 47, 1, 0}, {52, 52, 1, 0}, {48, 47, 1, 2}, {50, 50, 1, 3}, {53, 50, 0, 0}, {46, 50, 0, 0}};
    for (const auto& p : probes) {
        point(p.x, p.y);
        EXPECT_EQ(sprite_hit_box(1), p.box) << p.x << "," << p.y;
        EXPECT_EQ(sprite_hit_pixel(1), p.pixel) << p.x << "," << p.y;
    }
    // Neither active nor scale matters to the pixel test.
    s->active = 0;
    s->scale = 256;
    point(50, 50);
    EXPECT_EQ(sprite_hit_pixel(1), 3);
}

TEST_F(HitTest, PixelTestByFormat) {
    const uint16_t keyed[4] = {COLOUR_KEY, 0x0000, 0xFFFF, COLOUR_KEY};
    uint16_t with_alpha[4 + 2] = {0x1234, 0x1234, COLOUR_KEY, 0x0000, 0, 0};
    uint8_t* alpha = reinterpret_cast<uint8_t*>(&with_alpha[4]);
    alpha[0] = 0;
    alpha[1] = 17;
    alpha[2] = 32;
    alpha[3] = 32;
    place(1, IMAGE_RGB565, keyed, 2, 2, 1, 10, 10);  // x 9..10, y 9..10
    place(2, IMAGE_RGB565_ALPHA, with_alpha, 2, 2, 1, 10, 10, alpha);
    place(3, 7, keyed, 2, 2, 1, 10, 10);  // unknown format
    const struct {
        int16_t x, y;
        uint16_t rgb, alpha, other;
    } probes[] = {{9, 9, 0, 0, 0}, {10, 9, 1, 17, 0}, {9, 10, 1, 32, 0}, {10, 10, 0, 32, 0}};
    for (const auto& p : probes) {
        point(p.x, p.y);
        EXPECT_EQ(sprite_hit_pixel(1), p.rgb) << p.x << "," << p.y;
        EXPECT_EQ(sprite_hit_pixel(2), p.alpha) << p.x << "," << p.y;
        EXPECT_EQ(sprite_hit_pixel(3), p.other) << p.x << "," << p.y;
    }
}

TEST_F(HitTest, PixelTestReadsTheCurrentFrameAndNothingPastThePicture) {
    // Two 2 x 2 frames: the first fully transparent, the second fully visible.
    static const uint8_t strip[8] = {0, 0, 0, 0, 4, 5, 6, 7};
    Sprite* s = place(1, IMAGE_INDEXED, strip, 2, 2, 2, 10, 10);
    point(10, 10);  // local (1, 1)
    EXPECT_EQ(sprite_hit_pixel(1), 0);
    s->frame = 1;
    EXPECT_EQ(sprite_hit_pixel(1), 7);
    for (int16_t frame : {int16_t{2}, int16_t{100}, int16_t{-1}, int16_t{INT16_MAX}}) {
        s->frame = frame;
        EXPECT_EQ(sprite_hit_pixel(1), 0) << "frame " << frame;
    }
}

TEST_F(HitTest, PixelTestOnACreatedSpriteStopsAtTheLastFrame) {
    // A strip of three 4 x 4 frames whose pixels hold their frame number + 1.
    Image* image = test_support::indexed_picture(4, 4, 3);
    ASSERT_NE(image, nullptr);
    Sprite* s = sprite_create(9, image, 4, 4, 40, 40);
    ASSERT_NE(s, nullptr);
    point(40, 40);
    for (int16_t frame = 0; frame < 3; ++frame) {
        s->frame = frame;
        EXPECT_EQ(sprite_hit_pixel(9), frame + 1);
    }
    s->frame = 3;
    EXPECT_EQ(sprite_hit_pixel(9), 0);
    sprite_free_all();  // this test places no records of its own
    image_free(image);
}

TEST_F(HitTest, DragGrabsOnePixelPastTheBoxAndFollowsTheStylus) {
    struct Case {
        uint8_t snap;
        int16_t after_x, after_y;  // sprite centre after the stylus moves from (108, 108) to (111, 106)
    };
    for (const Case& c : {Case{0, 103, 98}, Case{1, 111, 106}}) {
        SCOPED_TRACE(testing::Message() << "snap " << int{c.snap});
        input_clear();
        Sprite* s = place_solid(7, 16, 16, 100, 100);  // box x 92..107, y 92..107
        stylus(1, 108, 108);
        EXPECT_EQ(sprite_hit_box(7), 0);
        EXPECT_EQ(sprite_drag(7, c.snap, 0), 1);
        EXPECT_EQ(drag_state.dragging, 1);
        EXPECT_EQ(drag_state.drag_sprite, 7);
        EXPECT_EQ(drag_state.drag_dx, 0);
        EXPECT_EQ(drag_state.drag_dy, 0);
        EXPECT_EQ(s->x, 100);  // the grab itself moves nothing
        stylus(1, 111, 106);
        EXPECT_EQ(sprite_drag(7, c.snap, 0), 1);
        EXPECT_EQ(drag_state.drag_dx, 3);
        EXPECT_EQ(drag_state.drag_dy, -2);
        EXPECT_EQ(s->x, c.after_x);
        EXPECT_EQ(s->y, c.after_y);
        EXPECT_EQ(drag_state.drag_pos_x, c.after_x);
        EXPECT_EQ(drag_state.drag_pos_y, c.after_y);
        EXPECT_EQ(drag_state.drag_last_x, 111);
        EXPECT_EQ(drag_state.drag_last_y, 106);
    }
}

TEST_F(HitTest, DragRefusals) {
    place_solid(7, 16, 16, 100, 100);
    place(8, IMAGE_INDEXED, ROUND_BUTTON, 6, 6, 1, 50, 50);  // corners at (47, 47), (52, 52)
    stylus(1, 109, 108);
    EXPECT_EQ(sprite_drag(7, 0, 0), 0);  // two past the box edge
    stylus(1, 91, 100);
    EXPECT_EQ(sprite_drag(7, 0, 0), 0);  // left of the box
    stylus(1, 47, 47);
    EXPECT_EQ(sprite_drag(8, 0, 1), 0);  // pixel-exact on a transparent corner
    EXPECT_EQ(sprite_drag(8, 0, 0), 1);  // the rectangle alone grabs it
    input_clear();
    stylus(0, 100, 100);
    EXPECT_EQ(sprite_drag(7, 0, 0), 0);  // stylus up
    stylus(1, 100, 100);
    sprites[7]->active = 0;
    EXPECT_EQ(sprite_drag(7, 0, 0), 0);  // inactive
    EXPECT_EQ(sprite_drag(9, 0, 0), 0);  // empty slot
    EXPECT_EQ(sprite_drag(SPRITE_COUNT, 0, 0), 0);
    EXPECT_EQ(drag_state.dragging, 0);
}

TEST_F(HitTest, OverlappingSpritesFirstAskedKeepsTheDrag) {
    Sprite* a = place_solid(1, 20, 20, 100, 100);
    Sprite* b = place_solid(2, 20, 20, 105, 105);
    stylus(1, 103, 103);
    EXPECT_EQ(sprite_drag(2, 0, 0), 1);  // the game asks about 2 first
    EXPECT_EQ(sprite_drag(1, 0, 0), 0);
    for (int i = 0; i < 5; ++i) {
        stylus(1, static_cast<int16_t>(104 + i), 103);
        EXPECT_EQ(sprite_drag(1, 0, 0), 0);
        EXPECT_EQ(sprite_drag(2, 0, 0), 1);
    }
    EXPECT_EQ(a->x, 100);
    EXPECT_EQ(b->x, 110);
    stylus(0, 108, 103);  // lifted: the drag ends in this update
    EXPECT_EQ(drag_state.dragging, 0);
    stylus(1, 95, 95);    // only sprite 1 is under the stylus now
    EXPECT_EQ(sprite_drag(1, 0, 0), 1);
    EXPECT_EQ(sprite_drag(2, 0, 0), 0);
}

TEST_F(HitTest, LiftAndRegrabStartsWithZeroDeltas) {
    Sprite* s = place_solid(4, 16, 16, 100, 100);
    stylus(1, 100, 100);
    ASSERT_EQ(sprite_drag(4, 0, 0), 1);
    stylus(1, 104, 100);
    ASSERT_EQ(sprite_drag(4, 0, 0), 1);
    EXPECT_EQ(s->x, 104);
    stylus(0, 104, 100);
    EXPECT_EQ(sprite_drag(4, 0, 0), 0);
    EXPECT_EQ(drag_state.dragging, 0);
    stylus(1, 110, 100);  // pressed again on the same sprite, 6 pixels further
    EXPECT_EQ(sprite_drag(4, 0, 0), 1);
    EXPECT_EQ(drag_state.drag_dx, 0);
    EXPECT_EQ(s->x, 104);
    stylus(1, 111, 100);
    EXPECT_EQ(sprite_drag(4, 0, 0), 1);
    EXPECT_EQ(drag_state.drag_dx, 1);
    EXPECT_EQ(s->x, 105);
}

TEST_F(HitTest, DragEndsAfterThreeUpdatesWithoutACall) {
    for (int skipped : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << skipped << " updates without a call");
        input_clear();
        place_solid(4, 16, 16, 100, 100);
        stylus(1, 100, 100);
        ASSERT_EQ(sprite_drag(4, 0, 0), 1);
        for (int i = 0; i < skipped; ++i) stylus(1, 100, 100);
        EXPECT_EQ(drag_state.dragging, skipped < 3 ? 1 : 0);
        // Once dropped, another sprite under the stylus can be grabbed.
        place_solid(5, 16, 16, 100, 100);
        EXPECT_EQ(sprite_drag(5, 0, 0), skipped < 3 ? 0 : 1);
    }
}

TEST_F(HitTest, TappedSpriteStaysHitAfterTheLift) {
    place_solid(2, 10, 10, 30, 30);
    stylus(1, 31, 32);
    stylus(0, 200, 200);  // the pointer leaves while the stylus is up
    stylus(0, 200, 200);
    EXPECT_EQ(sprite_hit_box(2), 1);
    EXPECT_EQ(sprite_hit_pixel(2), 1);
    stylus(1, 200, 200);  // the next press elsewhere moves it away
    EXPECT_EQ(sprite_hit_box(2), 0);
}

}  // namespace
