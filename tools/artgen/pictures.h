// pictures.h: every picture the game shows, drawn in code.
#pragma once

#include "canvas.h"

namespace art {

constexpr int COLOURS = 7;

// The seven game colours in button order: yellow, orange, red, pink, purple, blue, green.
struct Hue {
    Colour light, base, dark;
};
const Hue& hue(int colour);
extern const Colour OUTLINE;  // the dark line around every shape

Canvas draw_button(int colour);        // 50 x 150: eyes open, eyes open, eyes closed
Canvas draw_cells();                   // 16 x 165: blank, seven asleep, seven awake
Canvas draw_button_marked(int colour); // as draw_button, the colour's mark in place of the smile
Canvas draw_cells_marked();            // as draw_cells, each colour's mark in place of the face
Canvas draw_marks_switch();            // 16 x 32: marks hidden, marks shown
Canvas draw_cursor();                  // 56 x 112: the selection cursor's corners, wide and tight
Canvas draw_pupils();                  // 9 x 36: nine looking directions
Canvas draw_creatures();               // 24 x 168: one flying creature per colour
Canvas draw_digits();                  // 10 x 160: 0..9, dark, edges blended to the window colour
Canvas draw_moves_left();              // 118 x 32
Canvas draw_play_again();              // 116 x 27
Canvas draw_continue();                // 112 x 27
Canvas draw_speaker();                 // 18 x 36: sound on, muted
Canvas draw_music_switch();            // 16 x 32: music on, music off
Canvas draw_won();                     // 240 x 160, opaque
Canvas draw_game_over();               // 240 x 160, opaque
Canvas draw_top_background();          // 240 x 160, opaque
Canvas draw_bottom_background();       // 240 x 160, opaque
Canvas draw_icon(int size);            // size x size, soft alpha: the game's icon
Canvas draw_tour_icon(int size);       // size x size, soft alpha: the engine tour's icon

// The pupil positions, frame by frame: column and row offset (0..2) of each 2 x 2 pupil.
struct PupilPos {
    int dx, dy;
};
extern const PupilPos PUPIL_PATH[9];

}  // namespace art
