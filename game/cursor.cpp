// cursor.cpp: the selection cursor over the colour buttons.
#include "game/cursor.h"

#include "game/board.h"
#include "game/game.h"
#include "game/pictures.h"
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

Cursor cursor;

namespace {

constexpr uint16_t CURSOR_DEPTH = 1;  // in front of the buttons in play (depth 2)
constexpr int16_t BREATH_SPEED = 3;   // picture frames a second: a slow breath

// -1 for left, +1 for right, 0 for neither: on the press, then repeated while held.
int step_wanted() {
    const int left = input.key_down[BUTTON_LEFT] ? 1 : 0, right = input.key_down[BUTTON_RIGHT] ? 1 : 0;
    if (left == right) {
        cursor.held = 0;
        return 0;
    }
    const int step = right - left;
    if (input.key_pressed[BUTTON_LEFT] || input.key_pressed[BUTTON_RIGHT]) {
        cursor.held = 0;
        return step;
    }
    ++cursor.held;
    if (cursor.held < CURSOR_REPEAT_DELAY) return 0;
    return (cursor.held - CURSOR_REPEAT_DELAY) % CURSOR_REPEAT_FRAMES == 0 ? step : 0;
}

// Over its button while that button stands in its place in play; hidden otherwise.
void cursor_place() {
    Sprite& s = game_sprite(SPR_CURSOR);
    const Sprite& button = game_sprite(SPR_BUTTON_BASE + cursor.button);
    s.x = button.x;
    s.y = button.y;
    s.active = cursor.shown && button.x == button_x(cursor.button) && button.y == button_play_y(cursor.button);
}

}  // namespace

void cursor_start() {
    cursor = Cursor{};
    sprite_create(SPR_CURSOR, pictures.cursor, CURSOR_SIZE, CURSOR_SIZE, button_x(0), button_play_y(0));
    game_sprite(SPR_CURSOR).depth = CURSOR_DEPTH;
    if (sprites[SPR_CURSOR]) sprite_set_animation(SPR_CURSOR, 0, 1, BREATH_SPEED, 1, -1);
    cursor_place();
}

void cursor_controls() {
    const uint8_t was_shown = cursor.shown;
    if (stylus_tapped()) {
        cursor.shown = 0;
    } else {
        const int step = step_wanted();
        if (!was_shown && step != 0) {
            cursor.shown = 1;  // the first press only shows where it is
        } else if (step != 0) {
            cursor.button = static_cast<int8_t>((cursor.button + step + COLOUR_COUNT) % COLOUR_COUNT);
        }
    }
    cursor.ready = was_shown && cursor.shown;
    cursor_place();
}

bool cursor_chosen(int b) { return cursor.ready && cursor.button == b && input.key_pressed[BUTTON_RETURN]; }

}  // namespace virusflood
