// transform.cpp: scaled and rotated sprite blitters.
//
// The rotating members share one row walker (rotate_rows) and the scale-only
// members one column walker (scale_rows); each member is an instance with its
// own pixel rule, so no per-pixel decision of format or mode is taken.
//
// The rotating walker finds, per row, the exact range of box columns whose
// source point lies inside the picture: the two axis conditions
// 0 <= u0 + C k < w << 16 and 0 <= v0 + Sn k < h << 16 are each an interval
// of k, found by floor division through a 64-bit reciprocal computed once
// per sprite (a multiply, a shift and at most one correction step). Inside
// the intersection every fetch is in bounds, so the inner loop is two
// additions, a fetch and a write.
#include "render/transform_impl.h"

#include <algorithm>

#include <handheld/image/image.h>
#include <handheld/base/screen.h>
#include <handheld/render/blit.h>
#include <handheld/render/sprite.h>

namespace handheld {

TransformState transform_state;

namespace {

// Larger pictures or boxes are not drawn: they keep every 16.16 coordinate
// of a box comfortably inside 32 bits.
constexpr int32_t MAX_SIDE = 4096;
constexpr int64_t MAX_BOX = 16384;

// floor((2^64 - 1) / |d|); 0 for d == 0.
uint64_t reciprocal_of(int64_t d) {
    if (d == 0) return 0;
    const uint64_t m = d < 0 ? static_cast<uint64_t>(-d) : static_cast<uint64_t>(d);
    return UINT64_MAX / m;
}

// Exact floor(n / b) for b >= 1 and n >= 0, with rec = reciprocal_of(b).
int64_t udiv(int64_t n, int64_t b, uint64_t rec) {
    const unsigned __int128 wide = static_cast<unsigned __int128>(static_cast<uint64_t>(n)) * rec;
    int64_t q = static_cast<int64_t>(static_cast<uint64_t>(wide >> 64));
    // The reciprocal rounds down, so q is the quotient or one below it.
    if ((q + 1) * b <= n) ++q;
    return q;
}

// Exact floor(n / b) for b >= 1 and any n.
int64_t floor_div(int64_t n, int64_t b, uint64_t rec) {
    if (n >= 0) return udiv(n, b, rec);
    return -udiv(-n + b - 1, b, rec);
}

int64_t ceil_div(int64_t n, int64_t b, uint64_t rec) { return -floor_div(-n, b, rec); }

// Narrows the step range [lo, hi) to the k with 0 <= a + d k < len.
void axis_limit(int64_t a, int64_t d, uint64_t rec, int64_t len, int64_t& lo, int64_t& hi) {
    if (d == 0) {
        if (a < 0 || a >= len) hi = lo;
        return;
    }
    int64_t first, last;  // inclusive
    if (d > 0) {
        first = ceil_div(-a, d, rec);
        last = floor_div(len - 1 - a, d, rec);
    } else {
        first = ceil_div(a - len + 1, -d, rec);
        last = floor_div(a, -d, rec);
    }
    lo = std::max(lo, first);
    hi = std::min(hi, last + 1);
}

// Walks the visible box rows of the last transform_setup, calling
// rule(screen pixel, picture index) for every pixel whose source point lies
// inside the w x h picture.
template <typename Rule>
void rotate_rows(int32_t w, int32_t h, Rule rule) {
    const TransformState& t = transform_state;
    const ClipWindow cw = clip_window;
    if (cw.col0 >= cw.col1 || cw.row0 >= cw.row1) return;
    const int64_t c = t.c, sn = t.sn;
    const uint64_t rec_c = t.rc, rec_s = t.rs;
    const int64_t wide = static_cast<int64_t>(w) << 16, high = static_cast<int64_t>(h) << 16;
    const int64_t n = cw.col1 - cw.col0;
    int64_t u_row = t.u + c * cw.col0;
    int64_t v_row = t.v + sn * cw.col0;
    int32_t row_start = (t.by0 + cw.row0) * SCREEN_WIDTH + t.bx0 + cw.col0;  // screen index of column col0
    const int32_t step_u = t.c, step_v = t.sn;
    for (int32_t r = cw.row0; r < cw.row1; ++r, u_row -= sn, v_row += c, row_start += SCREEN_WIDTH) {
        int64_t lo = 0, hi = n;
        axis_limit(u_row, c, rec_c, wide, lo, hi);
        axis_limit(v_row, sn, rec_s, high, lo, hi);
        if (lo >= hi) continue;
        int32_t u = static_cast<int32_t>(u_row + c * lo);
        int32_t v = static_cast<int32_t>(v_row + sn * lo);
        uint16_t* dst = ScreenBuffer + row_start + lo;
        uint16_t* const end = ScreenBuffer + row_start + hi;
        for (; dst != end; ++dst) {
            rule(*dst, (u >> 16) + w * (v >> 16));
            u += step_u;
            v += step_v;
        }
    }
}

// Walks the scale-only mapping: screen pixel (x0 + i, y0 + j) samples
// picture column (i x step) >> 10 and row (j x step) >> 10, inside the
// effective clip rectangle and the picture.
template <typename Rule>
void scale_rows(int32_t w, int32_t h, int32_t left, int32_t top, int32_t scale, Rule rule) {
    if (scale <= 0 || w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) return;
    const int64_t sw = static_cast<int64_t>(w) * scale, sh = static_cast<int64_t>(h) * scale;
    int64_t x0 = left + (w >> 1) - (sw >> 11);
    int64_t y0 = top + (h >> 1) - (sh >> 11);
    const int64_t x1 = x0 + (sw >> 10), y1 = y0 + (sh >> 10);
    if (scale < SCALE_ONE) {
        --x0;
        --y0;
    }
    if (x1 - x0 > MAX_BOX || y1 - y0 > MAX_BOX) return;
    const int64_t step = 0x100000 / scale;
    // No source window: only the clip rectangle limits a transformed blit.
    current_sprite = -1;
    clip_compute(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                 static_cast<int32_t>(y1 - y0));
    const int64_t i0 = clip_window.col0, j0 = clip_window.row0;
    int64_t i1 = clip_window.col1, j1 = clip_window.row1;
    if (step > 0) {
        // Columns and rows whose sample still lies inside the picture.
        i1 = std::min<int64_t>(i1, (static_cast<int64_t>(w) * 1024 + step - 1) / step);
        j1 = std::min<int64_t>(j1, (static_cast<int64_t>(h) * 1024 + step - 1) / step);
    }
    if (i0 >= i1 || j0 >= j1) return;
    const uint32_t col_start = static_cast<uint32_t>(i0 * step);
    const uint32_t col_step = static_cast<uint32_t>(step);
    for (int64_t j = j0; j < j1; ++j) {
        const int32_t base = static_cast<int32_t>((j * step) >> 10) * w;
        uint16_t* dst = ScreenBuffer + (y0 + j) * SCREEN_WIDTH + x0 + i0;
        uint16_t* const end = dst + (i1 - i0);
        uint32_t acc = col_start;
        for (; dst != end; ++dst, acc += col_step) rule(*dst, base + static_cast<int32_t>(acc >> 10));
    }
}

// Per-pixel alpha: a = (alpha x alpha byte) >> 5; 0 skips, 32 copies, otherwise blends.
struct AlphaPlaneRule {
    const uint16_t* src;
    const uint8_t* plane;
    int32_t alpha;
    void operator()(uint16_t& d, int32_t i) const {
        const uint32_t a = static_cast<uint32_t>(alpha * plane[i]) >> 5;
        if (a == 32) d = src[i];
        else if (a != 0) d = blend565(d, src[i], a);
    }
};

void blit_rgb565_alpha_scaled(const uint16_t* src, int32_t w, int32_t h, int32_t left, int32_t top,
                              int32_t alpha, int32_t scale) {
    if (alpha <= 0 || blit_alpha_plane == nullptr) return;
    scale_rows(w, h, left, top, scale, AlphaPlaneRule{src, blit_alpha_plane, alpha});
}

bool whole_turns(int32_t angle) { return (angle & (SINE_TABLE_SIZE - 1)) == 0; }

}  // namespace

void transform_setup(int32_t left, int32_t top, int32_t w, int32_t h, int32_t angle, int32_t scale) {
    transform_state = {};
    current_sprite = -1;
    clip_window = {0, 0, 0, 0};
    if (scale <= 0 || w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) return;

    // The box: a square large enough for every rotation of the scaled picture, centred on it.
    const int64_t s = std::max((static_cast<int64_t>(w) * scale) >> 10, (static_cast<int64_t>(h) * scale) >> 10);
    const int64_t g = s + (s >> 1);
    if (g <= 0 || g > MAX_BOX) return;
    TransformState& t = transform_state;
    t.g = static_cast<int32_t>(g);
    t.bx0 = static_cast<int32_t>(left + (w >> 1) - (g >> 1));
    t.by0 = static_cast<int32_t>(top + (h >> 1) - (g >> 1));
    clip_compute(t.bx0, t.by0, t.g, t.g);

    // Column steps: cosine and sine over the scale (inverse scale in 8.8, 256 at natural size).
    const int64_t inv = 0x40000 / scale;
    t.c = static_cast<int32_t>(inv * cosine_of(angle));
    t.sn = static_cast<int32_t>(inv * sine_of(angle));
    t.rc = reciprocal_of(t.c);
    t.rs = reciprocal_of(t.sn);

    // Source point of the box's top-left corner: the picture centre minus half
    // the box diagonal (1448 / 256 is 4 x sqrt 2) turned by the angle and
    // divided by the scale; then moved down to the first visible row.
    const int64_t radius = ((g >> 1) * 1448) >> 8;
    const int64_t k = radius * inv;
    const int64_t row0 = clip_window.row0;
    const int64_t u0 = (static_cast<int64_t>(w) << 15) - ((k * sine_of(angle + 192)) >> 2);
    const int64_t v0 = (static_cast<int64_t>(h) << 15) - ((k * sine_of(angle + 64)) >> 2);
    t.u = static_cast<int32_t>(u0 - t.sn * row0);
    t.v = static_cast<int32_t>(v0 + t.c * row0);
}

// --- rotating members -------------------------------------------------------

void blit_indexed_rot_keyed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                            int32_t top, int32_t, int32_t angle, int32_t scale) {
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint8_t*>(pixels);
    rotate_rows(w, h, [src, palette](uint16_t& d, int32_t i) {
        const uint8_t index = src[i];
        if (index != 0) d = palette[index];
    });
}

void blit_indexed_rot(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left, int32_t top,
                      int32_t, int32_t angle, int32_t scale) {
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint8_t*>(pixels);
    rotate_rows(w, h, [src, palette](uint16_t& d, int32_t i) { d = palette[src[i]]; });
}

void blit_indexed_rot_keyed_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                  int32_t top, int32_t alpha, int32_t angle, int32_t scale) {
    if (alpha <= 0) return;
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint8_t*>(pixels);
    const auto a = static_cast<uint32_t>(alpha);
    rotate_rows(w, h, [src, palette, a](uint16_t& d, int32_t i) {
        const uint8_t index = src[i];
        if (index != 0) d = blend565(d, palette[index], a);
    });
}

void blit_indexed_rot_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                            int32_t top, int32_t alpha, int32_t angle, int32_t scale) {
    if (alpha <= 0) return;
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint8_t*>(pixels);
    const auto a = static_cast<uint32_t>(alpha);
    rotate_rows(w, h, [src, palette, a](uint16_t& d, int32_t i) { d = blend565(d, palette[src[i]], a); });
}

void blit_rgb565_rot_keyed(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left, int32_t top,
                           int32_t, int32_t angle, int32_t scale) {
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint16_t*>(pixels);
    rotate_rows(w, h, [src](uint16_t& d, int32_t i) {
        const uint16_t p = src[i];
        if (p != COLOUR_KEY) d = p;
    });
}

void blit_rgb565_rot(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left, int32_t top, int32_t,
                     int32_t angle, int32_t scale) {
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint16_t*>(pixels);
    rotate_rows(w, h, [src](uint16_t& d, int32_t i) { d = src[i]; });
}

void blit_rgb565_rot_keyed_blend(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left,
                                 int32_t top, int32_t alpha, int32_t angle, int32_t scale) {
    if (alpha <= 0) return;
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint16_t*>(pixels);
    const auto a = static_cast<uint32_t>(alpha);
    rotate_rows(w, h, [src, a](uint16_t& d, int32_t i) {
        const uint16_t p = src[i];
        if (p != COLOUR_KEY) d = blend565(d, p, a);
    });
}

void blit_rgb565_rot_blend(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left, int32_t top,
                           int32_t alpha, int32_t angle, int32_t scale) {
    if (alpha <= 0) return;
    transform_setup(left, top, w, h, angle, scale);
    const auto* src = static_cast<const uint16_t*>(pixels);
    const auto a = static_cast<uint32_t>(alpha);
    rotate_rows(w, h, [src, a](uint16_t& d, int32_t i) { d = blend565(d, src[i], a); });
}

void blit_rgb565_alpha_rot(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left, int32_t top,
                           int32_t alpha, int32_t angle, int32_t scale) {
    if (alpha <= 0 || blit_alpha_plane == nullptr) return;
    const uint8_t* plane = blit_alpha_plane;
    transform_setup(left, top, w, h, angle, scale);
    rotate_rows(w, h, AlphaPlaneRule{static_cast<const uint16_t*>(pixels), plane, alpha});
}

// --- scale-only members -----------------------------------------------------

void blit_rgb565_scaled(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left, int32_t top,
                        int32_t, int32_t, int32_t scale) {
    const auto* src = static_cast<const uint16_t*>(pixels);
    scale_rows(w, h, left, top, scale, [src](uint16_t& d, int32_t i) { d = src[i]; });
}

void blit_rgb565_scaled_blend(const void* pixels, const uint16_t*, int32_t w, int32_t h, int32_t left, int32_t top,
                              int32_t alpha, int32_t, int32_t scale) {
    if (alpha <= 0) return;
    const auto* src = static_cast<const uint16_t*>(pixels);
    const auto a = static_cast<uint32_t>(alpha);
    scale_rows(w, h, left, top, scale, [src, a](uint16_t& d, int32_t i) { d = blend565(d, src[i], a); });
}

// --- dispatchers --------------------------------------------------------------

void blit_rgb565_alpha_transformed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                   int32_t top, int32_t alpha, int32_t angle, int32_t scale) {
    if (whole_turns(angle)) blit_rgb565_alpha_scaled(static_cast<const uint16_t*>(pixels), w, h, left, top, alpha, scale);
    else blit_rgb565_alpha_rot(pixels, palette, w, h, left, top, alpha, angle, scale);
}

void blit_rgb565_transformed(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                             int32_t top, int32_t alpha, int32_t angle, int32_t scale) {
    if (whole_turns(angle)) blit_rgb565_scaled(pixels, palette, w, h, left, top, alpha, angle, scale);
    else blit_rgb565_rot(pixels, palette, w, h, left, top, alpha, angle, scale);
}

void blit_rgb565_transformed_blend(const void* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t left,
                                   int32_t top, int32_t alpha, int32_t angle, int32_t scale) {
    if (whole_turns(angle)) blit_rgb565_scaled_blend(pixels, palette, w, h, left, top, alpha, angle, scale);
    else blit_rgb565_rot_blend(pixels, palette, w, h, left, top, alpha, angle, scale);
}

// Keyed RGB565 sprites always go through the rotating keyed members, so their
// COLOUR_KEY pixels stay transparent whether or not they are turned; opaque
// ones use the cheaper scale-only walk when the angle is a whole turn.
const TransformBlitter TRANSFORM_TABLE[TRANSFORM_TABLE_SIZE] = {
    blit_indexed_rot_keyed,        blit_indexed_rot,              // indexed, alpha 32
    blit_indexed_rot_keyed_blend,  blit_indexed_rot_blend,        // indexed, alpha 1..31
    blit_rgb565_rot_keyed,         blit_rgb565_transformed,       // RGB565, alpha 32
    blit_rgb565_rot_keyed_blend,   blit_rgb565_transformed_blend, // RGB565, alpha 1..31
    blit_rgb565_alpha_transformed, blit_rgb565_alpha_transformed, // alpha plane
    blit_rgb565_alpha_transformed, blit_rgb565_alpha_transformed,
};

}  // namespace handheld
