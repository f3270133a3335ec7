// console_specimen: a specimen of every code of the console, into a PNG.
//
//   console_specimen <out.png>
//
// The codes 32-255 are printed sixteen to a line behind their hex label, a
// sentence or two below them, through console_print and drawn by the
// compositor exactly as a game shows them; the picture holds that screen
// area at 1:1 and, below it, at three times the size.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/frame.h"
#include "render/layer.h"
#include "text/console.h"

namespace {

constexpr int SCALE = 3;
constexpr int GAP = 6;

// Print the specimen and compose it; returns the height in pixels it uses.
int compose_specimen() {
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

uint32_t rgb_of(uint16_t p) {
    const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

bool write_png(const char* path, int width, int height, const std::vector<uint32_t>& rgb) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(y) * width + x];
            line[x * 3] = static_cast<uint8_t>(c >> 16);
            line[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            line[x * 3 + 2] = static_cast<uint8_t>(c);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: console_specimen <out.png>\n");
        return 2;
    }
    const int h = compose_specimen();
    const int width = SCREEN_WIDTH * SCALE, height = h + GAP + h * SCALE;
    std::vector<uint32_t> rgb(static_cast<size_t>(width) * height, 0x303030);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint32_t c = rgb_of(ScreenBuffer[y * SCREEN_WIDTH + x]);
            rgb[static_cast<size_t>(y) * width + x] = c;
            for (int dy = 0; dy < SCALE; ++dy)
                for (int dx = 0; dx < SCALE; ++dx)
                    rgb[static_cast<size_t>(h + GAP + y * SCALE + dy) * width + x * SCALE + dx] = c;
        }
    if (!write_png(argv[1], width, height, rgb)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
