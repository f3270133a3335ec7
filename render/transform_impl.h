// transform_impl.h: scaled and rotated sprite blitters (not a public header;
// sprites choose a member through TRANSFORM_TABLE).
//
// A sprite whose scale is not natural size, or whose angle is not a multiple
// of a full turn, is drawn by inverse mapping: every screen pixel of a square
// box around the sprite's centre is traced back into the picture in 16.16
// fixed point and takes the picture pixel it lands on (nearest, by
// truncation). Each row's visible run is found once before the row is drawn,
// so the inner loops carry no bounds test: two additions, a fetch and a
// write per pixel. Flips and the sprite's source window do not apply here;
// the clip rectangle of current_clip does.
//
// The mapping of box column i, row j (screen bx0 + i, by0 + j):
//   u = U0 + C i - Sn j,  v = V0 + Sn i + C j   (16.16 picture coordinates)
// drawn when 0 <= u < w << 16 and 0 <= v < h << 16.
#pragma once

#include <cstdint>

#include <handheld/render/sine.h>

namespace handheld {

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------
constexpr int TRANSFORM_TABLE_SIZE = 12;

// Written by transform_setup, read by the rotating members.
struct TransformState {
    int32_t bx0, by0;  // screen position of the box's top-left corner
    int32_t g;         // side of the square box in screen pixels
    int32_t c, sn;     // column steps: cosine and sine over the scale, 16.16 per screen pixel
    int32_t u, v;      // source point of box column 0 on the first visible row, 16.16
    uint64_t rc, rs;   // reciprocals of |c| and |sn| (2^64 / step rounded down; 0 for a step of 0),
                       // so each row finds its visible run with multiplications and shifts
};

// Every transformed blitter: frame pixels, palette (indexed members only),
// w, h, the unscaled top-left corner, alpha 0..32, angle and scale.
using TransformBlitter = void (*)(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                  int32_t top, int32_t alpha, int32_t angle, int32_t scale);

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern TransformState transform_state;

// Indexed by 4 x (format - 1) + (alpha == 32 ? 0 : 2) + (opaque ? 1 : 0).
extern const TransformBlitter TRANSFORM_TABLE[TRANSFORM_TABLE_SIZE];

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Fill transform_state and clip_window for a rotating blit of a w x h picture.
void transform_setup(int32_t left, int32_t top, int32_t w, int32_t h, int32_t angle, int32_t scale);

// Rotating members. Indexed: index 0 skipped by the keyed ones; palette colours drawn.
void blit_indexed_rot_keyed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                            int32_t top, int32_t alpha, int32_t angle, int32_t scale);
void blit_indexed_rot(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left, int32_t top,
                      int32_t alpha, int32_t angle, int32_t scale);
void blit_indexed_rot_keyed_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                  int32_t top, int32_t alpha, int32_t angle, int32_t scale);
void blit_indexed_rot_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                            int32_t top, int32_t alpha, int32_t angle, int32_t scale);
// Rotating RGB565 members; the keyed ones skip COLOUR_KEY.
void blit_rgb565_rot_keyed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                           int32_t top, int32_t alpha, int32_t angle, int32_t scale);
void blit_rgb565_rot(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left, int32_t top,
                     int32_t alpha, int32_t angle, int32_t scale);
void blit_rgb565_rot_keyed_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                 int32_t top, int32_t alpha, int32_t angle, int32_t scale);
void blit_rgb565_rot_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                           int32_t top, int32_t alpha, int32_t angle, int32_t scale);
// Rotating member with per-pixel alpha from blit_alpha_plane.
void blit_rgb565_alpha_rot(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                           int32_t top, int32_t alpha, int32_t angle, int32_t scale);

// Scale-only members: the picture scaled about its centre, never rotated.
void blit_rgb565_scaled(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left, int32_t top,
                        int32_t alpha, int32_t angle, int32_t scale);
void blit_rgb565_scaled_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                              int32_t top, int32_t alpha, int32_t angle, int32_t scale);

// Dispatchers: scale-only when the angle is a whole number of turns, rotating otherwise.
void blit_rgb565_alpha_transformed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                   int32_t top, int32_t alpha, int32_t angle, int32_t scale);
void blit_rgb565_transformed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                             int32_t top, int32_t alpha, int32_t angle, int32_t scale);
void blit_rgb565_transformed_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                   int32_t top, int32_t alpha, int32_t angle, int32_t scale);

}  // namespace handheld
