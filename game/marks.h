// marks.h: the colours' marks, for players without full colour vision.
//
// Every colour has a mark of its own shape (a disc, a triangle, a square, a
// heart, a diamond, a plus and a cross, in button order). With the marks
// shown, every board cell and every colour button carries its colour's
// mark: a sleeping cell shows it dark in place of its closed eyes, an awake
// cell white on a dark rim in place of its eyes (its pupils hidden), a
// button in place of its smile. The marked pictures have the same sizes,
// frames and visible pixels as the plain ones, so marks change what the
// screen shows and nothing else: no rule, no hit test, no timing, no sound.
//
// The switch: C, or a tap on the marks switch left of the speaker, shows or
// hides the marks on every screen; the switch shows faint or dark shapes. A
// tap on it counts for nothing else. The marks start hidden the first time,
// and as the last run left them after that (game/keep.h); marks_shown is the
// one setting, and marks_set the one way to change it, so the kept setting
// is put back through it.
#pragma once

#include <cstdint>

namespace handheld { struct Image; }

namespace virusflood {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SPR_MARKS_SWITCH = 10;
constexpr int16_t MARKS_SWITCH_X = 213, MARKS_SWITCH_Y = 313;  // left of the speaker, clear of every button
constexpr int16_t MARKS_SWITCH_SIZE = 16;

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern uint8_t marks_shown;  // 1 = the cells and buttons carry their colours' marks

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Create the marks switch sprite, showing the current setting.
void marks_start();
// Show (1) or hide (0) the marks: re-point every cell and colour button at
// its plain or marked picture, show or hide the awake cells' pupils, and
// turn the switch's picture. Harmless before the sprites exist.
void marks_set(uint8_t shown);
// C or a tap on the switch in this frame: flip the marks.
void marks_controls();
// True when this frame's stylus press landed on a visible pixel of the marks switch.
bool marks_switch_tapped();
// The cell picture and colour button b's picture for the current setting.
const handheld::Image* marks_cell_picture();
const handheld::Image* marks_button_picture(int b);

}  // namespace virusflood
