// game.cpp: the program's entry, the series of games and the play loop.
#include "game/game.h"
#include "game/marks.h"
#include "game/tunes.h"

#include "assets/assets.h"
#include "game/board.h"
#include "game/keep.h"
#include "game/cursor.h"
#include "game/pictures.h"
#include "game/series.h"
#include "game/solver.h"
#include "game/sound.h"
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include <handheld/render/sprite.h>
#include <handheld/save/capture.h>
#include <handheld/text/text.h>

namespace virusflood {

using namespace handheld;

namespace {

// A background picture as constant data: its layer, the embedded JPEG and its row on screen.
struct BackgroundDesc {
    uint8_t layer;
    const EmbeddedAsset* asset;
    int32_t y;
};

constexpr BackgroundDesc BACKGROUNDS[] = {
    {LAYER_BOTTOM_BACKGROUND, &ASSET_BOTTOM_BACKGROUND, 160},
    {LAYER_TOP_BACKGROUND, &ASSET_TOP_BACKGROUND, 0},
};

// True when the last move ended the game or the program.
bool game_over() { return out_of_moves || board_full() || quit_requested; }

// The play loop of one game; false when the program is to end. A colour
// chosen during a move is played right after it, with no frame between.
// The board is kept as each wait for a move begins, so a run ended at any
// moment goes on from there.
bool play_loop() {
    bool kept = false, started = true;
    for (;;) {
        if (board_full()) return true;
        if (quit_requested) return false;
        button_highlight(static_cast<int8_t>(board.current_colour));
        for (int b = 0; b < COLOUR_COUNT; ++b) {
            game_sprite(SPR_BUTTON_BASE + b).depth = 2;
            if (b == board.current_colour) continue;
            if (!colour_chosen(b)) continue;
            move_play(b);
            kept = false;
            while (!game_over() && move_queued >= 0 && move_queued != board.current_colour) move_play(move_queued);
            if (game_over()) break;
        }
        if (close_requested()) quit_requested = 1;
        if (!kept && !game_over()) {  // before the wait's first frame
            keep_board(started);
            kept = true;
            started = false;
        }
        game_frame();
        if (out_of_moves) return true;
    }
}

}  // namespace

int game_main() {
    engine_start();
    keep_start();  // the settings before the speaker and the marks switch show them
    capture_keys_start("virusflood");  // F12 a screenshot, F9 a recording, into the save folder
    Image* icon = image_from_png(ASSET_ICON.data, static_cast<int32_t>(ASSET_ICON.size));
    window_set_icon(icon);  // the window keeps its own copy
    image_free(icon);
    show_fps = 0;
    images_load();
    sound_start();
    marks_start();
    tunes_start();
    sprite_create(SPR_CLOSE, &CloseButtonImage, 16, 16, 232, 8);
    text_layer_create(LAYER_BUTTON_NUMBERS);
    text_layer_create(LAYER_RULES);  // the current text layer from here on
    text_style.align = ALIGN_CENTRE;
    for (const BackgroundDesc& d : BACKGROUNDS) {
        layer_load_jpeg(d.layer, d.asset->data, d.asset->size);
        layers[d.layer].y = d.y;
    }
    drop_create();
    buttons_create();
    cursor_start();
    quit_requested = 0;
    move_playing = 0;
    move_queued = -1;
    number_keys_used = 0;

    for (;;) {  // a series
        // A kept series goes on where it was, past the rules screen.
        uint8_t resumed = keep.series;
        move_allowance = resumed ? keep.allowance : SERIES_MOVES;
        if (!resumed) rules_screen();
        out_of_moves = 0;
        do {  // a game
            board_allowance = move_allowance;
            moves_left = resumed == KEEP_SERIES_BOARD ? keep.moves_left : move_allowance;
            moves_show(moves_left);
            // After 30 wins in a row the allowance is used up: such a game
            // counts as lost at once, before any move could be made.
            if (moves_left == 0) out_of_moves = 1;
            if (resumed == KEEP_SERIES_BOARD) {
                board_resume(keep.cells, keep.colour);
                solver_restore(keep.par, keep.lower_bound);  // as worked out when it was dealt
            } else {
                board_deal();
            }
            tune_cue(TUNE_PLAY);
            resumed = KEEP_SERIES_NONE;
            if (!out_of_moves && !play_loop()) return 0;
            if (quit_requested) return 0;
            for (int b = 0; b < COLOUR_COUNT; ++b) game_sprite(SPR_BUTTON_BASE + b).depth = 1;
            if (move_allowance > 0) --move_allowance;
            tune_fade();
            if (board_full()) series_board_won();
            else series_end();
            keep_board_ended(board_full());
            quit_requested = static_cast<uint8_t>(board_full() ? win_screen() : lose_screen());
            if (quit_requested) return 0;
        } while (!out_of_moves);
    }
}

}  // namespace virusflood
