// png_write.cpp: the screen saved as a PNG file.
#include <handheld/image/png_write.h>

#include <cstdint>
#include <vector>

#include <handheld/base/screen.h>
#include <handheld/image/image.h>

namespace handheld {

// Builds the whole picture and its encoded bytes in memory before touching the disk; a null path
// fails at once.
bool screen_save_png(const char* path) {
    if (path == nullptr) return false;
    const uint32_t rows = screen_height < SCREEN_HEIGHT_MAX ? screen_height : SCREEN_HEIGHT_MAX;
    std::vector<uint8_t> rgb(static_cast<size_t>(SCREEN_WIDTH) * rows * 3);
    for (size_t i = 0; i < static_cast<size_t>(SCREEN_WIDTH) * rows; ++i) {
        const uint32_t colour = rgb565_to_rgb888(ScreenBuffer[i]);
        // Red goes first: 0xF800 widens to 0xFF0000 and is stored as 255, 0, 0.
        rgb[3 * i] = static_cast<uint8_t>(colour >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(colour);
    }
    // Colour type and bit depth keep their defaults, RGB and 8, which match the three bytes per
    // pixel above.
    PngPicture picture;
    picture.width = SCREEN_WIDTH;
    picture.height = rows;
    picture.rows = rgb.data();
    picture.stride = static_cast<size_t>(SCREEN_WIDTH) * 3;
    std::vector<uint8_t> bytes;
    // A refused picture stops here before the file is opened, so a file already at path stays
    // untouched.
    return png_encode(picture, bytes) && png_write_file(path, bytes);
}

}  // namespace handheld
