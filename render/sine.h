// sine.h: the engine's sine table for angles of 512 units per turn.
//
// Angles run counter-clockwise on the screen: 0 points right, 128 up,
// 256 left, 384 down. Rotated sprites, the end screen's circling buttons and
// the stroke recognizer all read this one table.
//
// Bounds: any integer angle is taken modulo 512, so every read lies inside
// the table. The table is constant data: nothing is allocated and no call
// can fail.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SINE_TABLE_SIZE = 512;  // angle units per full turn
constexpr int SINE_ONE = 256;         // the table's value for sin = 1

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// 256 x sine of an angle in 512ths of a turn (any integer; taken modulo 512).
inline int16_t sine_of(int32_t angle);
// 256 x cosine of an angle in 512ths of a turn.
inline int16_t cosine_of(int32_t angle);

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

// 256 x sin(2 pi i / 512), rounded to nearest; entry (i + 128) & 511 is the cosine.
extern const int16_t SINE_TABLE[SINE_TABLE_SIZE];

// ---------------------------------------------------------------------------
// Definitions of the calls, inline so that a lookup costs one read
// ---------------------------------------------------------------------------
inline int16_t sine_of(int32_t angle) { return SINE_TABLE[angle & (SINE_TABLE_SIZE - 1)]; }
inline int16_t cosine_of(int32_t angle) { return SINE_TABLE[(angle + 128) & (SINE_TABLE_SIZE - 1)]; }

}  // namespace handheld
