// game.h: the flood game: its entry, state, screens and layout.
//
// game_main runs the whole program: it starts the engine, decodes the
// pictures, makes the sounds (game/sound.h), lays out sprites and layers,
// then loops over series of games.
// A series starts on the rules screen with 30 moves; every won game starts
// the next board at once with one move fewer, a lost game returns to the
// rules screen. A close request (the close button touched, or right Shift)
// ends the program from every screen but the rules screen.
// The series in progress is kept (game/keep.h) each time a board waits for a
// move: a run started again goes on with the same board and moves left (or,
// after a won board, with the next one), straight past the rules screen.
// The won screen tells the moves used and the next allowance, game over the
// series' length and the best one (game/series.h), the rules screen both.
// A colour chosen while a move plays is not lost: the last one chosen is
// played as soon as that move ends, unless it is the colour just taken.
#pragma once

#include <cstdint>

namespace handheld { struct Sprite; }

namespace virusflood {

using namespace handheld;

// ---------------------------------------------------------------------------
// Constants: sprite slots, layers and layout
// ---------------------------------------------------------------------------
constexpr int SPR_BUTTON_BASE = 0;     // colour buttons 0..6
constexpr int SPR_CLOSE = 8;
constexpr int SPR_TENS = 40;
constexpr int SPR_UNITS = 41;
constexpr int SPR_DROP = 100;          // the creature that flies a move to the start cell
constexpr int SPR_CONTINUE = 122;
constexpr int SPR_MOVES_PANEL = 124;
constexpr int SPR_PLAY_AGAIN = 126;

constexpr uint8_t LAYER_BUTTON_NUMBERS = 0;  // the number keys' digits on the colour buttons
constexpr uint8_t LAYER_RULES = 1;
constexpr uint8_t LAYER_RESULT = 2;
constexpr uint8_t LAYER_TOP_BACKGROUND = 3;
constexpr uint8_t LAYER_BOTTOM_BACKGROUND = 10;

constexpr int16_t BUTTON_SIZE = 50;
constexpr int16_t DROP_IDLE_X = 256;   // off screen
constexpr int16_t DROP_TARGET_X = 15, DROP_TARGET_Y = 157;
constexpr int MOVE_FLIGHT_FRAMES = 16;
constexpr uint8_t SERIES_MOVES = 30;
constexpr uint16_t RULES_COLOUR = 0xC800;
constexpr uint8_t RULES_FONT = 2;
// Items of the rules layer beside the rules: the series figures and their shadow.
constexpr uint8_t ITEM_FIGURES_SHADOW = 1;
constexpr uint8_t ITEM_FIGURES = 2;

// Colour button b: x, and y at rest (rules screen) and in play.
constexpr int16_t button_x(int b) { return static_cast<int16_t>(21 + 33 * b); }
constexpr int16_t button_rest_y(int b) { return (b & 1) ? 266 : 246; }
constexpr int16_t button_play_y(int b) { return (b & 1) ? 296 : 276; }

// The rules screen's text (311 characters), typed out two glyphs a frame.
extern const char RULES_TEXT[];

// ---------------------------------------------------------------------------
// Globals: game state
// ---------------------------------------------------------------------------
extern uint8_t move_allowance;  // moves for the next game: 30 at a series start, one fewer after each game
extern uint8_t moves_left;      // moves remaining in the current game
extern uint8_t board_allowance; // the moves the current game was dealt with
extern uint8_t quit_requested;  // non-zero = end the program
extern uint8_t out_of_moves;    // 1 = the moves ran out before the board was full
extern uint8_t move_playing;    // 1 while a move's flight and wave run
extern int8_t move_queued;      // the last colour chosen while a move played; -1 = none
extern uint8_t number_keys_used; // 1 once a number key chose a colour: the buttons show their digits

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Run the game until a close request; returns the process status (0).
int game_main();

// Decode the game's pictures from the embedded data (kept for the whole run).
void images_load();
// Create the result buttons, the moves panel and its digits.
void ui_create();
// ui_create, then the seven colour buttons at rest.
void buttons_create();
// Create the creature that flies each move to the start cell, parked off screen.
void drop_create();

// Type out the rules and wait for a tap or key.
void rules_screen();
// The won screen; 0 = go on, non-zero = end the program.
int win_screen();
// The game-over screen; 0 = go on, non-zero = end the program.
int lose_screen();
// Circle the buttons until a tap or key, then glide them back.
void end_screen_wait();

// Play the move for colour button b: blink, flight, recolour wave, counter.
// The colours chosen meanwhile leave the last of them in move_queued.
void move_play(int b);
// True when colour button b is chosen in this frame: its number key, Return
// on the selection cursor (game/cursor.h), or a stylus press on one of its
// visible pixels.
bool colour_chosen(int b);
// Show n on the two counter digits; out of moves when n is 0 and the board is not full.
void moves_show(uint8_t n);
// Set the alpha of the moves panel and its digits.
void moves_panel_alpha(int16_t a);
// Once a number key has been used, show each button's digit on it, as bright as the button.
void button_numbers_show();

// True when the stylus position lies on the close button or right Shift was pressed.
bool close_requested();
// True when the stylus went down in this frame anywhere but on the speaker
// (game/sound.h) and the marks switch (game/marks.h).
bool stylus_tapped();
// Show the button numbers, end the frame (frame_sync), then take the sound and
// marks switches from their input and, while a move plays, the colour chosen:
// every frame of the game.
void game_frame();
// The record in a sprite slot; a scratch record when the slot is empty, so
// game code can set fields without testing for a failed allocation.
Sprite& game_sprite(int index);

}  // namespace virusflood
