// font_load.cpp: GIF and PNG font sheets into font slots.
#include <handheld/text/font_load.h>

#include <algorithm>
#include <cstdlib>

#include <handheld/base/load_failure.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/file.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/picture_file.h>
#include <handheld/image/png.h>
#include <handheld/text/font.h>

namespace handheld {

// Asks for the screen size first, so that a sheet of width x height pixels can be allocated before
// gif_decode fills it. Slots 0 to 4 pass the check here and are refused later by
// font_from_sheet_keyed.
Font* font_load_gif(uint8_t slot, const uint8_t* data, uint32_t size) {
    load_failure_clear();
    if (slot >= FONT_COUNT) {
        load_failure_set(LOAD_NO_SLOT);
        return nullptr;
    }
    uint32_t width = 0, height = 0;
    if (!gif_screen_size(data, size, 1, &width, &height)) return nullptr;
    const size_t count = size_t{width} * height;
    auto* sheet = static_cast<uint16_t*>(std::malloc(count * sizeof(uint16_t)));
    if (sheet == nullptr) {
        load_failure_set(LOAD_NO_MEMORY);
        return nullptr;
    }
    std::fill(sheet, sheet + count, COLOUR_KEY);  // what the file does not cover stays transparent
    Font* font = nullptr;
    // Any other result skips the cut, so a partly decoded sheet never replaces the slot's font,
    // and the sheet is still freed below.
    if (gif_decode(data, size, sheet, nullptr, 1, static_cast<int16_t>(width), height) == GIF_DECODE_OK) {
        font = font_from_sheet_keyed(slot, sheet, width, height);
    }
    std::free(sheet);
    return font;
}

Font* font_load_png(uint8_t slot, const uint8_t* data, int32_t size) {
    uint16_t* block = nullptr;
    if (png_decode(&block, data, size) != PNG_DECODE_OK) {
        png_release(block);  // what a failure in the rows left
        return nullptr;
    }
    // png_decode leaves the size in these globals, so they are read before another decode can
    // change them.
    const auto w = static_cast<uint32_t>(png_width), h = static_cast<uint32_t>(png_height);
    // The opacity bytes follow the colours in the same block: a 256 x 64 sheet has 16384 colour
    // words, so they start at byte 32768. The pointer is used only when png_has_alpha is set.
    const auto* alpha = reinterpret_cast<const uint8_t*>(block + size_t{w} * h);
    // The font builders copy what they keep.
    Font* font = png_has_alpha ? font_from_sheet_alpha(slot, block, alpha, w, h)
                               : font_from_sheet_keyed(slot, block, w, h);
    png_release(block);
    return font;
}

Font* font_load(uint8_t slot, const char* path) {
    FileBuffer file{};
    const int kind = picture_file_read(&file, path);
    const auto size = static_cast<uint32_t>(file.size);
    Font* font = nullptr;
    if (kind == PICTURE_GIF) font = font_load_gif(slot, file.data, size);
    if (kind == PICTURE_PNG) font = font_load_png(slot, file.data, file.size);
    // A kind that matches none of the three tests leaves font null, and the file buffer is
    // released either way.
    if (kind == PICTURE_JPEG) {
        int16_t w = 0, h = 0;
        uint16_t* sheet = jpeg_decode_whole(file.data, size, &w, &h);
        if (sheet != nullptr) font = font_from_sheet_keyed(slot, sheet, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        // The decoded sheet belongs to this call; freeing null after a failed decode does nothing.
        std::free(sheet);
    }
    file_release(&file);
    return font;
}

}  // namespace handheld
