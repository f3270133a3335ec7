// pictures.h: the game's decoded pictures.
//
// images_load (game.h) decodes every sprite picture once from the embedded
// GIF data; sprites point into these Images for the whole run.
#pragma once

namespace handheld { struct Image; }

namespace virusflood {

using namespace handheld;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------
struct GamePictures {
    Image* buttons[7];   // 50 x 150: eyes open, open, closed
    Image* play_again;   // 116 x 27
    Image* moves_left;   // 118 x 32
    Image* digits;       // 10 x 160: ten 10 x 16 digits
    Image* continue_;    // 112 x 27
    Image* speaker;      // 18 x 36: sound on, muted
    Image* creatures;    // 24 x 168: seven 24 x 24 creatures
    Image* cells;        // 16 x 165: fifteen 16 x 11 cells
    Image* pupils;       // 9 x 36: nine 9 x 4 pupil pairs
    Image* buttons_marked[7];  // as buttons, each with its colour's mark (game/marks.h)
    Image* cells_marked;       // as cells, each with its colour's mark
    Image* marks_switch;       // 16 x 32: marks hidden, marks shown
    Image* cursor;             // 56 x 112: the selection cursor, wide and tight (game/cursor.h)
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern GamePictures pictures;

}  // namespace virusflood
