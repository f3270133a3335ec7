// stroke_test.cpp: the stroke recognizer.
//
// StrokeCaptureTest draws strokes through the real input path: scripted
// mouse events taken by frame_sync on the virtual clock, stroke_update once
// per frame. The other tests drive the direction search, the scores and the
// template table directly, and StrokeTemplateRowTest checks that every
// built-in letter row is reached by a stroke made from its own codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/sine.h>
#include <handheld/stroke/stroke.h>
#include "stroke/stroke_impl.h"
#include "support/virtual_clock.h"
#include "support/started_engine.h"

using namespace handheld;

namespace {

using namespace stroke_detail;

struct Pt {
    uint16_t x, y;
};

std::string codes_of(const uint8_t* codes) { return std::string(reinterpret_cast<const char*>(codes)); }
const uint8_t* bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

// ---------------------------------------------------------------------------
// Capture through the frame loop
// ---------------------------------------------------------------------------

class StrokeCaptureTest : public test_support::StartedEngineTest {
protected:
    // One frame of the game loop: frame_sync, then the recognizer.
    static uint8_t frame() {
        frame_sync();
        return stroke_update();
    }
    // Press at path[0], one frame per further point, still_frames held
    // frames without motion, then release: the release frame's character.
    // Every frame before the release must answer 0.
    static uint8_t draw(const std::vector<Pt>& path, int still_frames = 1) {
        virtual_clock::mouse_motion(path[0].x, path[0].y);
        virtual_clock::mouse_button(true);
        EXPECT_EQ(frame(), 0);
        EXPECT_EQ(input.stylus_pressed, 1);
        for (size_t i = 1; i < path.size(); ++i) {
            virtual_clock::mouse_motion(path[i].x, path[i].y);
            EXPECT_EQ(frame(), 0);
        }
        for (int i = 0; i < still_frames; ++i) EXPECT_EQ(frame(), 0);
        virtual_clock::mouse_button(false);
        const uint8_t letter = frame();
        EXPECT_EQ(input.stylus_released, 1);
        return letter;
    }
};

struct CaptureCase {
    const char* name;
    std::vector<Pt> path;
    int still_frames;
    int32_t points;
    uint16_t direction;
    const char* codes;
    uint8_t letter;
    int32_t score;
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class StrokeCaptureCaseTest : public StrokeCaptureTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(StrokeCaptureCaseTest, RecognisesOnRelease) {
    const CaptureCase& c = GetParam();
    EXPECT_EQ(draw(c.path, c.still_frames), c.letter);
    EXPECT_EQ(stroke_result.point_count, c.points);
    EXPECT_EQ(stroke_result.direction, c.direction);
    EXPECT_EQ(codes_of(stroke_result.codes), c.codes);
    EXPECT_EQ(stroke_result.best_letter, c.letter);
    EXPECT_EQ(stroke_result.best_score, c.score);
    EXPECT_EQ(stroke_result.start_x, c.path[0].x);
    EXPECT_EQ(stroke_result.start_y, c.path[0].y);
    // The frame after the release answers 0 again.
    EXPECT_EQ(frame(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeCaptureCaseTest,
    ::testing::Values(
        CaptureCase{"DownInOneFrame", {{10, 100}, {10, 200}}, 1, 101, 384, "999999999999999", 'i', 0},
        CaptureCase{"DownInThreeFrames", {{10, 100}, {10, 130}, {10, 170}, {10, 200}}, 1, 101, 384,
                    "999999999999999", 'i', 0},
        // The points of the last held frame (200 to 250) are dropped.
        CaptureCase{"DownLastHeldFrameDropped", {{10, 100}, {10, 200}, {10, 250}}, 0, 101, 384,
                    "999999999999999", 'i', 0},
        CaptureCase{"RightIsSpace", {{100, 100}, {200, 100}}, 1, 101, 0, "AAAAAAAAAAAAAAA", ' ', 0},
        CaptureCase{"StylusHeldStillIsDot", {{50, 50}}, 3, 1, 434, "LLLLLLLLLLLLLLL", '.', 0},
        // n = 0: every sample is slot 1 and the last point is slot 0, (0, 0);
        // only the last code sees it ("0" against the dot's "L": 4).
        CaptureCase{"ReleaseRightAfterPress", {{100, 10}}, 0, 0, 248, "LLLLLLLLLLLLLL0", '.', 4}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

TEST_F(StrokeCaptureTest, ReleaseRightAfterPressTakesSlotZeroIntoTheBox) {
    draw({{100, 10}}, 0);
    EXPECT_EQ(stroke_result.end_x, 0);
    EXPECT_EQ(stroke_result.end_y, 0);
    EXPECT_EQ(stroke_result.min_x, 0);
    EXPECT_EQ(stroke_result.min_y, 0);
    EXPECT_EQ(stroke_result.max_x, 102);
    EXPECT_EQ(stroke_result.max_y, 12);
}

struct BoxCase {
    const char* name;
    Pt from, to;
    int16_t min_x, min_y, max_x, max_y;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class StrokeBoxTest : public StrokeCaptureTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(StrokeBoxTest, WidensByTwoWithinTheRecognizerArea) {
    const BoxCase& c = GetParam();
    draw({c.from, c.to});
    EXPECT_EQ(stroke_result.min_x, c.min_x);
    EXPECT_EQ(stroke_result.min_y, c.min_y);
    EXPECT_EQ(stroke_result.max_x, c.max_x);
    EXPECT_EQ(stroke_result.max_y, c.max_y);
}

INSTANTIATE_TEST_SUITE_P(Edges, StrokeBoxTest,
                         ::testing::Values(BoxCase{"Inside", {50, 60}, {100, 120}, 48, 58, 102, 122},
                                           BoxCase{"UpToTheLeftAndUp", {100, 120}, {50, 60}, 48, 58, 102, 122},
                                           BoxCase{"AtZeroAndTheFarEdges", {0, 0}, {255, 191}, 0, 0, 255, 191},
                                           BoxCase{"OneInFromTheEdges", {1, 1}, {254, 190}, 1, 1, 254, 190},
                                           BoxCase{"TwoInFromTheEdges", {2, 2}, {253, 189}, 0, 0, 255, 191},
                                           BoxCase{"ThreeInFromTheEdges", {3, 3}, {252, 188}, 1, 1, 254, 190}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// Swings of 200 pixels between x = 10 and x = 210 on row 100, starting left.
std::vector<Pt> swings(int count) {
    std::vector<Pt> path{{10, 100}};
    for (int i = 0; i < count; ++i) path.push_back({static_cast<uint16_t>(i % 2 == 0 ? 210 : 10), 100});
    return path;
}

TEST_F(StrokeCaptureTest, StrokeLongerThanTheBufferEndsAtTheLastSlot) {
    // 1 + 11 x 200 = 2201 points; the twelfth swing (leftwards) fills slots
    // 2202..2240, the last at x = 210 - 39; later swings add nothing.
    EXPECT_EQ(draw(swings(16)), stroke_result.best_letter);
    EXPECT_EQ(stroke_result.point_count, 2240);
    EXPECT_EQ(stroke_buffer.points[2240].x, 171);
    EXPECT_EQ(stroke_buffer.points[2240].y, 100);
    EXPECT_EQ(stroke_result.end_x, 171);
}

TEST_F(StrokeCaptureTest, NoSegmentOnceTheCountPassesTheLimit) {
    // 2201 points, then 38 more to 2239: past the limit, the moves back to
    // x = 10 add nothing although slot 2240 is free.
    std::vector<Pt> path = swings(11);
    path.push_back({172, 100});
    path.push_back({10, 100});
    path.push_back({10, 150});
    draw(path);
    EXPECT_EQ(stroke_result.point_count, 2239);
    EXPECT_EQ(stroke_result.end_x, 172);
}

TEST_F(StrokeCaptureTest, TaughtTemplateAloneMatchesTheSameStrokeExactly) {
    const std::vector<Pt> ell = {{50, 50}, {50, 150}, {150, 150}};
    draw(ell);
    const std::string taught = codes_of(stroke_result.codes);
    stroke_use_builtin(0);
    ASSERT_EQ(stroke_add_template('Q', stroke_result.codes), 1);
    EXPECT_EQ(draw(ell), 'Q');
    EXPECT_EQ(stroke_result.best_score, 0);
    EXPECT_EQ(codes_of(stroke_result.codes), taught);
}

TEST_F(StrokeCaptureTest, BuiltInRowsWinTiesAndCanBeSwitchedOff) {
    const std::vector<Pt> down = {{10, 100}, {10, 200}};
    ASSERT_EQ(stroke_add_template('Z', STROKE_TEMPLATES[9].codes), 1);  // a copy of i
    EXPECT_EQ(draw(down), 'i');
    stroke_use_builtin(0);
    EXPECT_EQ(draw(down), 'Z');
    stroke_reset_templates();
    EXPECT_EQ(use_builtin_templates, 1);
    EXPECT_EQ(user_template_count, 0);
    EXPECT_EQ(draw(down), 'i');
}

TEST_F(StrokeCaptureTest, OppositeCodesScoreSixteenEach) {
    stroke_use_builtin(0);
    ASSERT_EQ(stroke_add_template('X', bytes("IIIIIIIIIIIIIII")), 1);
    EXPECT_EQ(draw({{10, 100}, {10, 200}}), 'X');  // "9" against "I" at every position
    EXPECT_EQ(stroke_result.best_score, 15 * 16);
}

TEST_F(StrokeCaptureTest, NothingComparedAnswersZero) {
    stroke_use_builtin(0);
    EXPECT_EQ(draw({{10, 100}, {10, 200}}), 0);
    EXPECT_EQ(stroke_result.best_score, STROKE_NO_MATCH);
    EXPECT_EQ(stroke_result.best_letter, 0);
}

// ---------------------------------------------------------------------------
// Scores and the template table
// ---------------------------------------------------------------------------

class StrokeTest : public test_support::EngineTest {};  // the stroke tables cleared around each

struct ScoreCase {
    const char* name;
    const char* codes;
    const char* row;  // null: a blank row of 0 bytes
    int32_t score;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class StrokeScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(StrokeScoreTest, SumsCircularCodeDistances) {
    const ScoreCase& c = GetParam();
    const uint8_t blank[STROKE_CODES + 1] = {};
    EXPECT_EQ(template_score(bytes(c.codes), c.row ? bytes(c.row) : blank), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StrokeScoreTest,
    ::testing::Values(ScoreCase{"Same", "4689;<?BDFHKMO0", "4689;<?BDFHKMO0", 0},
                      ScoreCase{"OneApartAtOnePosition", "999999999999999", ":99999999999999", 1},
                      ScoreCase{"SixteenApartIsTheFarthest", "999999999999999", "IIIIIIIIIIIIIII", 240},
                      ScoreCase{"ZeroAgainstLastCodeIsOne", "000000000000000", "OOOOOOOOOOOOOOO", 15},
                      ScoreCase{"LastCodeAgainstZeroIsOne", "OOOOOOOOOOOOOOO", "000000000000000", 15},
                      ScoreCase{"BlankRowMeasuresFromAt", "@@@@@@@@@@@@@@@", nullptr, 0},
                      ScoreCase{"BlankRowAgainstZero", "000000000000000", nullptr, 240}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST_F(StrokeTest, TaughtCodesStoreLowerCaseLettersUpperCase) {
    const uint8_t codes[STROKE_CODES + 1] = {'a', 'b', 'z', '`', '{', '0', 'O', '@', 'A', 'Z', 'm', '9', 'L', 'y', 'c', 0};
    ASSERT_EQ(stroke_add_template('b', codes), 1);
    EXPECT_EQ(user_templates[0].letter, 'b');
    EXPECT_EQ(codes_of(user_templates[0].codes), "ABZ`{0O@AZM9LYC");
    EXPECT_EQ(user_templates[0].codes[STROKE_CODES], 0);
}

TEST_F(StrokeTest, FullTableRefusesTheNextRowAndKeepsTheTaughtOnes) {
    for (int i = 0; i < STROKE_USER_TEMPLATE_COUNT - 1; ++i)
        ASSERT_EQ(stroke_add_template('o', bytes("000000000000000")), 1) << "row " << i;
    ASSERT_EQ(stroke_add_template('K', bytes("999999999999999")), 1);
    EXPECT_EQ(user_template_count, STROKE_USER_TEMPLATE_COUNT);
    EXPECT_EQ(stroke_add_template('!', bytes("999999999999999")), 0);
    EXPECT_EQ(user_template_count, STROKE_USER_TEMPLATE_COUNT);

    // A stroke drawn down still finds the last taught row, not the refused one.
    stroke_use_builtin(0);
    stroke_buffer.points[1] = {10, 100};
    stroke_buffer.count = 1;
    stroke_line_to(10, 100, 10, 200);
    EXPECT_EQ(stroke_recognize(), 'K');
    EXPECT_EQ(stroke_result.best_score, 0);
}

// ---------------------------------------------------------------------------
// Direction search
// ---------------------------------------------------------------------------

struct AngleCase {
    const char* name;
    int32_t x0, y0, x1, y1;
    uint16_t direction;
};
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class AngleSearchTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleSearchTest, FindsTheDirection) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(angle_search(c.x0, c.y0, c.x1, c.y1), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, AngleSearchTest,
    ::testing::Values(AngleCase{"Right", 10, 10, 110, 10, 0}, AngleCase{"Up", 10, 110, 10, 10, 128},
                      AngleCase{"Left", 110, 10, 10, 10, 256}, AngleCase{"Down", 10, 10, 10, 110, 384},
                      AngleCase{"UpRight", 0, 100, 100, 0, 64}, AngleCase{"DownRight", 0, 0, 100, 100, 448},
                      AngleCase{"EqualPoints", 37, 41, 37, 41, 434},
                      AngleCase{"I16CornersDownRight", -32768, -32768, 32767, 32767, 448},
                      AngleCase{"I16CornersDownLeft", 32767, -32768, -32768, 32767, 320},
                      AngleCase{"I16CornersUpLeft", 32767, 32767, -32768, -32768, 192},
                      AngleCase{"I16EdgeRight", -32768, 0, 32767, 0, 0},
                      AngleCase{"I32CornersDownRight", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 448},
                      AngleCase{"I32EdgeUp", 0, INT32_MAX, 0, INT32_MIN, 128}),
    [](const ::testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

// Exact 128-bit value of the distance for the unreduced difference.
__int128 exact_distance(int64_t dx, int64_t dy, uint16_t a) {
    const __int128 ex = static_cast<__int128>(cosine_of(a)) - static_cast<__int128>(256) * dx;
    const __int128 ey = -static_cast<__int128>(sine_of(a)) - static_cast<__int128>(256) * dy;
    return ex * ex + ey * ey;
}

TEST(AngleDistanceTest, ExactAtTheExtremesOfSixteenBitPoints) {
    const int32_t lo = INT16_MIN, hi = INT16_MAX;
    const int32_t ends[][4] = {{lo, lo, hi, hi}, {hi, hi, lo, lo}, {lo, hi, hi, lo}, {hi, lo, lo, hi},
                               {lo, 0, hi, 0},   {0, hi, 0, lo},   {lo, lo, lo, lo}};
    for (const auto& e : ends) {
        const AngleVector v = angle_vector(e[0], e[1], e[2], e[3]);
        ASSERT_EQ(v.dx, int64_t{e[2]} - e[0]);  // never reduced for 16-bit points
        ASSERT_EQ(v.dy, int64_t{e[3]} - e[1]);
        for (int a = 0; a < SINE_TABLE_SIZE; ++a) {
            const int64_t d = angle_distance(v, static_cast<uint16_t>(a));
            ASSERT_GE(d, 0);
            ASSERT_TRUE(static_cast<__int128>(d) == exact_distance(v.dx, v.dy, static_cast<uint16_t>(a)))
                << "angle " << a << " from (" << e[0] << ", " << e[1] << ")";
        }
    }
}

struct RefineCase {
    const char* name;
    uint16_t angle, step, result;
};
void PrintTo(const RefineCase& c, std::ostream* os) { *os << c.name; }

class AngleRefineTest : public ::testing::TestWithParam<RefineCase> {};

TEST_P(AngleRefineTest, TakesTheStepOnlyWhenStrictlyNearer) {
    const RefineCase& c = GetParam();
    EXPECT_EQ(angle_refine(0, 0, 100, 0, c.angle, c.step), c.result);  // the target lies at angle 0
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AngleRefineTest,
    ::testing::Values(RefineCase{"BackIsNearer", 10, 4, 6}, RefineCase{"AheadIsNearerAcrossZero", 500, 4, 504},
                      RefineCase{"NeitherIsNearer", 0, 4, 0}, RefineCase{"BothNearerTakesBack", 256, 16, 240},
                      RefineCase{"BackWrapsBelowZero", 2, 180, 2}, RefineCase{"AheadWrapsPastTheTurn", 400, 180, 68}),
    [](const ::testing::TestParamInfo<RefineCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Every built-in letter row reached by a stroke made from its own codes
// ---------------------------------------------------------------------------

constexpr int SEGMENT = 8;  // points drawn from one sample to the next
constexpr int SEGMENTS = STROKE_SAMPLES;
constexpr double MARGIN = 2;  // angle units kept clear of a code's range ends

struct Vec {
    int x, y;
};

int span(Vec v) { return std::max(std::abs(v.x), std::abs(v.y)); }

// The real direction of a screen vector, in angle units 0..512.
double direction_of(Vec v) {
    const double a = std::atan2(-v.y, v.x) * 256 / std::numbers::pi;
    return a < 0 ? a + 512 : a;
}

// How far inside the code's range (16q - 16 .. 16q for code 48 + q) a
// direction lies: negative when outside or closer than MARGIN to an end.
double inside(double direction, uint8_t code) {
    const double offset = std::fmod(direction - (16.0 * (code - 48) - 16) + 1024, 512);
    return std::min(offset - MARGIN, 16 - MARGIN - offset);
}

// The steps from one sample to the next: any vector spanning SEGMENT / 2 to
// SEGMENT pixels can be drawn with exactly SEGMENT points (see draw_step).
std::vector<Vec> steps() {
    std::vector<Vec> r;
    for (int x = -SEGMENT; x <= SEGMENT; ++x)
        for (int y = -SEGMENT; y <= SEGMENT; ++y)
            if (span({x, y}) >= SEGMENT / 2) r.push_back({x, y});
    return r;
}

// The 16 steps whose worst code keeps the most room. Code i points from
// sample i + 2 back to sample i, along -(step i + step i + 1). room[i][t]
// is the best worst room of any choice of steps 0..i ending in t, from[i][t]
// the step before it; a pair too short to aim has no room.
bool choose(std::array<Vec, SEGMENTS>& chosen, const uint8_t* codes) {
    const std::vector<Vec> r = steps();
    const size_t m = r.size();
    std::vector<double> pair_direction(m * m, -1);
    for (size_t s = 0; s < m; ++s)
        for (size_t t = 0; t < m; ++t) {
            const Vec back{-(r[s].x + r[t].x), -(r[s].y + r[t].y)};
            if (span(back) >= SEGMENT / 2) pair_direction[s * m + t] = direction_of(back);
        }
    std::vector<std::vector<double>> room(SEGMENTS, std::vector<double>(m, 1e9));
    std::vector<std::vector<size_t>> from(SEGMENTS, std::vector<size_t>(m, 0));
    for (int i = 1; i < SEGMENTS; ++i)
        for (size_t t = 0; t < m; ++t) {
            room[i][t] = -1e9;
            for (size_t s = 0; s < m; ++s) {
                const double d = pair_direction[s * m + t];
                const double worst = std::min(room[i - 1][s], d < 0 ? -1 : inside(d, codes[i - 1]));
                if (worst > room[i][t]) {
                    room[i][t] = worst;
                    from[i][t] = s;
                }
            }
        }
    const std::vector<double>& last = room[SEGMENTS - 1];
    size_t t = static_cast<size_t>(std::max_element(last.begin(), last.end()) - last.begin());
    if (last[t] < 0) return false;
    for (int i = SEGMENTS - 1; i >= 0; --i) {
        chosen[i] = r[t];
        t = from[i][t];
    }
    return true;
}

// Draw one step from (x, y) with exactly SEGMENT new points: straight when it
// spans SEGMENT pixels, otherwise through a corner w whose two legs add up.
void draw_step(int x, int y, Vec v) {
    for (int wx = -SEGMENT; wx <= SEGMENT; ++wx)
        for (int wy = -SEGMENT; wy <= SEGMENT; ++wy) {
            const Vec leg2{v.x - wx, v.y - wy};
            if (span({wx, wy}) + span(leg2) != SEGMENT) continue;
            stroke_line_to(x, y, x + wx, y + wy);
            stroke_line_to(x + wx, y + wy, x + v.x, y + v.y);
            return;
        }
    FAIL() << "no corner for (" << v.x << ", " << v.y << ")";
}

std::string row_name(const ::testing::TestParamInfo<int>& info) {
    const uint8_t letter = STROKE_TEMPLATES[info.param].letter;
    std::string name = info.param < 10 ? "Row0" : "Row";
    name += std::to_string(info.param) + "_";
    if (letter == ' ') return name + "space";
    if (letter == '.') return name + "dot";
    return name + static_cast<char>(letter);
}

class StrokeTemplateRowTest : public StrokeTest, public ::testing::WithParamInterface<int> {};

TEST_P(StrokeTemplateRowTest, StrokeFromTheRowsCodesIsRecognisedAsItsLetter) {
    const StrokeTemplate& row = STROKE_TEMPLATES[GetParam()];
    std::array<Vec, SEGMENTS> s{};
    ASSERT_TRUE(choose(s, row.codes)) << "no stroke found for " << codes_of(row.codes);

    // Samples fall on the step ends: 16 steps of 8 points give n = 129.
    int x = 120, y = 160;
    stroke_buffer.points[1] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    stroke_buffer.count = 1;
    for (Vec v : s) {
        draw_step(x, y, v);
        x += v.x;
        y += v.y;
    }
    ASSERT_EQ(stroke_buffer.count, 1u + SEGMENTS * SEGMENT);
    EXPECT_EQ(stroke_recognize(), row.letter);
    EXPECT_EQ(codes_of(stroke_result.codes), codes_of(row.codes));
    EXPECT_EQ(stroke_result.best_score, 0);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, StrokeTemplateRowTest, ::testing::Range(0, 28), row_name);

}  // namespace
