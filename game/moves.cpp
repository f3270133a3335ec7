// moves.cpp: the move for a colour button and the moves counter.
#include "game/board.h"
#include "game/game.h"
#include "game/sound.h"
#include <handheld/audio/audio.h>
#include <handheld/platform/frame.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

void move_play(int b) {
    move_queued = -1;
    move_playing = 1;
    // The button closes and opens its eyes twice.
    sprite_set_animation(SPR_BUTTON_BASE + b, 0, 2, 15, 1, 2);
    Sprite& button = game_sprite(SPR_BUTTON_BASE + b);
    const int ex = button.x, ey = button.y;
    cue_play(CUE_TAP, pan_of_x(ex));
    const int32_t flight = cue_play(CUE_FLIGHT, pan_of_x(ex));
    button.depth = 1;
    Sprite& drop = game_sprite(SPR_DROP);
    drop.depth = 1;
    drop.frame = static_cast<int16_t>(b);
    // The creature flies from the button towards the start cell in 16 frames.
    for (int j = 0; j < MOVE_FLIGHT_FRAMES; ++j) {
        drop.x = static_cast<int16_t>(ex + (DROP_TARGET_X - ex) * j / MOVE_FLIGHT_FRAMES);
        drop.y = static_cast<int16_t>(ey + (DROP_TARGET_Y - ey) * j / MOVE_FLIGHT_FRAMES);
        voice_set_pan(flight, pan_of_x(drop.x));  // the sound goes along with the creature
        button_highlight(static_cast<int8_t>(b));
        game_frame();
    }
    drop.x = DROP_IDLE_X;
    button.depth = 2;
    board_apply_colour(static_cast<uint8_t>(b), true);
    move_playing = 0;
    if (moves_left > 0) --moves_left;
    moves_show(moves_left);
}

void moves_show(uint8_t n) {
    game_sprite(SPR_TENS).frame = static_cast<int16_t>(n / 10);
    game_sprite(SPR_UNITS).frame = static_cast<int16_t>(n % 10);
    if (n == 0 && !board_full()) out_of_moves = 1;
}

void moves_panel_alpha(int16_t a) {
    game_sprite(SPR_MOVES_PANEL).alpha = a;
    game_sprite(SPR_TENS).alpha = a;
    game_sprite(SPR_UNITS).alpha = a;
}

}  // namespace virusflood
