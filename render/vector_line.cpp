// vector_line.cpp: line clipping and the four line drawers (plain and
// antialiased, each written or blended).
//
// A line is cut once to the Viewport in fixed point (slope in 1/1024), so the
// drawing loops step a pixel pointer without any bounds test. The arithmetic
// is 64-bit and arranged so that no product grows past 2^44 for any pair of
// 32-bit end points.
#include <algorithm>
#include <utility>

#include "render/blit_impl.h"
#include <handheld/render/layer.h>
#include "render/vector_impl.h"

namespace handheld {

namespace vector_detail {

namespace {

// The Viewport kept to the screen, inclusive.
struct Bounds {
    int64_t x0, y0, x1, y1;
};

bool viewport_bounds(Bounds& b) {
    b = {std::max<int64_t>(viewport.x0, 0), std::max<int64_t>(viewport.y0, 0),
         std::min<int64_t>(viewport.x1, SCREEN_WIDTH - 1), std::min<int64_t>(viewport.y1, screen_height - 1)};
    return b.x0 <= b.x1 && b.y0 <= b.y1;
}

// Floor of a / b for b != 0.
int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The line through its first end point (ox, oy) with slope m in 1/1024 and
// offset c = oy * 1024 - ox * m. Y(x) = (x * m + c) >> 10 and
// X(y) = (y * 1024 - c) / m (truncated) are evaluated relative to the first
// point, which keeps the products small: x lies between the end points, so
// |(x - ox) * m| <= |y1 - y0| * 1024.
struct FixedLine {
    int64_t ox, oy, m;

    int64_t y_at(int64_t x) const { return ((x - ox) * m + oy * 1024) >> 10; }

    // Truncation of A / m + ox, with A = (y - oy) * 1024, without forming ox * m.
    int64_t x_at(int64_t y) const {
        const int64_t a = (y - oy) * 1024;
        const int64_t q = floor_div(a, m) + ox;
        return (a % m != 0 && q < 0) ? q + 1 : q;
    }
};

// Column where the edge row y cuts the line between (x0, y0) and (x1, y1),
// which lie in the Viewport's columns, with y0 < y <= y1 or y0 <= y < y1.
// A slope of 0 in 1/1024 (a line flatter than 1 in 1024) cannot be divided
// by: the crossing is then taken from the end points themselves. The result
// is kept between the end points, which the truncated slope could overshoot.
int64_t edge_column(const FixedLine& line, int64_t y, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t x = line.m != 0 ? line.x_at(y) : x0 + (y - y0) * (x1 - x0) / (y1 - y0);
    return std::clamp(x, std::min(x0, x1), std::max(x0, x1));
}

// Steps a-d of the cut for a line that is not vertical; the right and bottom
// tests use >= so that an end point on the last column or row is recomputed.
bool clip_sloped(const Bounds& b, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
    const FixedLine line{x0, y0, (y0 - y1) * 1024 / (x0 - x1)};
    if (x0 < b.x0) {
        if (x1 < b.x0) return false;
        x0 = b.x0;
        y0 = line.y_at(b.x0);
    }
    if (x1 < b.x0) {
        x1 = b.x0;
        y1 = line.y_at(b.x0);
    }
    if (x0 >= b.x1) {
        if (x1 >= b.x1) return false;
        x0 = b.x1;
        y0 = line.y_at(b.x1);
    }
    if (x1 >= b.x1) {
        x1 = b.x1;
        y1 = line.y_at(b.x1);
    }
    if (y0 < b.y0) {
        if (y1 < b.y0) return false;
        if (x0 != x1) x0 = edge_column(line, b.y0, x0, y0, x1, y1);
        y0 = b.y0;
    }
    if (y1 >= b.y1) {
        if (y0 >= b.y1) return false;
        if (x0 != x1) x1 = edge_column(line, b.y1, x0, y0, x1, y1);
        y1 = b.y1;
    }
    return true;
}

void order_by_y(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
}

// Order, clip and return the first pixel, or null when nothing is left.
uint16_t* prepare(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    order_by_y(x0, y0, x1, y1);
    if (!clip_line(x0, y0, x1, y1)) return nullptr;
    return target() + static_cast<ptrdiff_t>(y0) * SCREEN_WIDTH + x0;
}

// Bresenham from the first pixel p; plot(pixel) is called for every pixel.
template <class Plot>
void bresenham(uint16_t* p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
    int32_t dx = x1 - x0, dy = y1 - y0;
    const ptrdiff_t sx = dx > 0 ? 1 : -1;
    const ptrdiff_t sy = dy > 0 ? SCREEN_WIDTH : -SCREEN_WIDTH;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    plot(p);
    if (dx > dy) {
        int32_t err = dx >> 1;
        for (int32_t i = 0; i < dx; ++i) {
            p += sx;
            err += dy;
            if (err >= dx) {
                p += sy;
                err -= dx;
            }
            plot(p);
        }
    } else {
        int32_t err = dy >> 1;
        for (int32_t i = 0; i < dy; ++i) {
            p += sy;
            err += dx;
            if (err >= dy) {
                p += sx;
                err -= dy;
            }
            plot(p);
        }
    }
}

// Wu's line from the first pixel p (end points clipped, y0 <= y1). solid(pixel)
// draws an end point or a pixel of a straight run; pair(main, side, w) draws
// the two pixels of a step with w = accumulator >> 11 (0..31).
template <class Solid, class Pair>
void wu(uint16_t* p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Solid solid, Pair pair) {
    solid(p);
    const ptrdiff_t xdir = x1 < x0 ? -1 : 1;
    const int32_t dx = x1 < x0 ? x0 - x1 : x1 - x0;
    const int32_t dy = y1 - y0;
    if (dy == 0 || dx == 0 || dx == dy) {
        const ptrdiff_t step = (dy == 0 ? 0 : SCREEN_WIDTH) + (dx == 0 ? 0 : xdir);
        for (int32_t n = std::max(dx, dy); n > 0; --n) solid(p += step);
        return;
    }
    uint16_t acc = 0;
    uint16_t* q = p;
    if (dy > dx) {
        const auto adj = static_cast<uint16_t>((static_cast<uint32_t>(dx) << 16) / static_cast<uint32_t>(dy));
        for (int32_t n = dy - 1; n > 0; --n) {
            const uint16_t old = acc;
            acc = static_cast<uint16_t>(acc + adj);
            if (acc <= old) q += xdir;
            q += SCREEN_WIDTH;
            pair(q, q + xdir, acc >> 11);
        }
    } else {
        const auto adj = static_cast<uint16_t>((static_cast<uint32_t>(dy) << 16) / static_cast<uint32_t>(dx));
        for (int32_t n = dx - 1; n > 0; --n) {
            const uint16_t old = acc;
            acc = static_cast<uint16_t>(acc + adj);
            if (acc <= old) q += SCREEN_WIDTH;
            q += xdir;
            pair(q, q + SCREEN_WIDTH, acc >> 11);
        }
    }
    solid(p + static_cast<ptrdiff_t>(y1 - y0) * SCREEN_WIDTH + (x1 - x0));
}

}  // namespace

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------

bool clip_line(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    Bounds b;
    if (!viewport_bounds(b)) return false;
    if (x0 == x1) {  // vertical: kept whole on the last column
        if (x0 < b.x0 || x0 > b.x1 || y1 < b.y0 || y0 > b.y1) return false;
        y0 = static_cast<int32_t>(std::max<int64_t>(y0, b.y0));
        y1 = static_cast<int32_t>(std::min<int64_t>(y1, b.y1));
        return true;
    }
    int64_t X0 = x0, Y0 = y0, X1 = x1, Y1 = y1;
    if (!clip_sloped(b, X0, Y0, X1, Y1)) return false;
    // Every surviving coordinate lies in the bounds, so it fits again.
    x0 = static_cast<int32_t>(X0);
    y0 = static_cast<int32_t>(Y0);
    x1 = static_cast<int32_t>(X1);
    y1 = static_cast<int32_t>(Y1);
    return true;
}

// ---------------------------------------------------------------------------
// Plain lines
// ---------------------------------------------------------------------------

void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    uint16_t* p = prepare(x0, y0, x1, y1);
    if (p) bresenham(p, x0, y0, x1, y1, [colour](uint16_t* q) { *q = colour; });
}

void draw_line_blend(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, uint32_t alpha) {
    uint16_t* p = prepare(x0, y0, x1, y1);
    if (p) bresenham(p, x0, y0, x1, y1, [colour, alpha](uint16_t* q) { *q = blit_detail::blend(*q, colour, alpha); });
}

// ---------------------------------------------------------------------------
// Antialiased lines
// ---------------------------------------------------------------------------

// The weights of a pair, 32 - w and w + 1, add up to 33: the side pixel is
// never left quite untouched.
void draw_line_aa(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    uint16_t* p = prepare(x0, y0, x1, y1);
    if (!p) return;
    wu(
        p, x0, y0, x1, y1, [colour](uint16_t* q) { *q = colour; },
        [colour](uint16_t* main, uint16_t* side, uint32_t w) {
            *main = blit_detail::blend(*main, colour, 32 - w);
            *side = blit_detail::blend(*side, colour, w + 1);
        });
}

void draw_line_aa_blend(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, uint32_t alpha) {
    uint16_t* p = prepare(x0, y0, x1, y1);
    if (!p) return;
    wu(
        p, x0, y0, x1, y1, [colour, alpha](uint16_t* q) { *q = blit_detail::blend(*q, colour, alpha); },
        [colour, alpha](uint16_t* main, uint16_t* side, uint32_t w) {
            *main = blit_detail::blend(*main, colour, ((32 - w) * alpha) >> 5);
            *side = blit_detail::blend(*side, colour, ((w + 1) * alpha) >> 5);
        });
}

}  // namespace vector_detail

}  // namespace handheld
