// png_write.h: the engine's PNG writer, over the PNG library's encoder, and
// the screen saved as a PNG file.
//
// screen_save_png writes what the ScreenBuffer holds (SCREEN_WIDTH x
// screen_height) as an 8-bit RGB PNG file, each RGB565 channel widened by
// repeating its top bits (rgb565_to_rgb888, image/image.h), so loading the
// file again (image_load, image/picture_file.h) gives back exactly the
// screen's pixels.
//
// The picture generator, the screenshot and proof-sheet tools, the tests'
// fixtures and the benchmarks all write their PNG files here too, so one set of
// choices (default compression and filters, no chunks beyond those asked
// for) gives the same bytes everywhere, which the determinism checks rely on.
//
// Bounds: the writer reads height rows of the picture, each at
// rows + y * stride and as long as the width, colour type and bit depth make
// it; the caller's block must hold that much. A palette and a tRNS chunk are
// written only when given.
//
// Failures: png_encode returns false, with out emptied, when the library
// refuses the picture (a width or height of 0, a bit depth the colour type
// does not allow, a missing palette) or cannot get memory; it prints nothing.
// png_write_file and screen_save_png return false when the file cannot be
// written whole.
//
// Ownership: nothing is kept; the picture's blocks stay the caller's. The
// PNG library stays behind this header: the records here are the engine's
// own, so a program that includes it sees none of the library's names. The
// encoder is in image/png_encode.cpp (a tool that does not link the engine
// compiles that file and links just the PNG library, PNG::PNG);
// screen_save_png is in the engine's library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
// Colour types, numbered as a PNG file's header stores them.
constexpr int PNG_COLOUR_GREY = 0;
constexpr int PNG_COLOUR_RGB = 2;
constexpr int PNG_COLOUR_PALETTE = 3;
constexpr int PNG_COLOUR_GREY_ALPHA = 4;
constexpr int PNG_COLOUR_RGB_ALPHA = 6;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// One palette entry (PLTE).
struct PngColour {
    uint8_t red = 0, green = 0, blue = 0;
};

// The transparent colour of a grey or RGB picture (tRNS): grey for a grey
// picture, red, green and blue for an RGB one, in samples of its bit depth.
struct PngKey {
    uint16_t red = 0, green = 0, blue = 0, grey = 0;
};

// A picture as the writer takes it: rows of packed samples (bit depths below 8
// packed high bits first, 16-bit samples big-endian), and the optional chunks.
struct PngPicture {
    uint32_t width = 0, height = 0;
    int colour_type = PNG_COLOUR_RGB;
    int bit_depth = 8;
    const uint8_t* rows = nullptr;         // row y starts at rows + y * stride
    size_t stride = 0;                     // bytes from one row to the next
    const PngColour* palette = nullptr;    // PLTE: palette_count colours
    int palette_count = 0;
    const uint8_t* palette_alpha = nullptr;  // tRNS of a palette picture: palette_alpha_count entries
    int palette_alpha_count = 0;
    const PngKey* key = nullptr;           // tRNS of a grey or RGB picture: its transparent colour
    bool interlace = false;                // Adam7
    bool header_only = false;              // stop after the header: no image data, no end (for tests)
};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Encode the picture into out (replacing what it held); false, out empty, when refused.
bool png_encode(const PngPicture& picture, std::vector<uint8_t>& out);

// Write bytes to the file at path; false when it cannot be written whole.
bool png_write_file(const char* path, const std::vector<uint8_t>& bytes);

// Save the ScreenBuffer's screen_height rows as an 8-bit RGB PNG file at path (created or replaced);
// false when the picture cannot be encoded or the file written whole.
bool screen_save_png(const char* path);

}  // namespace handheld
