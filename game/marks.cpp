// marks.cpp: the colours' marks and their switch.
#include "game/marks.h"

#include "game/board.h"
#include "game/game.h"
#include "game/pictures.h"
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

uint8_t marks_shown;

namespace {

constexpr int16_t AWAKE_FIRST_FRAME = 8;  // cell frames 8..14 are the awake cells

void switch_show() { game_sprite(SPR_MARKS_SWITCH).frame = marks_shown ? 1 : 0; }

}  // namespace

const Image* marks_cell_picture() { return marks_shown ? pictures.cells_marked : pictures.cells; }

const Image* marks_button_picture(int b) { return marks_shown ? pictures.buttons_marked[b] : pictures.buttons[b]; }

void marks_start() {
    sprite_create(SPR_MARKS_SWITCH, pictures.marks_switch, MARKS_SWITCH_SIZE, MARKS_SWITCH_SIZE, MARKS_SWITCH_X,
                  MARKS_SWITCH_Y);
    switch_show();
}

void marks_set(uint8_t shown) {
    marks_shown = shown ? 1 : 0;
    for (int b = 0; b < COLOUR_COUNT; ++b)
        if (sprites[SPR_BUTTON_BASE + b]) sprite_set_image(SPR_BUTTON_BASE + b, marks_button_picture(b));
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (!sprites[SPR_CELL_BASE + i]) continue;
        sprite_set_image(SPR_CELL_BASE + i, marks_cell_picture());
        // A cell shown awake (the wave may not have reached every activated
        // cell yet) has its eyes only while the marks are hidden.
        if (sprites[SPR_CELL_BASE + i]->frame >= AWAKE_FIRST_FRAME) game_sprite(SPR_PUPILS_BASE + i).active = !marks_shown;
    }
    switch_show();
}

bool marks_switch_tapped() { return input.stylus_pressed && sprite_hit_pixel(SPR_MARKS_SWITCH); }

void marks_controls() {
    if (!input.key_pressed[BUTTON_MARKS] && !marks_switch_tapped()) return;
    marks_set(!marks_shown);
}

}  // namespace virusflood
