// layer_load.cpp: GIF, PNG and JPEG files into owned bitmap layers.
#include <handheld/render/layer_load.h>

#include <algorithm>
#include <cstdint>

#include <handheld/base/load_failure.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/file.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/picture_file.h>
#include <handheld/image/png.h>
#include <handheld/render/layer.h>

namespace handheld {

namespace {

constexpr int PALETTE_SIZE = 256;

// A layer that could not be made: freed, with the reason recorded (unless a decoder already did).
void layer_refused(uint8_t layer, const char* reason) {
    layer_free(layer);
    if (*load_failure_reason() == '\0') load_failure_set(reason);
}

// The screen size of a GIF one layer can hold; false (the layer freed) when there is none.
bool gif_layer_size(uint8_t layer, const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
    if (!gif_screen_size(data, size, 1, width, height)) {
        layer_free(layer);
        return false;
    }
    if (*height > IMAGE_MAX_SIDE) {
        layer_refused(layer, LOAD_TOO_LARGE);
        return false;
    }
    return true;
}

}  // namespace

void layer_load_gif_indexed(uint8_t layer, const uint8_t* data, uint32_t size) {
    load_failure_clear();
    if (layer >= LAYER_COUNT) return load_failure_set(LOAD_NO_SLOT);
    uint32_t width = 0, height = 0;
    if (!gif_layer_size(layer, data, size, &width, &height)) return;
    // Created transparent so every pixel starts at index 0; the palette starts zeroed.
    layer_create_indexed(layer, static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
    Layer& l = layers[layer];
    if (!l.active || l.pixels == nullptr || l.palette == nullptr) return layer_refused(layer, LOAD_NO_MEMORY);
    std::fill(l.palette, l.palette + PALETTE_SIZE, uint16_t{0});
    if (gif_decode(data, size, l.pixels, l.palette, 0, static_cast<int16_t>(width), height) != GIF_DECODE_OK) {
        return layer_refused(layer, LOAD_BROKEN);
    }
    // No remap: a file meant to be transparent in an 8-bit layer keeps COLOUR_KEY at index 0.
    l.opaque = std::find(l.palette, l.palette + PALETTE_SIZE, COLOUR_KEY) != l.palette + PALETTE_SIZE ? 0 : 1;
}

void layer_load_gif_rgb565(uint8_t layer, const uint8_t* data, uint32_t size) {
    load_failure_clear();
    if (layer >= LAYER_COUNT) return load_failure_set(LOAD_NO_SLOT);
    uint32_t width = 0, height = 0;
    if (!gif_layer_size(layer, data, size, &width, &height)) return;
    // Created transparent so every pixel starts as the background colour.
    layer_create_rgb565(layer, static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
    Layer& l = layers[layer];
    if (!l.active || l.pixels == nullptr) return layer_refused(layer, LOAD_NO_MEMORY);
    if (gif_decode(data, size, l.pixels, nullptr, 1, static_cast<int16_t>(width), height) != GIF_DECODE_OK) {
        return layer_refused(layer, LOAD_BROKEN);
    }
    l.opaque = gif_colours_keyed() ? 0 : 1;
}

int layer_load_jpeg(uint8_t layer, const uint8_t* data, uint32_t size) {
    load_failure_clear();
    if (layer >= LAYER_COUNT) {
        load_failure_set(LOAD_NO_SLOT);
        return 0;
    }
    layer_free(layer);
    int16_t width = 0, height = 0;
    uint16_t* pixels = jpeg_decode_whole(data, size, &width, &height);
    if (pixels == nullptr) return 0;
    layer_adopt_rgb565(layer, pixels, width, height, 1, 0);
    return 1;
}

int layer_load_png(uint8_t layer, const uint8_t* data, int32_t size) {
    load_failure_clear();
    if (layer >= LAYER_COUNT) {
        load_failure_set(LOAD_NO_SLOT);
        return 0;
    }
    layer_free(layer);
    uint16_t* pixels = nullptr;
    if (png_decode(&pixels, data, size) != PNG_DECODE_OK) {
        png_release(pixels);  // what a failure in the rows left
        return 0;
    }
    layer_adopt_rgb565(layer, pixels, png_width, png_height, png_opaque, png_has_alpha);
    return 1;
}

int layer_load(uint8_t layer, const char* path) {
    if (layer >= LAYER_COUNT) {
        load_failure_set(LOAD_NO_SLOT);
        return 0;
    }
    FileBuffer file{};
    const int kind = picture_file_read(&file, path);
    const auto size = static_cast<uint32_t>(file.size);
    int loaded = 0;
    if (kind == PICTURE_GIF) {
        layer_load_gif_rgb565(layer, file.data, size);
        loaded = layers[layer].active;
    } else if (kind == PICTURE_PNG) {
        loaded = layer_load_png(layer, file.data, file.size);
    } else if (kind == PICTURE_JPEG) {
        loaded = layer_load_jpeg(layer, file.data, size);
    } else {
        layer_free(layer);
    }
    file_release(&file);
    return loaded;
}

}  // namespace handheld
