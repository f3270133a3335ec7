// cursor.h: the selection cursor, for playing without a stylus.
//
// Gold corners around one of the seven colour buttons. Left and right (the
// cursor keys, a pad's d-pad or its stick) move it to the next button, round
// from the last to the first; held, they move it again after
// CURSOR_REPEAT_DELAY frames and then every CURSOR_REPEAT_FRAMES. Return (a
// pad's buttons are Return, platform/input.h) plays the colour under it, as a
// tap on that button would. The cursor starts hidden and appears at the
// first direction press, which only shows it (Return does nothing while it is
// hidden); a stylus tap hides it again, so a game played with the stylus
// looks as it always did. It is drawn
// only while its button stands where it stands in play, so the rules and end
// screens, where the buttons rest or circle, show none.
#pragma once

#include <cstdint>

namespace virusflood {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SPR_CURSOR = 11;
constexpr int16_t CURSOR_SIZE = 56;
constexpr int CURSOR_REPEAT_DELAY = 12;  // frames a direction is held before it repeats
constexpr int CURSOR_REPEAT_FRAMES = 5;  // frames between repeats

// ---------------------------------------------------------------------------
// Records and globals
// ---------------------------------------------------------------------------
struct Cursor {
    int8_t button;    // the colour button it is on, 0..6
    uint8_t shown;    // 1 once a direction showed it, 0 after a stylus tap
    uint8_t ready;    // 1 when it was shown before this frame: Return now plays
    int16_t held;     // frames left or right has been held
};
extern Cursor cursor;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Create the cursor sprite, hidden, on the first button.
void cursor_start();
// This frame's input: show, move or hide the cursor and put it over its
// button (every frame of the game, after frame_sync).
void cursor_controls();
// True when Return plays colour button b in this frame: the cursor was
// already shown on b.
bool cursor_chosen(int b);

}  // namespace virusflood
