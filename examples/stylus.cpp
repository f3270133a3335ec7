// stylus.cpp: stylus taps, drags and hit tests, shapes tapped to change colour and dragged about,
// a trail where the stylus goes.
//
// Each frame the InputState says where the stylus is and whether it went
// down (stylus_pressed), is held (stylus_down) or came up (stylus_released).
// sprite_hit_pixel tells whether the stylus lies on a visible pixel of a
// sprite, sprite_hit_box whether it lies in its rectangle; sprite_drag grabs a
// sprite and moves it with the stylus while it is held. Here the stylus
// pressed on a ring gives it its next colour and, held, drags it along; a
// vector layer draws the stylus's path while it is held.
#include <cstdint>
#include <cstdlib>
#include <handheld/handheld.h>

namespace stylus {
using namespace handheld;

constexpr int16_t SIZE = 48;
constexpr int COLOURS = 4, RINGS = 3;
constexpr uint8_t LAYER_TRAIL = 0, LAYER_STATUS = 1;

// Four rings, one a frame: only the ring's pixels count as hits, not its hole.
Image* make_rings() {
    auto* pixels = static_cast<uint16_t*>(std::malloc(SIZE * SIZE * COLOURS * sizeof(uint16_t)));
    if (!pixels) return nullptr;
    const uint16_t inks[COLOURS] = {rgb565(230, 70, 70), rgb565(70, 200, 90), rgb565(70, 120, 230), rgb565(240, 200, 50)};
    for (int f = 0; f < COLOURS; ++f)
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const int dx = 2 * x - SIZE + 1, dy = 2 * y - SIZE + 1, d = dx * dx + dy * dy;
                pixels[(f * SIZE + y) * SIZE + x] = d < 46 * 46 && d > 22 * 22 ? inks[f] : COLOUR_KEY;
            }
    return image_make_keyed(pixels, SIZE, SIZE * COLOURS, 0);
}

int run() {
    engine_start();
    window_set_caption("Stylus taps, drags and hit tests");
    background_colour = rgb565(235, 235, 240);
    Image* rings = make_rings();
    if (!rings) return 1;
    for (int i = 0; i < RINGS; ++i) sprite_create(i, rings, SIZE, SIZE, static_cast<int16_t>(50 + i * 70), 60);
    vector_layer_create(LAYER_TRAIL);
    layers[LAYER_TRAIL].depth = 600;  // behind the rings: larger depths lie further back
    for (int i = 0; i < RINGS; ++i) sprites[i]->depth = 10;
    text_layer_create(LAYER_STATUS);
    TextFormat status;
    status.colour = rgb565(40, 40, 60);
    const char* said = "Tap a ring, or drag one.";
    const char* shown = nullptr;

    for (;;) {
        frame_sync();
        if (input.stylus_pressed) vector_layer_clear(LAYER_TRAIL);
        if (input.stylus_down && (input.stylus_dx || input.stylus_dy))
            vector_add_line(LAYER_TRAIL, input.stylus_x - input.stylus_dx, input.stylus_y - input.stylus_dy,
                            input.stylus_x, input.stylus_y, rgb565(120, 120, 150), 32);
        for (int i = 0; i < RINGS; ++i) {
            if (sprite_drag(static_cast<uint16_t>(i), 0, 1) && (input.stylus_dx || input.stylus_dy)) said = "Dragging a ring.";
            // A tap: pressed on the ring's pixels; the hole lets it through.
            if (input.stylus_pressed && sprite_hit_pixel(static_cast<uint16_t>(i))) {
                sprites[i]->frame = static_cast<int16_t>((sprites[i]->frame + 1) % COLOURS);
                said = "A ring tapped: its next colour.";
            } else if (input.stylus_pressed && sprite_hit_box(static_cast<uint16_t>(i))) {
                said = "In the ring's box, but not on the ring.";
            }
        }
        if (said != shown) text_put(LAYER_STATUS, 0, 8, 300, SCREEN_WIDTH - 8, 318, shown = said, status);
    }
}

}  // namespace stylus

int main() { return stylus::run(); }
