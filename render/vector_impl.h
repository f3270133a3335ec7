// vector_impl.h: the primitive drawers behind the display lists (not a
// public header; tests and benchmarks call them directly).
//
// Lines keep to the Viewport cut to the screen; rectangles and gradients to
// the effective clip rectangle of current_clip through clip_compute; circles
// to the screen alone. Alpha is 0..32 where a drawer takes one.
#pragma once

#include <cstdint>

#include <handheld/base/screen.h>
#include <handheld/render/vector.h>

namespace handheld {

namespace vector_detail {

// The pixels drawing goes to: the seam's target or the ScreenBuffer.
inline uint16_t* target() { return vector_seams.target ? vector_seams.target : ScreenBuffer; }

// Cut a line (y0 <= y1) to the Viewport in place; false when nothing is left.
bool clip_line(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);

// Bresenham lines: written in the colour, or blended at alpha.
void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
void draw_line_blend(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, uint32_t alpha);
// Antialiased lines: 32 levels from a 16-bit error accumulator.
void draw_line_aa(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
void draw_line_aa_blend(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, uint32_t alpha);

// A rectangle with a border bw wide inside its edges and the fill inset by bw.
void draw_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t bw, uint16_t border, uint16_t fill,
               uint32_t alpha);
// A vertical two-colour gradient; drawn only at alpha 32.
void draw_gradient_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour_y0, uint16_t colour_y1,
                        uint32_t alpha);
// A midpoint circle with an outline and a fill (COLOUR_KEY: none), kept to the screen.
void draw_circle(int16_t cx, int16_t cy, int32_t r, uint16_t outline, uint16_t fill);

// Pixels first..end-1 of a row, pairs on even columns as one 32-bit store.
void fill_span(uint16_t* row, int32_t first, int32_t end, uint16_t colour);

}  // namespace vector_detail

}  // namespace handheld
