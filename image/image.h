// image.h: picture records for sprites and the engine's colour reduction.
//
// An Image points at a picture's pixels (8-bit palette indices or RGB565),
// its palette or alpha plane, and the run-length span lists that tell the
// blitters which pixels of each row are visible. The builders examine the
// pixels once and take over the blocks they are given; nothing changes an
// Image afterwards. Animation frames are stacked top to bottom.
//
// Span lists, one per row, concatenated and followed by four 0xFF bytes:
//   indexed and keyed pictures: single-byte counts skip, run, skip, run ...,
//     always starting with a skip (0 when the row starts visible), ending as
//     soon as the counts reach the width (no trailing skip after a last run);
//   alpha pictures: triples skip, blend (alpha 1..31 or above 32), solid
//     (alpha 32); a COLOUR_KEY pixel is a skip whatever its alpha.
//
// Refusals (load_failure_reason, base/load_failure.h, says which): a builder
// returns null instead of a picture that would draw
// wrongly or not at all:
//   - a transparent picture (opaque argument 0) wider than 255 pixels, or
//     whose span lists exceed 65,535 bytes (the limits of one-byte counts and
//     16-bit row offsets); opaque pictures have no such limit;
//   - a null pixel block, or a null palette for an indexed picture;
//   - an allocation that fails (nothing is left allocated).
// The builder takes over the pixel block and palette only when it returns an
// Image. After a null result they still belong to the caller, who frees them.
// All blocks handed to a builder must come from std::malloc: image_free
// releases them with std::free.
#pragma once

#include <cstdint>

namespace handheld {

struct Image;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int32_t IMAGE_INDEXED = 1;       // u8 palette indices, index 0 transparent
constexpr int32_t IMAGE_RGB565 = 2;        // u16 colours, COLOUR_KEY transparent
constexpr int32_t IMAGE_RGB565_ALPHA = 3;  // u16 colours followed by one alpha byte 0..32 per pixel
constexpr uint16_t COLOUR_KEY = 0xF81F;    // full red and blue, no green
constexpr uint8_t ALPHA_OPAQUE = 32;
constexpr int IMAGE_REGISTRY_SIZE = 2048;
// The largest picture any loader (GIF, PNG, JPEG) decodes: at most
// IMAGE_MAX_PIXELS pixels (4096 x 4096, 32767 x 512, 512 x 32767 ...) and at
// most IMAGE_MAX_SIDE pixels wide and high (sizes are 16-bit). Checked from
// the file's declared size before anything is allocated, so a small hostile
// file cannot make a loader allocate or fill gigabytes. The screen itself is
// 76,800 pixels.
constexpr uint32_t IMAGE_MAX_PIXELS = 16u * 1024u * 1024u;
constexpr uint32_t IMAGE_MAX_SIDE = 32767;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// An RGB565 colour from 8-bit red, green and blue (0..255 each), usable in
// constants: constexpr uint16_t BRICK = rgb565(220, 60, 40). Each channel
// keeps its top bits (5, 6, 5), the truncation the picture decoders use, so a
// colour picked in a paint program matches the pixels of a picture drawn with
// it; a component below 0 or above 255 counts as 0 or 255.
constexpr uint16_t rgb565(int r, int g, int b) {
    const auto channel = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return static_cast<uint16_t>((channel(r) >> 3) << 11 | (channel(g) >> 2) << 5 | channel(b) >> 3);
}

// Reduce a 24-bit colour to RGB565 by truncation (rgb565 for run-time values).
uint16_t rgb888_to_rgb565(uint8_t r, uint8_t g, uint8_t b);

// Widen an RGB565 colour to 24 bits, 0xRRGGBB, each channel by repeating its
// top bits (5 bits abcde become abcdeabc), so full 31 or 63 becomes 255 and
// rgb888_to_rgb565 gives the colour back. The window, the browser canvas and
// every PNG the engine and its tools write show the screen this way.
constexpr uint32_t rgb565_to_rgb888(uint16_t colour) {
    const uint32_t r = colour >> 11, g = (colour >> 5) & 63, b = colour & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Build an IMAGE_INDEXED image over a heap pixel block and a heap 256-entry palette.
Image* image_make_indexed(uint8_t* pixels, uint16_t* palette, uint32_t width, uint32_t height, uint8_t opaque);

// Build an IMAGE_RGB565 image over a heap pixel block.
Image* image_make_keyed(uint16_t* pixels, uint32_t width, uint32_t height, uint8_t opaque);

// Build an IMAGE_RGB565_ALPHA image over a heap block of pixels followed by alpha bytes.
Image* image_make_alpha(uint16_t* pixels, uint32_t width, uint32_t height, uint8_t opaque);

// Release an image and every block it owns; null does nothing.
void image_free(Image* image);

// Release every image in the registry and empty it.
void image_free_all();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct Image {
    const void* pixels;           // width x height u8 or u16 entries, row by row
    const uint8_t* alpha_plane;   // IMAGE_RGB565_ALPHA: directly behind the pixels
    const uint16_t* row_offsets;  // per row: start of its span list in spans; null when opaque
    const uint8_t* spans;         // all rows' span lists then four 0xFF bytes; null when opaque
    const uint16_t* palette;      // IMAGE_INDEXED: 256 RGB565 colours; null otherwise
    int32_t format;               // IMAGE_INDEXED, IMAGE_RGB565 or IMAGE_RGB565_ALPHA
    int32_t opaque;               // 1: every pixel drawn, no span lists
    uint32_t width;
    uint32_t height;              // frame height times frame count
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern Image* image_registry[IMAGE_REGISTRY_SIZE];  // released together by image_free_all
extern uint16_t image_registry_count;

}  // namespace handheld
