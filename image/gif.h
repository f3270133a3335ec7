// gif.h: GIF pictures decoded from memory.
//
// gif_decode drives the GIF library over a GIF file held in memory and writes
// every image of the file into a caller's buffer, as 8-bit palette indices
// (the colour table converted to RGB565) or directly as RGB565 colours. Each
// image lands at its descriptor's position and the next one below it, so a
// file of N full-screen images becomes a vertical strip of N frames.
//
// Four loaders build on it: image_from_gif here (an IMAGE_INDEXED Image for
// sprites), layer_load_gif_indexed and layer_load_gif_rgb565 (a new owned
// bitmap layer, render/layer_load.h) and font_load_gif (a colour-keyed font
// sheet, text/font_load.h). None of them
// uses the file's own transparency: a picture is transparent where its colour
// table holds COLOUR_KEY.
//
// Every read is bounded by the byte count given with the data, and every
// write by the destination's stride and rows. Columns of an image past the
// screen's right edge are decoded and dropped; once no further row of an
// image can land inside the screen and the destination, the rest of its
// compressed data is stepped over without decoding, so the next record is
// still read in step. A file that cannot be opened, or that breaks or ends
// before its trailer, is a failure: the loaders then return null or leave the
// layer inactive, and load_failure_reason (base/load_failure.h) says why.
//
// Pixel limit: no loader allocates, and gif_decode fills, a picture of more
// than IMAGE_MAX_PIXELS (image/image.h; for image_from_gif the screen times
// gif_frame_count), nor a screen wider or taller than IMAGE_MAX_SIDE (32767),
// the limits every picture loader shares; checked from the screen descriptor
// before anything is allocated or written. Larger files are refused ("too
// large") like any other bad file.
// Nor do the loaders allocate for a screen the file's bytes could not fill:
// a code of the compressed data stands for at most 4096 pixels, so a screen
// of more than GIF_FREE_PIXELS + GIF_PIXELS_PER_BYTE pixels per byte of the
// file is refused the same way, however few bytes state it.
// The work of one decode is bounded by the pixels kept, the bytes read and
// GIF_MAX_DROPPED_PIXELS: a file whose images need more pixels decoded only
// to be dropped (rows wider than the screen, or the early passes of an
// interlaced image taller than it) is refused.
//
// Ownership: the file stays the caller's and is read only during the call.
// image_from_gif's Image is the caller's, released with image_free; a layer
// or font slot owns what its loader made and frees it with the layer or slot.
#pragma once

#include <cstdint>

#include <handheld/image/image.h>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr uint32_t GIF_MAX_DROPPED_PIXELS = IMAGE_MAX_PIXELS;  // per decode, decoded only to be dropped
constexpr uint32_t GIF_PIXELS_PER_BYTE = 4096;           // the most pixels one byte of compressed data can stand for
constexpr uint32_t GIF_FREE_PIXELS = 65536;              // a screen this small needs no bytes to be allowed
constexpr int GIF_DECODE_OK = 0;                    // every record read up to the trailer
constexpr int GIF_DECODE_NOT_OPENED = 1;            // no GIF signature or screen descriptor: nothing written
constexpr int GIF_DECODE_BROKEN = 2;                // the data broke or ended early: rows before the fault are written
constexpr int GIF_DECODE_TOO_LARGE = 3;             // destination over IMAGE_MAX_PIXELS (nothing written), or
                                                    // over GIF_MAX_DROPPED_PIXELS dropped (rows before are written)

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Decode every image of the size bytes at data into destination (stride pixels per row, rows rows);
// palette receives the RGB565 colours in index mode. One of the GIF_DECODE_ results.
int gif_decode(const uint8_t* data, uint32_t size, void* destination, uint16_t* palette, uint8_t rgb565,
               int16_t stride, uint32_t rows);
// A new IMAGE_INDEXED Image of gif_frame_count stacked frames, COLOUR_KEY moved to index 0; null on failure.
Image* image_from_gif(const uint8_t* data, uint32_t size);
// The screen size of the file at data, for a loader about to allocate `frames` stacked copies of it;
// false (load_failure_reason says why) when the data holds no screen descriptor, a side is over
// IMAGE_MAX_SIDE, or the picture is over IMAGE_MAX_PIXELS or more than the file's bytes could fill.
bool gif_screen_size(const uint8_t* data, uint32_t size, uint32_t frames, uint32_t* width, uint32_t* height);
// Whether the colour table of the last image gif_decode wrote in RGB565 mode holds COLOUR_KEY.
bool gif_colours_keyed();

// ---------------------------------------------------------------------------
// Globals (one GIF load at a time)
// ---------------------------------------------------------------------------
extern uint16_t gif_frame_count;                    // frames image_from_gif makes room for; back to 1 after each load

}  // namespace handheld
