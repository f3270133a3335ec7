// pad_strip.cpp: the pads shown live as vector nodes.
#include "tour/pad_strip.h"

#include <handheld/image/image.h>
#include <handheld/platform/input.h>
#include <handheld/render/vector.h>
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint16_t LIT = rgb565(255, 206, 54), UNLIT = rgb565(96, 72, 112), EMPTY = rgb565(40, 24, 48),
                   FRAME_ON = rgb565(252, 248, 228), FRAME_OFF = rgb565(72, 44, 92), INK = rgb565(24, 16, 30);
constexpr int STICK_REACH = 4;  // pixels from the square's centre at full deflection

// The nodes that picture one pad, kept so pad_strip_show can recolour and move them. A pointer may
// be null, and show then skips it.
struct Cell {
    VectorNode* frame;
    VectorNode* arms[4];  // up, down, left, right
    VectorNode* stick;
    VectorNode* buttons[PAD_BUTTON_COUNT];
    int16_t stick_x, stick_y;  // the stick square's centre
};
Cell cells[PAD_COUNT];

// Same order as Cell::arms and the positions in pad_strip_create; reordering one alone lights the
// wrong arm.
constexpr uint8_t ARM_BITS[4] = {PAD_HAT_UP, PAD_HAT_DOWN, PAD_HAT_LEFT, PAD_HAT_RIGHT};

// A disconnected pad gets EMPTY whatever its inputs say.
uint16_t lit(bool on, bool connected) { return !connected ? EMPTY : on ? LIT : UNLIT; }

// The stick's offset from the middle, -STICK_REACH..STICK_REACH.
int32_t reach(int16_t axis) { return static_cast<int32_t>(axis) * STICK_REACH / 32768; }

}  // namespace

void pad_strip_create(uint8_t layer, int16_t x0, int16_t y) {
    for (int p = 0; p < PAD_COUNT; ++p) {
        Cell& c = cells[p];
        const int32_t x = x0 + p * PAD_STRIP_CELL_STEP;
        c.frame = vector_add_rect(layer, x, y, x + PAD_STRIP_CELL_W - 1, y + PAD_STRIP_H - 1, 1, FRAME_OFF, INK, 32);
        // Top-left corners of the arms, which form a cross around (x + 6, y + 5).
        const int32_t arms[4][2] = {{x + 5, y + 1}, {x + 5, y + 7}, {x + 2, y + 4}, {x + 8, y + 4}};
        for (int a = 0; a < 4; ++a)
            c.arms[a] = vector_add_rect(layer, arms[a][0], arms[a][1], arms[a][0] + 2, arms[a][1] + 2, 0, 0, EMPTY, 32);
        vector_add_rect(layer, x + 13, y + 1, x + 23, y + 9, 1, FRAME_OFF, INK, 32);
        c.stick_x = static_cast<int16_t>(x + 18);
        c.stick_y = static_cast<int16_t>(y + 5);
        c.stick = vector_add_circle(layer, c.stick_x, c.stick_y, 1, EMPTY, EMPTY, 32);
        for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
            // Eight buttons a row, 3 pixels apart, with one extra pixel after the fourth: button 3
            // starts at x + 35, button 4 at x + 39, and button 8 opens the second row at x + 26, y
            // + 6.
            const int32_t bx = x + 26 + (b % 8) * 3 + (b % 8) / 4, by = y + 2 + (b / 8) * 4;
            c.buttons[b] = vector_add_rect(layer, bx, by, bx + 1, by + 2, 0, 0, EMPTY, 32);
        }
    }
    pad_strip_show();
}

void pad_strip_show() {
    for (int p = 0; p < PAD_COUNT; ++p) {
        const Cell& c = cells[p];
        const PadState& pad = pads[p];
        const bool on = pad.connected != 0;
        if (c.frame) c.frame->edge_colour = on ? FRAME_ON : FRAME_OFF;
        for (int a = 0; a < 4; ++a)
            if (c.arms[a]) c.arms[a]->colour = lit((pad.hat & ARM_BITS[a]) != 0, on);
        if (c.stick) {
            // Offsets start from the stored centre each time, so they don't add up. The division
            // in reach truncates towards zero: axis values from -8191 to 8191 leave the stick
            // centred, 16384 moves it 2 pixels.
            c.stick->x0 = c.stick_x + (on ? reach(pad.axis[0]) : 0);
            c.stick->y0 = c.stick_y + (on ? reach(pad.axis[1]) : 0);
            c.stick->colour = c.stick->edge_colour = on ? LIT : EMPTY;
        }
        for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
            if (c.buttons[b]) c.buttons[b]->colour = lit(pad.button_down[b] != 0, on);
    }
}

// Clears the pointers without freeing any node. Needed once the nodes are gone, as show writes
// through every non-null pointer; afterwards show changes nothing until the strip is created
// again.
void pad_strip_forget() {
    for (Cell& c : cells) c = Cell{};
}

}  // namespace tour
