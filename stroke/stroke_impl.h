// stroke_impl.h: pieces of the stroke recognizer shared with its tests (not
// a public header): point capture, the vector form of the direction search,
// code characters and template scores.
#pragma once

#include <cstdint>

#include <handheld/stroke/stroke.h>

namespace handheld {

namespace stroke_detail {

// Differences up to this size keep every distance of the search below 2^63.
constexpr int64_t ANGLE_VECTOR_LIMIT = int64_t{1} << 22;

// A target relative to the origin, in pixels (screen y grows downwards).
struct AngleVector {
    int64_t dx, dy;
};

// (x1 - x0, y1 - y0), halved until both parts lie within ANGLE_VECTOR_LIMIT.
AngleVector angle_vector(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The squared distance, in 1/256 pixel units, from the tip of the table's
// unit vector at angle to the target.
int64_t angle_distance(AngleVector v, uint16_t angle);
// One refinement step on a vector.
uint16_t angle_step(AngleVector v, uint16_t angle, uint16_t step);

// Add (x, y) after the last point unless it repeats it or the buffer is full.
void stroke_add_point(int32_t x, int32_t y);
// Add every pixel of the segment (Bresenham), the start point first.
void stroke_line_to(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The code character of a direction.
uint8_t code_of_direction(uint16_t direction);
// The sum over 15 positions of the circular code distance (0..16 each).
int32_t template_score(const uint8_t* codes, const uint8_t* template_codes);

}  // namespace stroke_detail

}  // namespace handheld
