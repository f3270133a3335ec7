// capture.cpp: recording the pixels the stylus passes over, once per frame.
#include <cstdlib>

#include <handheld/platform/input.h>
#include <handheld/stroke/stroke.h>
#include "stroke/stroke_impl.h"

namespace handheld {

StrokeBuffer stroke_buffer;
uint32_t stroke_count_previous;
uint32_t stroke_count_before_previous;

namespace stroke_detail {

// A repeat of the last point is skipped; a point past the last slot is dropped.
void stroke_add_point(int32_t x, int32_t y) {
    const StrokePoint last = stroke_buffer.points[stroke_buffer.count];
    if (last.x == x && last.y == y) return;
    if (stroke_buffer.count >= STROKE_POINT_SLOTS) return;
    stroke_buffer.points[++stroke_buffer.count] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Bresenham along the major axis; the error starts at half its length.
void stroke_line_to(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    int32_t x = x0, y = y0;
    stroke_add_point(x, y);
    if (dx >= dy) {
        int32_t error = dx >> 1;
        for (int32_t i = 0; i < dx; ++i) {
            error += dy;
            if (error >= dx) {
                error -= dx;
                y += sy;
            }
            x += sx;
            stroke_add_point(x, y);
        }
    } else {
        int32_t error = dy >> 1;
        for (int32_t i = 0; i < dy; ++i) {
            error += dx;
            if (error >= dy) {
                error -= dy;
                x += sx;
            }
            y += sy;
            stroke_add_point(x, y);
        }
    }
}

}  // namespace stroke_detail

namespace {

// A new stroke at the pen-down point, which also starts the box.
void stroke_start(int16_t x, int16_t y) {
    stroke_buffer.points[1] = {x, y};
    stroke_buffer.count = 1;
    stroke_count_previous = stroke_count_before_previous = 0;
    stroke_result.start_x = stroke_result.min_x = stroke_result.max_x = x;
    stroke_result.start_y = stroke_result.min_y = stroke_result.max_y = y;
}

}  // namespace

// Press starts, a held stylus extends, release rewinds one held frame and recognises.
uint8_t stroke_update() {
    if (input.stylus_pressed) {
        stroke_start(input.stylus_x, input.stylus_y);
    } else if (input.stylus_down && stroke_buffer.count <= STROKE_SEGMENT_LIMIT) {
        const StrokePoint last = stroke_buffer.points[stroke_buffer.count];
        stroke_detail::stroke_line_to(last.x, last.y, input.stylus_x, input.stylus_y);
    }
    if (input.stylus_released) {
        // The stylus is already up on this frame: the count from the end of
        // the frame before the previous one drops the last held frame's points.
        stroke_buffer.count = stroke_count_before_previous;
        return stroke_recognize();
    }
    stroke_count_before_previous = stroke_count_previous;
    stroke_count_previous = stroke_buffer.count;
    return 0;
}

}  // namespace handheld
