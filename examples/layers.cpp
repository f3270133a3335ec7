// layers.cpp: layers at depths the compositor paints back to front, with alpha, a clip rectangle
// and the fade overlay; a tap brings a card to the front.
//
// Every frame compose_frame paints the 16 layers and the sprites from depth
// 1023 (the back) to 0 (the front). A layer has a position, an alpha (32 is
// solid), a clip rectangle it is drawn through, and, for a layer that is not
// opaque, COLOUR_KEY pixels that let what lies behind show. The fade overlay
// darkens a rectangle of the screen at its own depth: whatever lies behind
// that depth is faded, whatever lies in front is not.
#include <cstdint>
#include <handheld/handheld.h>

namespace layers_example {
using namespace handheld;

constexpr uint8_t LAYER_STRIPES = 0, LAYER_RED = 1, LAYER_BLUE = 2;
constexpr int16_t CARD = 110;
constexpr uint8_t CLIP_TOP = 1;

// A card: a solid square with a round hole (COLOUR_KEY) in its middle.
void draw_card(uint8_t layer, uint16_t colour) {
    layer_create_rgb565(layer, CARD, CARD, 0);
    auto* pixels = static_cast<uint16_t*>(layers[layer].pixels);
    if (!pixels) return;
    for (int y = 0; y < CARD; ++y)
        for (int x = 0; x < CARD; ++x) {
            const int dx = x - CARD / 2, dy = y - CARD / 2;
            const bool edge = x < 4 || y < 4 || x >= CARD - 4 || y >= CARD - 4;
            pixels[y * CARD + x] = dx * dx + dy * dy < 20 * 20 ? COLOUR_KEY : edge ? rgb565(255, 255, 255) : colour;
        }
}

bool under_stylus(uint8_t layer) {
    const Layer& l = layers[layer];
    return input.stylus_x >= l.x && input.stylus_x < l.x + l.width && input.stylus_y >= l.y &&
           input.stylus_y < l.y + l.height;
}

int run() {
    engine_start();
    window_set_caption("Layers and the compositor");
    layer_create_rgb565(LAYER_STRIPES, SCREEN_WIDTH, static_cast<int16_t>(screen_height), 1);
    auto* stripes = static_cast<uint16_t*>(layers[LAYER_STRIPES].pixels);
    if (!stripes) return 1;
    for (int i = 0; i < SCREEN_WIDTH * screen_height; ++i)
        stripes[i] = (i % SCREEN_WIDTH / 20 + i / SCREEN_WIDTH / 20) % 2 ? rgb565(230, 220, 160) : rgb565(90, 140, 90);
    layers[LAYER_STRIPES].depth = 900;

    draw_card(LAYER_RED, rgb565(210, 50, 50));
    layer_set_position(LAYER_RED, 30, 80);
    layers[LAYER_RED].depth = 500;
    draw_card(LAYER_BLUE, rgb565(50, 80, 220));
    layer_set_position(LAYER_BLUE, 95, 140);
    layers[LAYER_BLUE].depth = 400;
    layers[LAYER_BLUE].alpha = 20;  // see-through

    // The stripes show only above row 250: the rest is the background colour.
    clip_set(CLIP_TOP, 0, 0, SCREEN_WIDTH - 1, 249);
    layers[LAYER_STRIPES].clip = CLIP_TOP;
    background_colour = rgb565(40, 30, 50);

    // A fade over the lower half, at a depth between the cards: the card at
    // the back is darkened there, the one in front is not.
    fade_set_rect(0, 160, SCREEN_WIDTH - 1, static_cast<uint16_t>(screen_height - 1));
    fade_colour = rgb565(0, 0, 0);
    fade_level = 12;  // 32 = no fade, 0 = solid
    fade_depth = 450;

    for (;;) {
        frame_sync();
        if (!input.stylus_pressed) continue;
        // A tap on the card at the back swaps the two cards' depths.
        const uint8_t back = layers[LAYER_RED].depth > layers[LAYER_BLUE].depth ? LAYER_RED : LAYER_BLUE;
        const uint8_t front = back == LAYER_RED ? LAYER_BLUE : LAYER_RED;
        if (under_stylus(back) && !under_stylus(front)) {
            const uint16_t depth = layers[back].depth;
            layers[back].depth = layers[front].depth;
            layers[front].depth = depth;
        }
    }
}

}  // namespace layers_example

int main() { return layers_example::run(); }
