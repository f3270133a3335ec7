// screen.h: the handheld's screen, the block every stage draws into.
//
// The ScreenBuffer is the 240 x 320 RGB565 portrait screen, row by row,
// SCREEN_WIDTH pixels a row. The compositor and the blitters (render/) write
// it, the text layers and the console draw through them, and the frame loop
// (platform/frame.h) shows it in the window once a frame. It sits at the
// bottom of the engine so that every stage can name it without reaching up
// to the frame loop.
//
// Bounds: rows 0..screen_height-1 are shown; screen_height is at most
// SCREEN_HEIGHT_MAX. The buffer and the height belong to the engine; a game
// draws into the buffer and reads the height.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SCREEN_WIDTH = 240;
constexpr int SCREEN_HEIGHT_MAX = 320;

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern uint16_t ScreenBuffer[SCREEN_WIDTH * SCREEN_HEIGHT_MAX];
extern uint16_t screen_height;  // 320

}  // namespace handheld
