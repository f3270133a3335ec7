// png.h: PNG pictures decoded from memory, the engine's source of per-pixel
// translucency.
//
// png_decode drives the PNG library over a PNG file held in memory, lets it
// expand every variant of the format (palette, grey, 1 to 16 bits, a tRNS
// chunk, Adam7 interlacing) to 8-bit RGB or RGBA, and reduces the result to
// one output block (palette pictures, and grey ones of up to 8 bits without
// a tRNS chunk, come from the library as one byte a pixel and go through
// 256-entry tables instead, to the same pixels): width x height RGB565 pixels row by row, followed, when
// the picture has an alpha channel, by width x height alpha bytes on the
// engine's 0..32 scale ((A + 4) >> 3). That is the layout image_make_alpha
// and font_from_sheet_alpha take.
//
// Bounds: every read is bounded by the byte count given with the data (the
// first 8 bytes are taken as the signature and not examined). A picture is
// refused (PNG_DECODE_HEADER_ERROR, "too large") before anything is allocated
// for it when it is wider or taller than IMAGE_MAX_SIDE (32767) or holds more
// than IMAGE_MAX_PIXELS pixels (image/image.h), the limits every picture
// loader shares: any picture within them decodes, with alpha or without. The
// row buffer is not a fixed 8192 bytes (which held rows of at most 2048
// pixels with alpha, 2730 without) but allocated for each decode at the size
// of the rows its header gives, once the header is accepted: at most
// 4 x 32767 bytes.
//
// Hostile lengths: the cost of a decode follows the bytes given, not the
// numbers they state. A chunk before the image data that claims more bytes
// than are left refuses the file at once (PNG_DECODE_HEADER_ERROR), before the
// library allocates anything for it; every chunk the engine does not use
// (all but IHDR, PLTE, tRNS, IDAT and IEND: text, palette suggestions, colour
// profiles...) is skipped unread; the library allocates no chunk larger than
// the file; and a header whose rows could not inflate from the bytes left
// (deflate's limit, 1032 to 1) is refused before the output block is
// allocated. An image data chunk that claims more than is left fails at the
// first read past the end.
//
// Integrity: every chunk's CRC is checked, so any damaged byte of a chunk
// the library reads fails the decode; the compressed stream's own checksum
// (over the far larger inflated rows) is not checked a second time.
//
// Failures: png_decode returns a PNG_DECODE_ status, and load_failure_reason
// (base/load_failure.h) says why in words; the library prints
// nothing, its errors and warnings go to our own handlers. The library's
// structures are released on every exit. An output block png_decode
// allocated is stored in *pixels at once, so after a failure in the rows it
// is the caller's to release with png_release; image_from_png and font_load_png (text/font_load.h) release it
// themselves and leave nothing allocated when they return null.
//
// Results: png_width, png_height and png_has_alpha are set once a picture's
// header is accepted and its block allocated, png_opaque once its rows are
// read; after PNG_DECODE_OK all four describe that picture. png_opaque is 1
// when every pixel is drawn whole: a picture without alpha always is
// (whatever its colours); with alpha, one pixel of colour COLOUR_KEY or of
// alpha below 32 makes it 0.
//
// One decode at a time: the results and the conversion tables are engine-wide.
#pragma once

#include <cstddef>
#include <cstdint>

namespace handheld {

struct Image;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int PNG_DECODE_OK = 0;
constexpr int PNG_DECODE_NO_READ_STRUCT = 2;  // the library made no read structure
constexpr int PNG_DECODE_NO_INFO_STRUCT = 3;  // the library made no info structure
constexpr int PNG_DECODE_HEADER_ERROR = 4;    // broken or refused before any row was read
constexpr int PNG_DECODE_ROW_ERROR = 5;       // broken while the rows were read
constexpr int PNG_DECODE_NO_MEMORY = 6;       // the output block could not be allocated

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Decode the size bytes at data. With *pixels null the output block is allocated (std::malloc)
// and stored there; otherwise it must hold 3 bytes per pixel with alpha, 2 without. A PNG_DECODE_ status.
int png_decode(uint16_t** pixels, const uint8_t* data, int32_t size);
// Release an output block png_decode allocated; null does nothing.
void png_release(uint16_t* pixels);
// A new Image over the decoded block (IMAGE_RGB565_ALPHA with alpha, else IMAGE_RGB565); null on failure.
Image* image_from_png(const uint8_t* data, int32_t size);

// Seam for tests: where the PNG library's own memory comes from (not the output
// block). Null members mean std::malloc and std::free.
struct PngSeams {
    void* (*allocate)(size_t bytes);
    void (*release)(void* block);
};
extern PngSeams png_seams;

// ---------------------------------------------------------------------------
// Globals (one PNG decode at a time)
// ---------------------------------------------------------------------------
extern int16_t png_width;
extern int16_t png_height;
extern uint8_t png_has_alpha;   // 1: the output block holds an alpha plane
extern uint8_t png_opaque;      // 1: no pixel is transparent or translucent

}  // namespace handheld
