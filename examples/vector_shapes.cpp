// vector_shapes.cpp: a vector layer's display list of lines, rectangles, gradients and circles,
// some see-through.
//
// A vector layer keeps a list of shapes, each added once and drawn every
// frame until it is removed (vector_node_remove) or the list is cleared. A
// shape has its colours and an alpha from 0 to 32; a rectangle has a border
// drawn inside it and a fill, either of which COLOUR_KEY leaves out.
#include <cstdint>
#include <handheld/handheld.h>

namespace vector_shapes {
using namespace handheld;

constexpr uint8_t LAYER_SHAPES = 0;

int run() {
    engine_start();
    window_set_caption("Vector shapes");
    vector_layer_create(LAYER_SHAPES);
    const uint8_t L = LAYER_SHAPES;

    vector_add_gradient(L, 0, 0, SCREEN_WIDTH - 1, 159, rgb565(40, 60, 140), rgb565(240, 150, 90), 32);  // a sky
    vector_add_gradient(L, 0, 160, SCREEN_WIDTH - 1, 319, rgb565(40, 100, 60), rgb565(10, 30, 20), 32);   // the ground

    // Rays: lines fanning out from one point.
    for (int i = 0; i <= 12; ++i) vector_add_line(L, 120, 200, i * 20, 319, rgb565(200, 240, 160), 20);

    // Rectangles: border and fill, a border alone, a fill alone, and see-through.
    vector_add_rect(L, 12, 172, 70, 220, 3, rgb565(255, 255, 255), rgb565(200, 40, 40), 32);
    vector_add_rect(L, 84, 172, 142, 220, 2, rgb565(255, 255, 0), COLOUR_KEY, 32);
    vector_add_rect(L, 156, 172, 214, 220, 0, COLOUR_KEY, rgb565(60, 60, 220), 32);
    vector_add_rect(L, 40, 196, 190, 250, 1, rgb565(0, 0, 0), rgb565(255, 255, 255), 14);

    // Circles: outlines and fills, the radius kept from 0 to 255.
    for (int i = 0; i < 5; ++i)
        vector_add_circle(L, 30 + i * 45, 285, static_cast<int16_t>(6 + i * 3), rgb565(255, 255, 255),
                          i % 2 ? COLOUR_KEY : rgb565(240, 100 + 30 * i, 60), 32);
    // A sun: lines in every direction from its centre, under a circle drawn after them.
    for (int a = 0; a < 512; a += 32)
        vector_add_line(L, 180, 60, 180 + cosine_of(a) * 50 / 256, 60 - sine_of(a) * 50 / 256, rgb565(255, 230, 120), 32);
    vector_add_circle(L, 180, 60, 26, rgb565(255, 240, 180), rgb565(255, 210, 80), 32);
    // A frame round the screen.
    vector_add_rect(L, 0, 0, SCREEN_WIDTH - 1, 319, 2, rgb565(20, 20, 20), COLOUR_KEY, 32);

    for (;;) frame_sync();
}

}  // namespace vector_shapes

int main() { return vector_shapes::run(); }
