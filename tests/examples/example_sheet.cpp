// example_sheet.cpp: the contact sheet of the examples' screenshots, each at
// half size on a dark ground, in rows of five, in the order given.
// Usage: example_sheet <out.png> <shot.png>...
#include <cstdio>
#include <vector>

#include <handheld/handheld.h>

using namespace handheld;

namespace {

// With the 240 x 320 screen a cell is 120 x 160, and a gap lies before the first cell and after
// each one.
constexpr uint32_t COLUMNS = 5, CELL_WIDTH = SCREEN_WIDTH / 2, CELL_HEIGHT = SCREEN_HEIGHT_MAX / 2, GAP = 8;
constexpr uint8_t GROUND[3] = {0x1b, 0x1b, 0x24};

// The average of a 2 x 2 block of an RGB565 picture, channel by channel, as 24-bit colour.
void put_half(const Image& shot, uint32_t x, uint32_t y, uint8_t* out) {
    // Wider than a byte because four samples of 255 add up to 1020.
    uint32_t sum[3] = {0, 0, 0};
    const auto* pixels = static_cast<const uint16_t*>(shot.pixels);
    for (uint32_t dy = 0; dy < 2; ++dy)
        for (uint32_t dx = 0; dx < 2; ++dx) {
            // Pixel (3, 1) of the half picture averages columns 6 and 7 of rows 2 and 3. The
            // caller must keep x and y below half the picture's size.
            const uint32_t c = rgb565_to_rgb888(pixels[(2 * y + dy) * shot.width + 2 * x + dx]);
            sum[0] += c >> 16;
            sum[1] += c >> 8 & 0xFF;
            sum[2] += c & 0xFF;
        }
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(sum[i] / 4);
}

}  // namespace

int main(int argc, char** argv) {
    // Needs the output and at least one shot. Wrong usage exits with 2, a file that fails with 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: example_sheet <out.png> <shot.png>...\n");
        return 2;
    }
    // Rounds up to whole rows: seven shots give (7 + 4) / 5 = 2.
    const uint32_t count = static_cast<uint32_t>(argc - 2), rows = (count + COLUMNS - 1) / COLUMNS;
    const uint32_t width = GAP + COLUMNS * (CELL_WIDTH + GAP), height = GAP + rows * (CELL_HEIGHT + GAP);
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3);
    // Rows have no padding, so i % 3 is the colour channel throughout. This also fills the unused
    // cells of a short last row.
    for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = GROUND[i % 3];
    for (uint32_t n = 0; n < count; ++n) {
        Image* shot = image_load(argv[n + 2]);
        // The null test must come first. Indexed pictures are refused because put_half reads
        // 16-bit pixels, and the exact size keeps its reads inside the shot.
        if (!shot || shot->format == IMAGE_INDEXED || shot->width != SCREEN_WIDTH || shot->height != SCREEN_HEIGHT_MAX) {
            std::fprintf(stderr, "example_sheet: %s is no 240 x 320 screenshot\n", argv[n + 2]);
            return 1;
        }
        // Shot n = 7 lands in column 2 of row 1: left is 8 + 2 * 128 = 264 and top is 8 + 1 * 168
        // = 176.
        const uint32_t left = GAP + n % COLUMNS * (CELL_WIDTH + GAP), top = GAP + n / COLUMNS * (CELL_HEIGHT + GAP);
        for (uint32_t y = 0; y < CELL_HEIGHT; ++y)
            for (uint32_t x = 0; x < CELL_WIDTH; ++x)
                put_half(*shot, x, y, &sheet[((top + y) * static_cast<size_t>(width) + left + x) * 3]);
        image_free(shot);
    }
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    // Points into the sheet without copying, so the sheet must stay unresized until the encode is
    // done.
    picture.rows = sheet.data();
    picture.stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bytes;
    // The file is written only if the encode succeeded.
    if (!png_encode(picture, bytes) || !png_write_file(argv[1], bytes)) {
        std::fprintf(stderr, "example_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
