// page_letters.cpp: a drawing pad on the stroke recognizer.
//
// stroke_update, called once per frame while a stroke that began on the pad
// goes on, records the stylus path and, on the frame it is lifted, returns
// the nearest letter; stroke_result then holds the score, the box and the 15
// direction codes. Teaching adds those codes as a user template for the
// chosen letter (upper case, so taught rows are told from built-in ones);
// the tour saves every taught letter and teaches them again at start. A
// chart under the pad draws the stroke each built-in row expects, from its
// codes, with a dot where the stylus goes down.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/sine.h>
#include <handheld/render/vector.h>
#include <handheld/stroke/stroke.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tour/saved.h"
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_BACK = 3, LAYER_INK = 4, LAYER_WRITING = 5, LAYER_CHART = 6;
constexpr uint8_t CLIP_PAD = 2;  // the pad's paper, inside its border
constexpr int16_t PAD_X0 = 6, PAD_Y0 = 26, PAD_X1 = 147, PAD_Y1 = 167;
// The chart: the 28 built-in rows with a letter, 14 cells a row, a stroke over its label.
constexpr int CHART_CELLS = 28, CHART_PER_ROW = 14;
constexpr int16_t CHART_X0 = 8, CHART_Y0 = 222, CHART_CELL_W = 16, CHART_CELL_H = 22, CHART_STROKE = 12;
constexpr uint8_t CHART_ITEM_FIRST = 16;  // the labels' text items
constexpr uint16_t FIELD_X = 8;  // the console column every printed value starts at
constexpr int FIELD_WIDTH = 30;  // console cells of every printed value
constexpr uint16_t CONSOLE_ROW_BOX = 29, CONSOLE_ROW_CODES = 31, CONSOLE_ROW_POINTS = 33, CONSOLE_ROW_TAUGHT = 35;
constexpr int16_t TEACH_X0 = 154, TEACH_Y0 = 196, TEACH_X1 = 234, TEACH_Y1 = 218;
// The taught row shares its rows with the teach button: its field ends at the
// last whole console cell left of the button.
constexpr int TAUGHT_WIDTH = TEACH_X0 / CONSOLE_TILE_SIZE - FIELD_X;
constexpr int16_t PREV_X0 = 154, NEXT_X0 = 212, CHOOSER_Y0 = 144, CHOOSER_Y1 = 166, CHOOSER_W = 22;
constexpr uint16_t INK = rgb565(40, 24, 48), CREAM = rgb565(252, 248, 228), PLUM = rgb565(72, 44, 92),
                   GOLD = rgb565(255, 206, 54), PAPER = rgb565(244, 232, 206);

bool drawing = false;           // a stroke that began on the pad is under way
int16_t last_x = 0, last_y = 0;  // the ink's last point
uint8_t letter = 0;             // the last letter recognised
uint8_t chosen = 'A';           // the letter a teach gives the last stroke
VectorNode* box = nullptr;      // the last stroke's box
const char* note = "Draw a letter on the pad.";
// What a teach says, by TeachResult.
constexpr const char* TEACH_NOTES[] = {"Taught. Draw it again!", "Taught for now, but the letter could not be kept: the save failed.",
                                       "No room for more letters."};

bool inside(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    return input.stylus_x >= x0 && input.stylus_x <= x1 && input.stylus_y >= y0 && input.stylus_y <= y1;
}

void put(uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint16_t colour, uint8_t font) {
    text_put(LAYER_WRITING, item, x0, y0, x1, y1, text, colour, font, 32, 1, 1, ALIGN_CENTRE, CLIP_PAGE, 9999);
}

// The name a recognised character is shown by: the letter itself, or a word for the space and the dot.
const char* shown_name(uint8_t c, char* one) {
    if (c == ' ') return "space";
    if (c == '.') return "dot";
    one[0] = static_cast<char>(c ? c : '?');
    one[1] = 0;
    return one;
}

void show_result() {
    char one[2];
    const bool word = letter == ' ' || letter == '.';
    put(0, 154, word ? 48 : 44, 234, 64, shown_name(letter, one), letter ? INK : PLUM, word ? 3 : 4);
    char score[24] = "";
    if (letter) std::snprintf(score, sizeof score, "score %d", static_cast<int>(stroke_result.best_score));
    put(7, 154, 72, 234, 84, score, PLUM, 1);
    put(8, 154, 86, 234, 98, !letter ? "" : letter >= 'A' && letter <= 'Z' ? "a taught row" : "a built-in row", PLUM, 1);
    const char chooser[2] = {static_cast<char>(chosen), 0};
    put(3, PREV_X0 + CHOOSER_W, CHOOSER_Y0 + 7, NEXT_X0, CHOOSER_Y1, chooser, INK, 3);
    put(6, 6, 270, 234, 292, note, CREAM, 1);
}

void button(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t item, const char* label) {
    vector_add_rect(LAYER_BACK, x0, y0, x1, y1, 2, INK, GOLD, 32);
    put(item, x0, static_cast<int16_t>(y0 + (y1 - y0 - 8) / 2 + 1), x1, y1, label, INK, 1);
}

// The stroke of one built-in row from its codes, fitted into a cell; a dot where it starts.
void chart_stroke(const StrokeTemplate& row, int16_t cx, int16_t cy) {
    int32_t x[STROKE_CODES + 1] = {}, y[STROKE_CODES + 1] = {};
    int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (int i = 0; i < STROKE_CODES; ++i) {
        // The middle of the code's span, as the recognizer measures it (screen rows grow downwards).
        const int32_t angle = (row.codes[i] - '0') * 16 - 8;
        x[i + 1] = x[i] - cosine_of(angle);
        y[i + 1] = y[i] + sine_of(angle);
        min_x = x[i + 1] < min_x ? x[i + 1] : min_x, max_x = x[i + 1] > max_x ? x[i + 1] : max_x;
        min_y = y[i + 1] < min_y ? y[i + 1] : min_y, max_y = y[i + 1] > max_y ? y[i + 1] : max_y;
    }
    const int32_t span = max_x - min_x > max_y - min_y ? max_x - min_x : max_y - min_y;
    const auto px = [&](int i) { return cx + (x[i] - (min_x + max_x) / 2) * CHART_STROKE / (span ? span : 1); };
    const auto py = [&](int i) { return cy + (y[i] - (min_y + max_y) / 2) * CHART_STROKE / (span ? span : 1); };
    for (int i = 0; i < STROKE_CODES; ++i) vector_add_line(LAYER_CHART, px(i), py(i), px(i + 1), py(i + 1), PAPER, 32);
    vector_add_circle(LAYER_CHART, px(0), py(0), 1, GOLD, GOLD, 32);
}

// The chart of the built-in rows, each letter's stroke over its name.
void chart_create() {
    vector_layer_create(LAYER_CHART);
    layers[LAYER_CHART].depth = 30;
    layers[LAYER_CHART].clip = CLIP_PAGE;
    for (int i = 0, cell = 0; i < STROKE_BUILTIN_COUNT && cell < CHART_CELLS; ++i) {
        const StrokeTemplate& row = STROKE_TEMPLATES[i];
        if (row.letter == 0) continue;
        const int16_t x0 = static_cast<int16_t>(CHART_X0 + cell % CHART_PER_ROW * CHART_CELL_W);
        const int16_t y0 = static_cast<int16_t>(CHART_Y0 + cell / CHART_PER_ROW * CHART_CELL_H);
        chart_stroke(row, static_cast<int16_t>(x0 + CHART_CELL_W / 2), static_cast<int16_t>(y0 + 7));
        const char label[3] = {row.letter == ' ' ? 's' : static_cast<char>(row.letter), row.letter == ' ' ? 'p' : '\0', 0};
        text_put(LAYER_WRITING, static_cast<uint8_t>(CHART_ITEM_FIRST + cell), x0, static_cast<int16_t>(y0 + 14),
                 static_cast<int16_t>(x0 + CHART_CELL_W - 1), static_cast<int16_t>(y0 + 21), label, GOLD, 0, 32, 1, 0,
                 ALIGN_CENTRE, CLIP_PAGE, 9999);
        ++cell;
    }
}

void enter() {
    drawing = false;
    letter = 0;
    chosen = 'A';
    note = "Draw a letter on the pad.";
    stroke_result = StrokeResult{};  // nothing from an earlier visit is shown or taught
    box = nullptr;
    vector_layer_create(LAYER_BACK);
    layers[LAYER_BACK].depth = 60;
    layers[LAYER_BACK].clip = CLIP_PAGE;
    vector_add_gradient(LAYER_BACK, 0, PAGE_TOP, SCREEN_WIDTH - 1, PAGE_BOTTOM, rgb565(60, 40, 90), rgb565(24, 16, 30), 32);
    vector_add_rect(LAYER_BACK, PAD_X0, PAD_Y0, PAD_X1, PAD_Y1, 2, GOLD, PAPER, 32);
    vector_add_rect(LAYER_BACK, 154, 26, 234, 112, 2, PLUM, PAPER, 32);
    text_layer_create(LAYER_WRITING);
    layers[LAYER_WRITING].depth = 20;
    font_expand_builtin(1);
    font_expand_builtin(3);
    font_expand_builtin(4);
    button(PREV_X0, CHOOSER_Y0, PREV_X0 + CHOOSER_W, CHOOSER_Y1, 1, "<");
    button(NEXT_X0, CHOOSER_Y0, NEXT_X0 + CHOOSER_W, CHOOSER_Y1, 2, ">");
    vector_add_rect(LAYER_BACK, PREV_X0 + CHOOSER_W + 2, CHOOSER_Y0, NEXT_X0 - 2, CHOOSER_Y1, 1, PLUM, PAPER, 32);
    button(TEACH_X0, TEACH_Y0, TEACH_X1, TEACH_Y1, 4, "teach");
    vector_layer_create(LAYER_INK);
    layers[LAYER_INK].depth = 40;
    clip_set(CLIP_PAD, PAD_X0 + 2, PAD_Y0 + 2, PAD_X1 - 2, PAD_Y1 - 2);
    layers[LAYER_INK].clip = CLIP_PAD;  // the box keeps to the paper (the ink is cut by ink_segment)
    put(5, 154, 120, 234, 142, "teach the last stroke as", CREAM, 1);
    chart_create();
    show_result();
}

// Ink from (x0, y0) to (x1, y1), cut to the pad's paper: vector lines keep only
// to the screen, so the part outside the pad is cut away here (Liang-Barsky).
void ink_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t p[4] = {-dx, dx, -dy, dy};
    const int32_t q[4] = {x0 - (PAD_X0 + 2), (PAD_X1 - 2) - x0, y0 - (PAD_Y0 + 2), (PAD_Y1 - 2) - y0};
    double enter = 0, leave = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return;  // parallel to this edge and outside it
            continue;
        }
        const double t = static_cast<double>(q[i]) / p[i];
        if (p[i] < 0 && t > enter) enter = t;
        if (p[i] > 0 && t < leave) leave = t;
    }
    if (enter > leave) return;
    const auto at = [](int32_t from, int32_t d, double t) { return static_cast<int32_t>(std::lround(from + d * t)); };
    vector_add_line(LAYER_INK, at(x0, dx, enter), at(y0, dy, enter), at(x0, dx, leave), at(y0, dy, leave), INK, 32);
}

// Start, extend or finish the stroke; the letter on the frame it ends.
void stroke_frame() {
    if (input.stylus_pressed && inside(PAD_X0, PAD_Y0, PAD_X1, PAD_Y1)) {
        drawing = true;
        vector_layer_clear(LAYER_INK);
        box = nullptr;
        last_x = input.stylus_x, last_y = input.stylus_y;
    }
    if (!drawing) return;
    const uint8_t found = stroke_update();
    if (input.stylus_down && (input.stylus_x != last_x || input.stylus_y != last_y)) {
        ink_segment(last_x, last_y, input.stylus_x, input.stylus_y);
        last_x = input.stylus_x, last_y = input.stylus_y;
    }
    if (!input.stylus_released) return;
    drawing = false;
    letter = found;
    box = vector_add_rect(LAYER_INK, stroke_result.min_x, stroke_result.min_y, stroke_result.max_x, stroke_result.max_y,
                          1, rgb565(230, 40, 60), COLOUR_KEY, 32);
    note = letter >= 'A' && letter <= 'Z' ? "A letter you taught." : "Not it? Choose the letter (or up, down), teach it.";
    std::printf("recognised %c, score %d\n", letter ? letter : '?', static_cast<int>(stroke_result.best_score));
    std::fflush(stdout);
}

// The chooser and the teach button.
void controls_frame() {
    int step = input.key_pressed[BUTTON_UP] ? 1 : input.key_pressed[BUTTON_DOWN] ? -1 : 0;
    if (input.stylus_pressed && inside(PREV_X0, CHOOSER_Y0, PREV_X0 + CHOOSER_W, CHOOSER_Y1)) step = -1;
    if (input.stylus_pressed && inside(NEXT_X0, CHOOSER_Y0, NEXT_X0 + CHOOSER_W, CHOOSER_Y1)) step = 1;
    if (step) chosen = static_cast<uint8_t>('A' + (chosen - 'A' + 26 + step) % 26);
    const bool teach = input.key_pressed[BUTTON_RETURN] || (input.stylus_pressed && inside(TEACH_X0, TEACH_Y0, TEACH_X1, TEACH_Y1));
    if (teach && letter == 0 && stroke_result.codes[0] == 0) note = "Draw a stroke first.";
    else if (teach) note = TEACH_NOTES[tour_save_teach(chosen, stroke_result.codes)];
}

// The taught letters as the taught field shows them: every one, a space
// apart, when they fit; else the first ones and how many more there are.
void taught_field(char (&out)[TAUGHT_WIDTH + 1]) {
    const int count = tour_save.taught_count;
    if (count == 0) {
        std::snprintf(out, sizeof out, "none yet");
        return;
    }
    int shown = count;
    char more[16] = "";
    // "A B C" takes 2n - 1 cells, "A B C +4 more" a space and the notice more.
    while (shown > 0 && 2 * shown - 1 + (shown < count ? 1 + static_cast<int>(std::strlen(more)) : 0) > TAUGHT_WIDTH) {
        --shown;
        std::snprintf(more, sizeof more, "+%d more", count - shown);
    }
    int used = 0;
    for (int i = 0; i < shown; ++i)
        used += std::snprintf(out + used, sizeof out - used, i ? " %c" : "%c", tour_save.taught[i].letter);
    if (shown < count) std::snprintf(out + used, sizeof out - used, used ? " %s" : "%s", more);
}

void frame(uint32_t) {
    stroke_frame();
    controls_frame();
    show_result();
    char field[40] = "";
    if (stroke_result.point_count > 0)
        std::snprintf(field, sizeof field, "%d,%d - %d,%d", stroke_result.min_x, stroke_result.min_y, stroke_result.max_x,
                      stroke_result.max_y);
    console_print(1, CONSOLE_ROW_BOX, "%c7box");
    tour_print_field(FIELD_X, CONSOLE_ROW_BOX, 6, FIELD_WIDTH, field);
    console_print(1, CONSOLE_ROW_CODES, "%c7codes");
    tour_print_field(FIELD_X, CONSOLE_ROW_CODES, 5, FIELD_WIDTH, reinterpret_cast<const char*>(stroke_result.codes));
    console_print(1, CONSOLE_ROW_POINTS, "%c7points");
    std::snprintf(field, sizeof field, "%d", static_cast<int>(stroke_result.point_count));
    tour_print_field(FIELD_X, CONSOLE_ROW_POINTS, 6, FIELD_WIDTH, field);
    char taught[TAUGHT_WIDTH + 1];
    taught_field(taught);
    console_print(1, CONSOLE_ROW_TAUGHT, "%c7taught");
    tour_print_field(FIELD_X, CONSOLE_ROW_TAUGHT, 2, TAUGHT_WIDTH, taught);
}

void leave() {
    box = nullptr;
    drawing = false;
}

}  // namespace

const Page LETTERS_PAGE = {"Letters", enter, frame, leave};

}  // namespace tour
