// stroke.h: one stylus stroke read as a letter.
//
// While the stylus is held, stroke_update (called once per frame after the
// frame's input update) records every pixel the stylus passes over into the
// StrokeBuffer; on the frame the stylus is lifted it reduces the stroke to 16
// sample points, describes the path between them as 15 direction codes and
// returns the character of the nearest template: 30 built-in rows (a space,
// the letters a to z, a dot and two blank rows) and up to 255 rows the caller
// taught at run time.
//
// Bounds: the buffer holds 2240 points; once a stroke has more than
// STROKE_SEGMENT_LIMIT points no further segment is added, and no point is
// stored past slot 2240, so a longer stroke simply ends there. The user table
// holds 255 rows: stroke_add_template refuses a 256th row and returns 0,
// leaving every row the player taught in place (the 8-bit count never wraps).
// Failures: with no template compared (built-ins off, no user rows) the
// result is 0 and best_score is STROKE_NO_MATCH. Ownership: all tables are
// fixed engine-wide state; nothing is allocated. Not re-entrant.
//
// Directions use the engine's angles (512 units per turn, 0 right, 128 up)
// measured against SINE_TABLE; a code character is 48 + ((d + 16) mod 512)
// div 16, one of "0" to "O": "1" covers 0..15, "0" covers 496..511.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int STROKE_SAMPLES = 16;
constexpr int STROKE_CODES = 15;
constexpr uint32_t STROKE_SEGMENT_LIMIT = 2238;  // a segment is added only up to this count
constexpr uint32_t STROKE_POINT_SLOTS = 2240;    // the last usable slot
constexpr int STROKE_BUILTIN_COUNT = 30;
constexpr int STROKE_USER_TEMPLATE_COUNT = 255;
constexpr int32_t STROKE_NO_MATCH = 65000;       // best_score when nothing was compared
constexpr int ANGLE_STEP_COUNT = 8;
// Coarse steps of the direction search: each next step is the step minus
// (3 * step) >> 3, as long as it stays above 5; the search ends with 4, 2, 1.
inline constexpr int16_t ANGLE_STEPS[ANGLE_STEP_COUNT] = {180, 113, 71, 45, 29, 19, 12, 8};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Capture the stroke from this frame's InputState; the recognised character
// on the frame the stylus is released, 0 on every other frame (and 0 when
// nothing matched). On release the points added during the last held frame
// are dropped.
uint8_t stroke_update();
// Recognise the points in stroke_buffer, fill stroke_result, return the letter.
uint8_t stroke_recognize();
// Append a user template: the letter, then 16 bytes read from codes (15 code
// characters and a 0), lower-case a to z turned upper-case. 1 when added, 0
// when the table already holds 255 rows (nothing changes).
int stroke_add_template(uint8_t letter, const uint8_t* codes);
// Forget every user template and switch the built-in rows back on.
void stroke_reset_templates();
// Switch the built-in rows on (non-zero) or off.
void stroke_use_builtin(uint8_t flag);
// The direction 0..511 from (x0, y0) to (x1, y1); 434 for two equal points.
// Exact for any coordinate differences below 2^22 in size (every pair of
// 16-bit points); longer vectors are halved until they fit, so the 64-bit
// distances never overflow.
uint16_t angle_search(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One step of the search: angle - step if its tip lies strictly nearer to
// (x1, y1), else angle + step if that does, else angle (mod 512).
uint16_t angle_refine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t angle, uint16_t step);
// Return every table, count and flag to its program-start value, for tests.
void stroke_clear();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct StrokePoint {
    int16_t x, y;
};

// Slots 1..count hold the stroke; slot 0 is never written and reads as (0, 0).
struct StrokeBuffer {
    StrokePoint points[STROKE_POINT_SLOTS + 1];
    uint32_t count;
};

// The last recognition.
struct StrokeResult {
    int32_t point_count;
    int16_t min_x, min_y, max_x, max_y;  // the stroke's box, widened by 2 where it may
    int16_t start_x, start_y;            // where the stylus went down
    int16_t end_x, end_y;                // the last point used
    uint16_t direction;                  // 0..511, from the first point to the last
    int32_t best_score;
    uint8_t best_letter;
    uint8_t codes[STROKE_CODES + 1];     // 15 code characters and a terminating 0
};

// A letter (0 = none) and its 15 codes with a terminating 0.
struct StrokeTemplate {
    uint8_t letter;
    uint8_t codes[STROKE_CODES + 1];
};
static_assert(sizeof(StrokeTemplate) == 17);

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern StrokeBuffer stroke_buffer;
extern uint32_t stroke_count_previous;         // the count at the end of the previous frame
extern uint32_t stroke_count_before_previous;  // and at the end of the frame before that
extern StrokeResult stroke_result;
extern const StrokeTemplate STROKE_TEMPLATES[STROKE_BUILTIN_COUNT];
extern StrokeTemplate user_templates[STROKE_USER_TEMPLATE_COUNT];
extern uint8_t user_template_count;
extern uint8_t use_builtin_templates;          // 1 at start

}  // namespace handheld
