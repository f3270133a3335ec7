// console.cpp: the character console and console_print, with numbers, padding, fractions, hex and
// colours, updated every frame.
//
// console_init turns a layer into a grid of 6 x 6 pixel character cells over
// the whole screen (40 columns by 53 rows); console_print writes at a cell
// with printf-like directives: %s, %d, %x, %fN (N fraction digits), %PWd
// (filled with P to W digits) and %cN, which switches to ink N of the 16
// for the rest of the call. A newline goes to the first column of the next
// row. The frame rate shows in the top-left cells until show_fps is set to 0.
#include <cstdint>
#include <handheld/handheld.h>

namespace console_example {
using namespace handheld;

constexpr uint8_t LAYER_CONSOLE = 0;

int run() {
    engine_start();
    window_set_caption("The console and print");
    background_colour = rgb565(16, 20, 40);
    console_init(LAYER_CONSOLE);
    show_fps = 0;  // these cells are ours

    console_print(2, 2, "%c6THE CONSOLE%c7, %d x %d cells", console_columns, console_rows);
    console_print(2, 5, "a string:   %c2%s", "hello, handheld");
    console_print(2, 7, "a number:   %c5%d%c7 and %c5%d", 1234, -56);
    console_print(2, 9, "filled:     %c5%06d%c7 and %c5%_6d", 42, 42);
    console_print(2, 11, "fractions:  %c5%f2%c7 and %c5%f4", 3.14159, -0.5);
    console_print(2, 13, "hex:        %c5%x", 0xBEEFu);
    console_print(2, 16, "%c8inks: %c00 %c11 %c22 %c33 %c44 %c55 %c66 %c77 %c88 %c99");
    console_print(2, 18, "two lines\nfrom one call");
    console_print(2, 22, "Text past the last column runs on into the next rows of the console, as this does.");
    for (uint32_t frame = 0;; ++frame) {
        console_print(2, 27, "frame %c5%05d%c7, %c5%f1%c7 seconds", static_cast<int>(frame), frame / 40.0);
        // A bar growing cell by cell, and starting again when it is full.
        char bar[37] = {};
        for (uint32_t i = 0; i < 36; ++i) bar[i] = i < frame % 37 ? '#' : '.';
        console_print(2, 29, "%c4%s", bar);
        frame_sync();
    }
}

}  // namespace console_example

int main() { return console_example::run(); }
