// blit.h: the pixel blitters that copy one picture into the ScreenBuffer.
//
// One routine per source format, transparency scheme and option, so that no
// per-pixel test of format or mode is left in an inner loop. Every blitter
// clips itself with clip_compute against the effective clip rectangle of
// current_clip (and the window of current_sprite), and draws at a global
// alpha: 32 opaque, 1..31 blended, 0 or less nothing. An alpha above 32 is
// drawn as 32 (blending at such a weight would spill between channels).
//
// Flipped blits mirror the visible part of the picture: vertically the
// visible rows appear in reverse order; horizontally the RGB565 members show
// the visible columns in reverse order while the indexed member mirrors about
// the whole picture width. Both agree for an unclipped picture.
//
// Safety: the clip rectangle is also bounded by the ScreenBuffer and a clip
// index beyond the table draws nothing, so no blit writes outside the screen
// whatever its position or size; a picture wholly clipped away reads nothing.
// A current_sprite whose slot is empty limits nothing.
//
// Ownership: a blit reads the caller's pixels, palette, span lists and
// blit_alpha_plane during the call only and keeps nothing. Blits report no
// failures: what cannot be drawn is simply not drawn.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------
// Blend colour s over d at weight a (0..32) on all three channels at once.
uint16_t blend565(uint16_t d, uint16_t s, uint32_t a);

// Compute clip_window for a w x h picture at (x, y).
void clip_compute(int32_t x, int32_t y, int32_t w, int32_t h);

// Plain blits draw the picture with its top-left at (x, y) at global alpha.

// Every pixel of an RGB565 picture.
void blit_rgb565(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha);
// An RGB565 picture skipping COLOUR_KEY pixels, mirrored as asked.
void blit_rgb565_keyed(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha,
                       uint8_t flip_x, uint8_t flip_y);
// The runs of an RGB565 picture that its span lists mark visible.
void blit_rgb565_spans(const uint16_t* pixels, const uint8_t* spans, const uint16_t* row_offsets, int32_t w,
                       int32_t h, int32_t x, int32_t y, int32_t alpha);
// An RGB565 picture weighted per pixel by blit_alpha_plane.
void blit_rgb565_alpha(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha);
// blit_rgb565_alpha, mirrored as asked.
void blit_rgb565_alpha_flip(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha,
                            uint8_t flip_x, uint8_t flip_y);
// blit_rgb565_alpha through the picture's skip/blend/solid span triples.
void blit_rgb565_alpha_spans(const uint16_t* pixels, const uint8_t* spans, const uint16_t* row_offsets, int32_t w,
                             int32_t h, int32_t x, int32_t y, int32_t alpha);
// Every pixel of an indexed picture, index 0 included, in palette colours.
void blit_indexed(const uint8_t* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t alpha);
// An indexed picture skipping index 0, mirrored as asked.
void blit_indexed_keyed(const uint8_t* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t x, int32_t y,
                        int32_t alpha, uint8_t flip_x, uint8_t flip_y);
// The runs of an indexed picture that its span lists mark visible.
void blit_indexed_spans(const uint8_t* pixels, const uint16_t* palette, const uint8_t* spans,
                        const uint16_t* row_offsets, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha);

// Glyph blits (alpha is tested for exactly 32 on its low 8 bits).

// A built-in font's mask glyph (0xFFFF ink, 0 empty) in one colour.
void blit_glyph_mask(const uint16_t* glyph, uint16_t colour, int32_t w, int32_t h, int32_t x, int32_t y,
                     uint8_t alpha);
// A colour-keyed sheet glyph in its own colours (colour unused).
void blit_glyph_keyed(const uint16_t* glyph, uint16_t colour, int32_t w, int32_t h, int32_t x, int32_t y,
                      uint8_t alpha);
// An alpha sheet glyph in its own colours, weighted by its opacity plane (colour unused).
void blit_glyph_alpha(const uint16_t* glyph, uint16_t colour, int32_t w, int32_t h, int32_t x, int32_t y,
                      uint8_t alpha);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// 32-bit so that a picture far off screen (x is 32-bit) cannot wrap its window.
// An empty window is stored as all zeros.
struct ClipWindow {
    int32_t col0, row0, col1, row1;  // visible picture columns col0..col1-1, rows row0..row1-1
};

// ---------------------------------------------------------------------------
// Blit state (set by the caller before a blit)
// ---------------------------------------------------------------------------
extern uint8_t current_clip;          // effective clip rectangle to draw through
extern int16_t current_sprite;        // sprite whose source window limits the blit, or -1
extern ClipWindow clip_window;        // written by clip_compute
extern const uint8_t* blit_alpha_plane;  // alpha bytes of an IMAGE_RGB565_ALPHA picture

}  // namespace handheld
