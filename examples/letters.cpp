// letters.cpp: strokes drawn with the stylus read as letters by the stroke recognizer, the letters
// read so far shown in a line of text.
//
// stroke_update, called once a frame after frame_sync, records the stylus's
// path while it is held; on the frame it is lifted it compares the stroke
// with its templates (a to z, a space and a dot) and returns the letter, 0
// on every other frame. stroke_result keeps the stroke's box. The ink is a
// vector layer's display list, a line for every frame's move of the stylus.
#include <cstdint>
#include <cstring>
#include <handheld/handheld.h>

namespace letters {
using namespace handheld;

constexpr uint8_t LAYER_INK = 0, LAYER_TEXT = 1;

int run() {
    engine_start();
    window_set_caption("Strokes read as letters");
    background_colour = rgb565(250, 248, 235);
    vector_layer_create(LAYER_INK);
    text_layer_create(LAYER_TEXT);
    TextFormat big;
    big.font = 4;
    big.colour = rgb565(30, 30, 80);
    TextFormat note;
    note.colour = rgb565(110, 110, 110);
    text_put(LAYER_TEXT, 1, 8, 300, SCREEN_WIDTH - 8, 318, "Draw a letter in one stroke.", note);
    char read[32] = "";
    VectorNode* box = nullptr;
    for (;;) {
        frame_sync();
        if (input.stylus_down && (input.stylus_dx || input.stylus_dy))
            vector_add_line(LAYER_INK, input.stylus_x - input.stylus_dx, input.stylus_y - input.stylus_dy, input.stylus_x,
                            input.stylus_y, rgb565(40, 40, 40), 32);
        const uint8_t letter = stroke_update();
        if (input.stylus_released && stroke_result.point_count > 0) {  // the last stroke's box, in red
            vector_node_remove(box);
            box = vector_add_rect(LAYER_INK, stroke_result.min_x - 2, stroke_result.min_y - 2, stroke_result.max_x + 2,
                                  stroke_result.max_y + 2, 1, rgb565(220, 60, 60), COLOUR_KEY, 32);
        }
        if (letter) {
            size_t length = std::strlen(read);
            if (length + 1 >= sizeof read) {  // a full line starts again, on a clean page
                length = 0;
                vector_layer_clear(LAYER_INK);
                box = nullptr;
            }
            read[length] = static_cast<char>(letter);
            read[length + 1] = 0;
            text_put(LAYER_TEXT, 0, 8, 12, SCREEN_WIDTH - 8, 60, read, big);
        }
    }
}

}  // namespace letters

int main() { return letters::run(); }
