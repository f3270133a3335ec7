// vector_shape.cpp: rectangles with a border and a fill, gradient
// rectangles, midpoint circles, and the paired-store span fill they share.
//
// Rectangles and gradients are cut by clip_compute; their band and row
// arithmetic is 64-bit so that corners anywhere in the 32-bit range give the
// same visible pixels as the same rectangle drawn near the screen.
#include <algorithm>
#include <cstring>

#include <handheld/image/image.h>
#include "render/blit_impl.h"
#include <handheld/render/layer.h>
#include "render/vector_impl.h"

namespace handheld {

namespace vector_detail {

namespace {

// The visible part of a rectangle, counted from its corner (x0, y0): columns
// c0..c1-1 and rows r0..r1-1.
struct Window {
    int64_t c0, r0, c1, r1;
};

// clip_compute on the rectangle with its corners pulled in to just outside
// the screen (which bounds every clip), so its size fits 32 bits; the window
// is then moved back to count from the real corner.
bool visible_window(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Window& w) {
    const int64_t nx0 = std::clamp<int64_t>(x0, -1, SCREEN_WIDTH), nx1 = std::clamp<int64_t>(x1, -1, SCREEN_WIDTH);
    const int64_t ny0 = std::clamp<int64_t>(y0, -1, SCREEN_HEIGHT_MAX);
    const int64_t ny1 = std::clamp<int64_t>(y1, -1, SCREEN_HEIGHT_MAX);
    clip_compute(static_cast<int32_t>(nx0), static_cast<int32_t>(ny0), static_cast<int32_t>(nx1 - nx0 + 1),
                 static_cast<int32_t>(ny1 - ny0 + 1));
    const ClipWindow& cw = clip_window;
    if (cw.col0 >= cw.col1 || cw.row0 >= cw.row1) return false;
    w = {cw.col0 + (nx0 - x0), cw.row0 + (ny0 - y0), cw.col1 + (nx0 - x0), cw.row1 + (ny0 - y0)};
    return true;
}

uint16_t* row_at(int64_t y) { return target() + static_cast<ptrdiff_t>(y) * SCREEN_WIDTH; }

// Screen columns x_begin..x_end-1 of rows y_begin..y_end-1 (inside the
// screen), written at alpha 32 and blended below.
void paint_block(int64_t x_begin, int64_t x_end, int64_t y_begin, int64_t y_end, uint16_t colour, uint32_t alpha) {
    if (x_begin >= x_end) return;
    const auto first = static_cast<int32_t>(x_begin), end = static_cast<int32_t>(x_end);
    for (int64_t y = y_begin; y < y_end; ++y) {
        uint16_t* row = row_at(y);
        if (alpha >= 32) {
            fill_span(row, first, end, colour);
        } else {
            for (int32_t x = first; x < end; ++x) row[x] = blit_detail::blend(row[x], colour, alpha);
        }
    }
}

// The border: a top and a bottom band bw rows deep across the visible
// columns, and between them a left and a right band bw columns wide on every
// visible row but the first and the last, whatever the width. The bands are
// cut apart where they meet (and where a narrow rectangle makes opposite bands
// overlap), so a translucent border blends each of its pixels once.
void draw_border(int64_t x0, int64_t y0, int64_t width, int64_t height, const Window& w, int64_t bw,
                 uint16_t colour, uint32_t alpha) {
    const int64_t top_end = std::max(w.r0, std::min(bw, w.r1));
    const int64_t bottom_begin = std::max(height - bw, top_end);
    const int64_t side_begin = std::max(w.r0 + 1, top_end), side_end = std::min(w.r1 - 1, bottom_begin);
    const int64_t left_end = std::min(bw, w.c1);
    const int64_t right_begin = std::max({width - bw, w.c0, left_end});
    paint_block(x0 + w.c0, x0 + w.c1, y0 + w.r0, y0 + top_end, colour, alpha);
    paint_block(x0 + w.c0, x0 + left_end, y0 + side_begin, y0 + side_end, colour, alpha);
    paint_block(x0 + w.c0, x0 + w.c1, y0 + bottom_begin, y0 + w.r1, colour, alpha);
    paint_block(x0 + right_begin, x0 + w.c1, y0 + side_begin, y0 + side_end, colour, alpha);
}

// Circle pixels kept to the screen; `checked` false when the whole circle lies on it.
struct CirclePen {
    uint16_t* base;
    int32_t bottom;
    uint16_t outline, fill;
    bool has_outline, has_fill, checked;

    void dot(int32_t x, int32_t y) const {
        if (!has_outline) return;
        if (checked && (x < 0 || x >= SCREEN_WIDTH || y < 0 || y > bottom)) return;
        base[y * SCREEN_WIDTH + x] = outline;
    }
    void run(int32_t y, int32_t first, int32_t last) const {
        if (!has_fill || y < 0 || y > bottom) return;
        fill_span(base + y * SCREEN_WIDTH, std::max(first, 0), std::min(last, SCREEN_WIDTH - 1) + 1, fill);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Span fill
// ---------------------------------------------------------------------------

void fill_span(uint16_t* row, int32_t first, int32_t end, uint16_t colour) {
    if (first >= end) return;
    int32_t x = first;
    if (x & 1) row[x++] = colour;
    const uint32_t pair = colour | static_cast<uint32_t>(colour) << 16;
    for (; end - x >= 2; x += 2) std::memcpy(row + x, &pair, sizeof pair);
    if (x < end) row[x] = colour;
}

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

void draw_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t bw, uint16_t border, uint16_t fill,
               uint32_t alpha) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    Window w;
    if (!visible_window(x0, y0, x1, y1, w)) return;
    const int64_t X0 = x0, Y0 = y0, X1 = x1, Y1 = y1;
    if (bw > 0 && border != COLOUR_KEY) draw_border(X0, Y0, X1 - X0 + 1, Y1 - Y0 + 1, w, bw, border, alpha);
    if (fill == COLOUR_KEY) return;
    const int64_t c_begin = std::max(X0 + bw, X0 + w.c0), c_end = std::min(X1 - bw + 1, X0 + w.c1);
    const int64_t r_begin = std::max(Y0 + bw, Y0 + w.r0), r_end = std::min(Y1 - bw + 1, Y0 + w.r1);
    paint_block(c_begin, c_end, r_begin, r_end, fill, alpha);
}

// ---------------------------------------------------------------------------
// Gradients
// ---------------------------------------------------------------------------

// Row r of H has colour_y0 blended over colour_y1 at 32 - (r * (65536 / H)) >> 11:
// the first row is colour_y0 and the last is never quite colour_y1.
void draw_gradient_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour_y0, uint16_t colour_y1,
                        uint32_t alpha) {
    if (alpha != 32) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) {
        std::swap(y0, y1);
        std::swap(colour_y0, colour_y1);
    }
    Window w;
    if (!visible_window(x0, y0, x1, y1, w)) return;
    const int64_t height = int64_t{y1} - y0 + 1;
    const int64_t step = 65536 / height;
    const auto first = static_cast<int32_t>(x0 + w.c0), end = static_cast<int32_t>(x0 + w.c1);
    for (int64_t r = w.r0; r < w.r1; ++r) {
        const auto weight = static_cast<uint32_t>(32 - ((r * step) >> 11));
        const uint16_t colour = weight == 32 ? colour_y0
                                : weight == 0 ? colour_y1
                                              : blit_detail::blend(colour_y1, colour_y0, weight);
        fill_span(row_at(y0 + r), first, end, colour);
    }
}

// ---------------------------------------------------------------------------
// Circles
// ---------------------------------------------------------------------------

// Midpoint circle. A row of the fill is drawn once, at the first x of each
// new y, so the flat runs at the top and bottom keep the outline colour.
void draw_circle(int16_t cx16, int16_t cy16, int32_t r, uint16_t outline, uint16_t fill) {
    const int32_t cx = cx16, cy = cy16;
    const int32_t bottom = screen_height - 1;
    CirclePen pen{target(), bottom, outline, fill, outline != COLOUR_KEY, fill != COLOUR_KEY, true};
    pen.checked = pen.has_fill || r < 0 || cx < r || cx > SCREEN_WIDTH - 1 - r || cy < r || cy > bottom - r;

    int32_t d = (5 - 4 * r) >> 2;
    pen.dot(cx, cy + r);
    pen.dot(cx, cy - r);
    pen.dot(cx + r, cy);
    pen.dot(cx - r, cy);
    pen.run(cy, cx - r + 1, cx + r - 1);
    if (r <= 0) return;
    for (int32_t x = 1, y = r;; ++x) {
        bool y_changed = false;
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
            y_changed = true;
        }
        if (x > y) return;
        pen.dot(cx - x, cy + y);
        pen.dot(cx + x, cy + y);
        pen.dot(cx - x, cy - y);
        pen.dot(cx + x, cy - y);
        if (y_changed) {
            pen.run(cy + y, cx - x + 1, cx + x - 1);
            pen.run(cy - y, cx - x + 1, cx + x - 1);
        }
        if (x < y) {
            pen.dot(cx - y, cy + x);
            pen.dot(cx + y, cy + x);
            pen.dot(cx - y, cy - x);
            pen.dot(cx + y, cy - x);
            pen.run(cy + x, cx - y + 1, cx + y - 1);
            pen.run(cy - x, cx - y + 1, cx + y - 1);
        }
        if (x >= y) return;
    }
}

}  // namespace vector_detail

}  // namespace handheld
