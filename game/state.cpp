// state.cpp: the game's state and its small shared helpers.
#include "game/board.h"
#include "game/cursor.h"
#include "game/game.h"
#include "game/keep.h"
#include "game/marks.h"
#include "game/tunes.h"
#include "game/pictures.h"
#include "game/solver.h"
#include "game/sound.h"
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

uint8_t move_allowance;
uint8_t moves_left;
uint8_t board_allowance;
uint8_t quit_requested;
uint8_t out_of_moves;
uint8_t move_playing;
// Minus one means no colour is queued; 0 and up is a colour index, so zero cannot serve as the
// empty mark.
int8_t move_queued = -1;
uint8_t number_keys_used;
GamePictures pictures;

namespace {
Sprite scratch_sprite;
}  // namespace

Sprite& game_sprite(int index) {
    if (Sprite* s = sprites[index]) return *s;
    // Wiped on each request for an empty slot, so earlier writes do not carry over; all empty
    // slots share this one record, and a reference kept from one is reset by the next.
    scratch_sprite = Sprite{};
    return scratch_sprite;
}

bool close_requested() {
    return sprite_hit_box(SPR_CLOSE) != 0 || input.key_pressed[BUTTON_RSHIFT] != 0;
}

bool colour_chosen(int b) {
    // Key codes count from one: code 3 chooses colour 2.
    return input.key_pressed[BUTTON_CODE] == b + 1 || cursor_chosen(b) ||
           (input.stylus_pressed && sprite_hit_pixel(static_cast<uint16_t>(SPR_BUTTON_BASE + b)));
}

bool stylus_tapped() {
    return input.stylus_pressed && !speaker_tapped() && !marks_switch_tapped() && !music_switch_tapped();
}

void game_frame() {
    button_numbers_show();
    frame_sync();
    solver_step(SOLVER_FRAME_NODES);
    sound_controls();
    marks_controls();
    keep_settings_check();
    cursor_controls();
    tunes_controls();
    const uint8_t code = input.key_pressed[BUTTON_CODE];
    // Set after button_numbers_show has run, so the digits first appear on the next call.
    if (code >= 1 && code <= COLOUR_COUNT) number_keys_used = 1;
    if (!move_playing) return;
    // No early exit: if two colours are chosen in one frame the higher index wins, and a later
    // choice replaces the queued one.
    for (int b = 0; b < COLOUR_COUNT; ++b)
        if (colour_chosen(b)) move_queued = static_cast<int8_t>(b);
}

}  // namespace virusflood
