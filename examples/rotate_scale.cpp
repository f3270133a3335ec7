// rotate_scale.cpp: sprites turned by their angle and grown or shrunk by their scale, each frame.
//
// A sprite's angle counts 512 units to a turn, its scale 1024 (SCALE_ONE)
// to the picture's own size; either can change every frame, and the engine
// picks the blitter that draws it. sine_of and cosine_of give the engine's
// sine table (256 for 1) for motion in circles.
#include <cstdint>
#include <cstdlib>
#include <handheld/handheld.h>

namespace rotate_scale {
using namespace handheld;

constexpr int16_t SIZE = 40;

// An arrow pointing right on a transparent square: a shaft and a head.
Image* make_arrow() {
    auto* pixels = static_cast<uint16_t*>(std::malloc(SIZE * SIZE * sizeof(uint16_t)));
    if (!pixels) return nullptr;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int dy = y < SIZE / 2 ? SIZE / 2 - y : y - SIZE / 2 + 1;
            const bool shaft = x >= 4 && x < 24 && dy <= 4;
            const bool head = x >= 20 && x < 38 && dy <= 38 - x;
            pixels[y * SIZE + x] = shaft || head ? rgb565(255, 200 - 4 * x, 40 + 5 * x) : COLOUR_KEY;
        }
    return image_make_keyed(pixels, SIZE, SIZE, 0);
}

int run() {
    engine_start();
    window_set_caption("Rotation and scale");
    background_colour = rgb565(20, 60, 50);
    Image* arrow = make_arrow();
    if (!arrow) return 1;
    sprite_create(0, arrow, SIZE, SIZE, 60, 70);     // turning
    sprite_create(1, arrow, SIZE, SIZE, 180, 70);    // growing and shrinking
    sprite_create(2, arrow, SIZE, SIZE, 120, 220);   // both, circling
    for (int32_t t = 0;; ++t) {
        frame_sync();
        sprites[0]->angle = t * 8;                                       // a turn in 64 frames
        sprites[1]->scale = SCALE_ONE / 2 + SCALE_ONE * (t % 60) / 40;   // 0.5 up to 2
        sprites[2]->angle = t * 4 + 128;                                 // pointing along its circle
        sprites[2]->scale = SCALE_ONE + sine_of(t * 12) * 2;             // 1 +- 0.5
        sprites[2]->x = static_cast<int16_t>(120 + cosine_of(t * 4) * 70 / 256);
        sprites[2]->y = static_cast<int16_t>(220 - sine_of(t * 4) * 70 / 256);
    }
}

}  // namespace rotate_scale

int main() { return rotate_scale::run(); }
