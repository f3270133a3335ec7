// image.cpp: Image builders, span lists and colour reduction.
// (Placeholder bodies until the image subsystem lands.)
#include "image/image.h"

Image* image_registry[IMAGE_REGISTRY_SIZE];
uint16_t image_registry_count;

uint16_t rgb888_to_rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
Image* image_make_indexed(uint8_t*, uint16_t*, uint32_t, uint32_t, uint8_t) { return nullptr; }
Image* image_make_keyed(uint16_t*, uint32_t, uint32_t, uint8_t) { return nullptr; }
Image* image_make_alpha(uint16_t*, uint32_t, uint32_t, uint8_t) { return nullptr; }
void image_free(Image*) {}
void image_free_all() { image_registry_count = 0; }
