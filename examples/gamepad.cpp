// gamepad.cpp: the pads table drawn live, the buttons, axes and d-pad of up to four gamepads, and
// a ship steered by any pad's d-pad or stick, or by the arrow keys, through the direction slots.
//
// The engine reads up to PAD_COUNT pads and fixes each one's table in `pads`
// once a frame, like the keys: connected, button_down while a button is held,
// button_pressed in the frame it went down, axis[] from -32768 to 32767 (0 at
// rest) and the d-pad's PAD_HAT_ bits in hat. Pads come and go while the game
// runs: the engine looks for them once a second. Besides its own table every
// pad feeds the key slots by the default map: its d-pad and first stick the
// direction slots (BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT), any of
// its buttons BUTTON_RETURN. So the ship, moved by the direction slots alone,
// answers a pad and the arrow keys alike, and Return or any pad button gives
// it its other colour.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <handheld/handheld.h>

namespace gamepad {
using namespace handheld;

constexpr uint8_t LAYER_TEXT = 0, LAYER_PADS = 1;
constexpr int16_t PANEL_HEIGHT = 46, SHIP = 16, ARENA_TOP = 4 * PANEL_HEIGHT + 6, ARENA_BOTTOM = 294;
constexpr int16_t SPEED = 2;  // pixels a frame
const uint16_t DARK = rgb565(45, 50, 70), DIM = rgb565(110, 115, 140), LIT = rgb565(120, 230, 140);
const uint16_t FRESH = rgb565(255, 220, 80);  // what went down in this frame

// Two frames of a ship pointing up, blue and orange.
Image* make_ship() {
    auto* pixels = static_cast<uint16_t*>(std::malloc(SHIP * SHIP * 2 * sizeof(uint16_t)));
    if (!pixels) return nullptr;
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < SHIP; ++y)
            for (int x = 0; x < SHIP; ++x) {
                const bool hull = std::abs(2 * x - SHIP + 1) <= y + 1 && y < SHIP - 2;
                const bool window = std::abs(2 * x - SHIP + 1) <= 2 && y > 5 && y < 9;
                pixels[(f * SHIP + y) * SHIP + x] = !hull ? COLOUR_KEY : window ? rgb565(255, 255, 255)
                                                    : f == 0                     ? rgb565(90, 150, 255)
                                                                                 : rgb565(255, 140, 60);
            }
    return image_make_keyed(pixels, SHIP, SHIP * 2, 0);
}

// The pad's 16 buttons in a row: lit while held, gold in the frame one went down.
void draw_buttons(const PadState& pad, int16_t top) {
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
        const int32_t x = 44 + b * 12;
        const uint16_t fill = pad.button_pressed[b] ? FRESH : pad.button_down[b] ? LIT : DARK;
        vector_add_rect(LAYER_PADS, x, top + 4, x + 9, top + 13, 1, DIM, fill, 32);
    }
}

// The pad's axes, three to a row: a bar from its centre towards where the axis lies.
void draw_axes(const PadState& pad, int16_t top) {
    for (int a = 0; a < PAD_AXIS_COUNT; ++a) {
        const int32_t x0 = 44 + a % 3 * 64, y0 = top + 19 + a / 3 * 12, centre = x0 + 30;
        const int32_t reach = centre + pad.axis[a] * 29 / 32768;
        vector_add_rect(LAYER_PADS, x0, y0, x0 + 60, y0 + 8, 1, DIM, DARK, 32);
        if (reach != centre) vector_add_rect(LAYER_PADS, reach < centre ? reach : centre, y0 + 2,
                                             reach < centre ? centre : reach, y0 + 6, 0, LIT, LIT, 32);
        vector_add_line(LAYER_PADS, centre, y0, centre, y0 + 8, DIM, 32);
    }
}

// The d-pad as a cross, each arm lit while the hat points that way.
void draw_hat(const PadState& pad, int16_t top) {
    const struct { uint8_t bit; int dx, dy; } ARMS[] = {
        {PAD_HAT_UP, 0, -1}, {PAD_HAT_DOWN, 0, 1}, {PAD_HAT_LEFT, -1, 0}, {PAD_HAT_RIGHT, 1, 0}};
    const int32_t cx = 22, cy = top + 28;
    for (const auto& arm : ARMS) {
        const int32_t x = cx + arm.dx * 8, y = cy + arm.dy * 8;
        vector_add_rect(LAYER_PADS, x - 4, y - 4, x + 4, y + 4, 1, DIM, pad.hat & arm.bit ? LIT : DARK, 32);
    }
}

int run() {
    engine_start();
    window_set_caption("Gamepads");
    background_colour = rgb565(20, 22, 32);
    text_layer_create(LAYER_TEXT);
    vector_layer_create(LAYER_PADS);
    Image* ship = make_ship();
    if (!ship) return 1;
    sprite_create(0, ship, SHIP, SHIP, SCREEN_WIDTH / 2, (ARENA_TOP + ARENA_BOTTOM) / 2);
    TextFormat note;
    note.colour = DIM;
    note.align = ALIGN_CENTRE;
    text_put(LAYER_TEXT, PAD_COUNT, 0, ARENA_BOTTOM + 3, SCREEN_WIDTH, 319,
             "Steer: a d-pad, a stick or the arrows.\nA button or Return: the ship's colour.", note);
    uint8_t shown[PAD_COUNT] = {2, 2, 2, 2};  // what each pad's label says: 0 none, 1 connected

    for (;;) {
        frame_sync();
        vector_layer_clear(LAYER_PADS);
        for (int p = 0; p < PAD_COUNT; ++p) {
            const PadState& pad = pads[p];
            const auto top = static_cast<int16_t>(2 + p * PANEL_HEIGHT);
            vector_add_rect(LAYER_PADS, 2, top, SCREEN_WIDTH - 3, top + PANEL_HEIGHT - 4, 1, pad.connected ? DIM : DARK,
                            rgb565(28, 31, 45), 32);
            if (pad.connected) {
                draw_buttons(pad, top);
                draw_axes(pad, top);
                draw_hat(pad, top);
            }
            if (shown[p] != pad.connected) {  // the label, laid out again only when it changes
                TextFormat label;
                label.colour = pad.connected ? rgb565(230, 230, 240) : DIM;
                const char* const NAMES[PAD_COUNT] = {"pad 0", "pad 1", "pad 2", "pad 3"};
                const char* const NONE[PAD_COUNT] = {"pad 0: none", "pad 1: none", "pad 2: none", "pad 3: none"};
                text_put(LAYER_TEXT, static_cast<uint8_t>(p), 8, top + 4, 100, top + 16, (pad.connected ? NAMES : NONE)[p],
                         label);
                shown[p] = pad.connected;
            }
        }
        // The ship, by the direction slots: a key, a d-pad or a stick each hold them.
        const int dx = input.key_down[BUTTON_RIGHT] - input.key_down[BUTTON_LEFT];
        const int dy = input.key_down[BUTTON_DOWN] - input.key_down[BUTTON_UP];
        sprites[0]->x = static_cast<int16_t>(std::clamp(sprites[0]->x + SPEED * dx, SHIP / 2, SCREEN_WIDTH - SHIP / 2));
        sprites[0]->y = static_cast<int16_t>(std::clamp(sprites[0]->y + SPEED * dy, ARENA_TOP + SHIP / 2, ARENA_BOTTOM - SHIP / 2));
        if (input.key_pressed[BUTTON_RETURN]) sprites[0]->frame = static_cast<int16_t>(1 - sprites[0]->frame);
        vector_add_rect(LAYER_PADS, 0, ARENA_TOP, SCREEN_WIDTH - 1, ARENA_BOTTOM, 1, DIM, COLOUR_KEY, 32);
    }
}

}  // namespace gamepad

int main() { return gamepad::run(); }
