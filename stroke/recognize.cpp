// recognize.cpp: a captured stroke reduced to 15 direction codes and matched
// against the built-in and the taught templates.
#include <algorithm>
#include <cstring>

#include <handheld/stroke/stroke.h>
#include "stroke/stroke_impl.h"

namespace handheld {

StrokeResult stroke_result;
StrokeTemplate user_templates[STROKE_USER_TEMPLATE_COUNT];
uint8_t user_template_count;
uint8_t use_builtin_templates = 1;

namespace stroke_detail {

// 48 + ((d + 16) mod 512) div 16: "1" covers 0..15, "0" covers 496..511.
uint8_t code_of_direction(uint16_t direction) {
    return static_cast<uint8_t>(48 + ((direction + 16) & 511) / 16);
}

// Codes lie on a circle of 32: a difference of 16 is the farthest, 31 is 1.
int32_t template_score(const uint8_t* codes, const uint8_t* template_codes) {
    int32_t score = 0;
    for (int i = 0; i < STROKE_CODES; ++i) {
        const int32_t a = (codes[i] - template_codes[i]) & 31;
        score += a < 16 ? a : 32 - a;
    }
    return score;
}

}  // namespace stroke_detail

using namespace stroke_detail;

namespace {

// Widen the result's box to take in a point.
void box_take(StrokePoint p) {
    StrokeResult& r = stroke_result;
    r.min_x = std::min(r.min_x, p.x);
    r.max_x = std::max(r.max_x, p.x);
    r.min_y = std::min(r.min_y, p.y);
    r.max_y = std::max(r.max_y, p.y);
}

// Grow the box by 2 on each side where it stays within 0..255 x 0..191.
void box_widen() {
    StrokeResult& r = stroke_result;
    if (r.min_x > 1) r.min_x -= 2;
    if (r.max_x <= 253) r.max_x += 2;
    if (r.min_y > 1) r.min_y -= 2;
    if (r.max_y <= 189) r.max_y += 2;
}

// Sixteen evenly spaced samples from slot 1, then the last point (slot 0 when empty).
void take_samples(StrokePoint (&samples)[STROKE_SAMPLES + 1]) {
    const uint32_t n = stroke_buffer.count;
    for (uint32_t i = 0; i < STROKE_SAMPLES; ++i) samples[i] = stroke_buffer.points[1 + i * n / STROKE_SAMPLES];
    samples[STROKE_SAMPLES] = stroke_buffer.points[n];
}

// Each code points from a sample back to the one two places earlier.
void take_codes(const StrokePoint (&samples)[STROKE_SAMPLES + 1]) {
    for (int i = 0; i < STROKE_CODES; ++i) {
        const StrokePoint from = samples[i + 2], to = samples[i];
        stroke_result.codes[i] = code_of_direction(angle_search(from.x, from.y, to.x, to.y));
    }
    stroke_result.codes[STROKE_CODES] = 0;
}

// Keep a row that scores strictly better than the best so far.
void match_rows(const StrokeTemplate* rows, int count, int32_t& best, uint8_t& letter) {
    for (int i = 0; i < count; ++i) {
        const int32_t score = template_score(stroke_result.codes, rows[i].codes);
        if (score < best) {
            best = score;
            letter = rows[i].letter;
        }
    }
}

}  // namespace

// Samples, box, direction, codes, then the nearest template.
uint8_t stroke_recognize() {
    StrokePoint samples[STROKE_SAMPLES + 1];
    take_samples(samples);
    for (const StrokePoint& p : samples) box_take(p);
    const StrokePoint first = samples[0], last = samples[STROKE_SAMPLES];
    stroke_result.point_count = static_cast<int32_t>(stroke_buffer.count);
    stroke_result.end_x = last.x;
    stroke_result.end_y = last.y;
    stroke_result.direction = angle_search(first.x, first.y, last.x, last.y);
    box_widen();
    take_codes(samples);

    int32_t best = STROKE_NO_MATCH;
    uint8_t letter = 0;
    if (use_builtin_templates) match_rows(STROKE_TEMPLATES, STROKE_BUILTIN_COUNT, best, letter);
    match_rows(user_templates, user_template_count, best, letter);
    stroke_result.best_score = best;
    stroke_result.best_letter = letter;
    return letter;
}

// A full table refuses the row rather than wrap its count and lose the others.
int stroke_add_template(uint8_t letter, const uint8_t* codes) {
    if (user_template_count >= STROKE_USER_TEMPLATE_COUNT) return 0;
    StrokeTemplate& row = user_templates[user_template_count];
    row.letter = letter;
    for (int i = 0; i <= STROKE_CODES; ++i) {
        const uint8_t c = codes[i];
        row.codes[i] = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
    }
    ++user_template_count;
    return 1;
}

// No taught rows; the built-ins on again.
void stroke_reset_templates() {
    user_template_count = 0;
    use_builtin_templates = 1;
}

// Set whether the built-in rows take part.
void stroke_use_builtin(uint8_t flag) { use_builtin_templates = flag; }

// Everything as at program start.
void stroke_clear() {
    stroke_buffer = StrokeBuffer{};
    stroke_count_previous = stroke_count_before_previous = 0;
    stroke_result = StrokeResult{};
    std::memset(user_templates, 0, sizeof user_templates);
    stroke_reset_templates();
}

}  // namespace handheld
