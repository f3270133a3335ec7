// page_letters.cpp: a drawing pad on the stroke recognizer.
//
// stroke_update, called once per frame while a stroke that began on the pad
// goes on, records the stylus path and, on the frame it is lifted, returns
// the nearest letter; stroke_result then holds the score, the box and the 15
// direction codes. Teaching adds those codes as a user template for the
// chosen letter (upper case, so taught rows are told from built-in ones);
// the tour saves every taught letter and teaches them again at start.
#include <cstdio>

#include "image/image.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "render/layer.h"
#include "render/vector.h"
#include "stroke/stroke.h"
#include "text/console.h"
#include "text/font.h"
#include "text/text.h"
#include "tour/saved.h"
#include "tour/tour.h"

namespace {

constexpr uint8_t LAYER_BACK = 3, LAYER_INK = 4, LAYER_WRITING = 5;
constexpr int16_t PAD_X0 = 6, PAD_Y0 = 26, PAD_X1 = 147, PAD_Y1 = 167;
constexpr int16_t TEACH_X0 = 154, TEACH_Y0 = 196, TEACH_X1 = 234, TEACH_Y1 = 218;
constexpr int16_t PREV_X0 = 154, NEXT_X0 = 212, CHOOSER_Y0 = 144, CHOOSER_Y1 = 166, CHOOSER_W = 22;
constexpr uint16_t INK = rgb565(40, 24, 48), CREAM = rgb565(252, 248, 228), PLUM = rgb565(72, 44, 92),
                   GOLD = rgb565(255, 206, 54), PAPER = rgb565(244, 232, 206);

bool drawing = false;           // a stroke that began on the pad is under way
int16_t last_x = 0, last_y = 0;  // the ink's last point
uint8_t letter = 0;             // the last letter recognised
uint8_t chosen = 'A';           // the letter a teach gives the last stroke
VectorNode* box = nullptr;      // the last stroke's box
const char* note = "Draw a letter on the pad.";

bool inside(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    return input.stylus_x >= x0 && input.stylus_x <= x1 && input.stylus_y >= y0 && input.stylus_y <= y1;
}

void put(uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint16_t colour, uint8_t font) {
    text_put(LAYER_WRITING, item, x0, y0, x1, y1, text, colour, font, 32, 1, 1, ALIGN_CENTRE, CLIP_PAGE, 9999);
}

void show_result() {
    const char big[2] = {static_cast<char>(letter ? letter : '?'), 0};
    put(0, 154, 44, 234, 64, big, letter ? INK : PLUM, 4);
    char score[24] = "";
    if (letter) std::snprintf(score, sizeof score, "score %d", static_cast<int>(stroke_result.best_score));
    put(7, 154, 72, 234, 84, score, PLUM, 1);
    put(8, 154, 86, 234, 98, !letter ? "" : letter >= 'A' && letter <= 'Z' ? "a taught row" : "a built-in row", PLUM, 1);
    const char chooser[2] = {static_cast<char>(chosen), 0};
    put(3, PREV_X0 + CHOOSER_W, CHOOSER_Y0 + 7, NEXT_X0, CHOOSER_Y1, chooser, INK, 3);
    put(6, 6, 262, 234, 292, note, CREAM, 1);
}

void button(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t item, const char* label) {
    vector_add_rect(LAYER_BACK, x0, y0, x1, y1, 2, INK, GOLD, 32);
    put(item, x0, static_cast<int16_t>(y0 + (y1 - y0 - 8) / 2 + 1), x1, y1, label, INK, 1);
}

void enter() {
    drawing = false;
    letter = 0;
    chosen = 'A';
    note = "Draw a letter on the pad.";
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
    layers[LAYER_INK].clip = CLIP_PAGE;
    put(5, 154, 120, 234, 142, "teach the last stroke as", CREAM, 1);
    show_result();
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
        vector_add_line(LAYER_INK, last_x, last_y, input.stylus_x, input.stylus_y, INK, 32);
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
    else if (teach) note = tour_save_teach(chosen, stroke_result.codes) ? "Taught. Draw it again!" : "No room for more letters.";
}

void frame(uint32_t) {
    stroke_frame();
    controls_frame();
    show_result();
    console_print(1, 30, "%c7box   %c6%d,%d - %d,%d        ", stroke_result.min_x, stroke_result.min_y, stroke_result.max_x,
                  stroke_result.max_y);
    console_print(1, 32, "%c7codes %c5%s", reinterpret_cast<const char*>(stroke_result.codes));
    console_print(1, 34, "%c7points %c6%d    ", static_cast<int>(stroke_result.point_count));
    char taught[2 * TOUR_TAUGHT_MAX + 1] = {};
    for (int i = 0, n = 0; i < tour_save.taught_count && n < 24; ++i, n += 2) {
        taught[n] = static_cast<char>(tour_save.taught[i].letter);
        taught[n + 1] = ' ';
    }
    console_print(1, 36, "%c7taught %c2%s", tour_save.taught_count ? taught : "none yet");
}

void leave() {
    box = nullptr;
    drawing = false;
}

}  // namespace

const Page LETTERS_PAGE = {"Letters", enter, frame, leave};
