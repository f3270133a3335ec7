// png_write.cpp: the screen saved as a PNG file.
#include <handheld/image/png_write.h>

#include <cstdint>
#include <vector>

#include <handheld/base/screen.h>

namespace handheld {

bool screen_save_png(const char* path) {
    if (path == nullptr) return false;
    const uint32_t rows = screen_height < SCREEN_HEIGHT_MAX ? screen_height : SCREEN_HEIGHT_MAX;
    std::vector<uint8_t> rgb(static_cast<size_t>(SCREEN_WIDTH) * rows * 3);
    for (size_t i = 0; i < static_cast<size_t>(SCREEN_WIDTH) * rows; ++i) {
        // Each channel widened by repeating its top bits: 5 bits abcde become abcdeabc.
        const uint16_t p = ScreenBuffer[i];
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        rgb[3 * i] = static_cast<uint8_t>(r << 3 | r >> 2);
        rgb[3 * i + 1] = static_cast<uint8_t>(g << 2 | g >> 4);
        rgb[3 * i + 2] = static_cast<uint8_t>(b << 3 | b >> 2);
    }
    PngPicture picture;
    picture.width = SCREEN_WIDTH;
    picture.height = rows;
    picture.rows = rgb.data();
    picture.stride = static_cast<size_t>(SCREEN_WIDTH) * 3;
    std::vector<uint8_t> bytes;
    return png_encode(picture, bytes) && png_write_file(path, bytes);
}

}  // namespace handheld
