// state.cpp: the game's state and its small shared helpers.
#include "game/game.h"
#include "game/pictures.h"
#include "game/sound.h"
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

uint8_t move_allowance;
uint8_t moves_left;
uint8_t quit_requested;
uint8_t out_of_moves;
GamePictures pictures;

namespace {
Sprite scratch_sprite;
}  // namespace

Sprite& game_sprite(int index) {
    if (Sprite* s = sprites[index]) return *s;
    // Wiped on each call, so values written for one empty slot are not read back for another;
    // references to two empty slots still share this one record.
    scratch_sprite = Sprite{};
    return scratch_sprite;
}

bool close_requested() {
    return sprite_hit_box(SPR_CLOSE) != 0 || input.key_pressed[BUTTON_RSHIFT] != 0;
}

bool stylus_tapped() { return input.stylus_pressed && !speaker_tapped(); }

// Polls the mute switch once per call, so a loop that advances through here needs no sound
// handling of its own.
void game_frame() {
    frame_sync();
    sound_controls();
}

}  // namespace virusflood
