// console_sheet: a sheet of every code of the console, into a PNG.
//
//   console_sheet <out.png>
//
// The codes 32-255 are printed sixteen to a line behind their hex label, a
// sentence or two below them, through console_print and drawn by the
// compositor exactly as a game shows them; the picture holds that screen
// area at 1:1 and, below it, at three times the size.
#include <cstdio>
#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/text/console.h>
#include "tools/common/png_out.h"

using namespace handheld;

namespace {

constexpr int SCALE = 3;
constexpr int GAP = 6;

// Print the sheet and compose it; returns the height in pixels it uses.
int compose_sheet() {
    screen_state_reset();
    background_colour = 0x0000;
    console_init(0);
    int row = 1;
    for (int first = 32; first < 256; first += 16, row += 2) {
        console_print(1, static_cast<uint16_t>(row), "%c8%x", static_cast<unsigned>(first));
        for (int c = 0; c < 16; ++c) {
            const char text[2] = {static_cast<char>(first + c), 0};
            console_print(static_cast<uint16_t>(5 + 2 * c), static_cast<uint16_t>(row), "%s", text);
        }
    }
    console_print(1, static_cast<uint16_t>(row), "The quick brown fox jumps over/nthe lazy dog: (d, p, q) [u] {O=0}");
    console_print(1, static_cast<uint16_t>(row + 3), "%c2%d fps %c6%03d %c5%x %c1%f2", 40, 7, 0xBEEFu, -2.5);
    compose_frame(0, 1023);
    return (row + 5) * CONSOLE_TILE_SIZE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: console_sheet <out.png>\n");
        return 2;
    }
    const int h = compose_sheet();
    RgbPicture sheet{SCREEN_WIDTH * SCALE, h + GAP + h * SCALE, {}};
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 0x30);
    // The screen area at 1:1 in the top-left corner, three times below it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint16_t c = ScreenBuffer[y * SCREEN_WIDTH + x];
            rgb565_expand(c, &sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3]);
            for (int dy = 0; dy < SCALE; ++dy)
                for (int dx = 0; dx < SCALE; ++dx)
                    rgb565_expand(c, &sheet.rgb[(static_cast<size_t>(h + GAP + y * SCALE + dy) * sheet.width +
                                                 x * SCALE + dx) * 3]);
        }
    if (!png_write_rgb(argv[1], sheet)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
