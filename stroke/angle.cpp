// angle.cpp: the direction of a vector, found by searching the sine table.
//
// The search looks for the angle whose table unit vector, placed at the
// origin, ends nearest to the target, comparing exact 64-bit squared
// distances in 1/256 pixel: no floating point is involved.
#include <cstdlib>

#include <handheld/render/sine.h>
#include <handheld/stroke/stroke.h>
#include "stroke/stroke_impl.h"

namespace handheld {

namespace stroke_detail {

namespace {

// The three fine steps that end the search.
constexpr uint16_t FINE_STEPS[] = {4, 2, 1};

// Each coarse step follows from the one before it.
constexpr bool coarse_steps_follow_the_rule() {
    int step = 180;
    for (int i = 0; i < ANGLE_STEP_COUNT; ++i) {
        if (ANGLE_STEPS[i] != step) return false;
        step -= (3 * step) >> 3;
    }
    return step <= 5;
}
static_assert(coarse_steps_follow_the_rule());

uint16_t wrap(int32_t angle) { return static_cast<uint16_t>(angle & (SINE_TABLE_SIZE - 1)); }

}  // namespace

// The target relative to the origin, halved while too long for exact squares.
AngleVector angle_vector(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    AngleVector v{int64_t{x1} - x0, int64_t{y1} - y0};
    while (std::llabs(v.dx) > ANGLE_VECTOR_LIMIT || std::llabs(v.dy) > ANGLE_VECTOR_LIMIT) {
        v.dx /= 2;
        v.dy /= 2;
    }
    return v;
}

// (256 x0 + C - 256 x1)^2 + (256 y0 - S - 256 y1)^2 with dx = x1 - x0, dy = y1 - y0.
int64_t angle_distance(AngleVector v, uint16_t angle) {
    const int64_t ex = cosine_of(angle) - SINE_ONE * v.dx;
    const int64_t ey = -sine_of(angle) - SINE_ONE * v.dy;
    return ex * ex + ey * ey;
}

// Move by one step towards the target when that is strictly nearer; the
// step back is tried first, and a tie keeps the angle.
uint16_t angle_step(AngleVector v, uint16_t angle, uint16_t step) {
    const int64_t here = angle_distance(v, angle);
    const uint16_t back = wrap(angle - step);
    if (angle_distance(v, back) < here) return back;
    const uint16_t ahead = wrap(angle + step);
    if (angle_distance(v, ahead) < here) return ahead;
    return angle;
}

}  // namespace stroke_detail

using namespace stroke_detail;

// Eleven refinements from angle 0: the coarse steps, then 4, 2 and 1.
uint16_t angle_search(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const AngleVector v = angle_vector(x0, y0, x1, y1);
    uint16_t angle = 0;
    for (int16_t step : ANGLE_STEPS) angle = angle_step(v, angle, static_cast<uint16_t>(step));
    for (uint16_t step : FINE_STEPS) angle = angle_step(v, angle, step);
    return angle;
}

// One refinement of the search towards (x1, y1) seen from (x0, y0).
uint16_t angle_refine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t angle, uint16_t step) {
    return angle_step(angle_vector(x0, y0, x1, y1), wrap(angle), step);
}

}  // namespace handheld
