// jpeg.h: JPEG pictures decoded from memory, straight to RGB565.
//
// The engine's own decoder, small and fast rather than general: one
// interleaved baseline scan with Huffman coding (SOF0), up to 4 components,
// sampling factors 1, 2 or 4, at most 10 blocks per MCU, restart intervals.
// Other kinds of file (progressive, arithmetic coded) fail cleanly.
//
// Every entry point takes the file's byte count and never reads past it:
// input outside the subset, or a file that ends too early, fails with 0.
// Only whole MCUs that lie inside the output are drawn; nothing is written
// outside the output buffer. The file must stay in place during a decode;
// the caller keeps owning it (layer_load_jpeg copies the pixels into a bitmap
// the layer owns).
//
// Pixel limit: a frame of more than IMAGE_MAX_PIXELS (image/image.h) is
// refused by every entry point from its SOF0 size, before anything is
// decoded or allocated; layer_load_jpeg also refuses data too short to hold
// two bits per block of the frame.
//
// An end of image at a restart point stops the scan early. jpeg_decode still
// returns 1 with the MCUs drawn so far; layer_load_jpeg refuses a scan that
// stopped before its last MCU row, so a cut file never loads as a whole
// picture (within the last row, the missing MCUs stay black).
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Decode a JPEG file in memory into a new RGB565 bitmap on `layer`; 1 on success, 0 leaves the layer inactive
// (also for a frame over the pixel limit or a scan that ends before its last MCU row).
int layer_load_jpeg(uint8_t layer, const uint8_t* data, uint32_t size);

// Decode a JPEG file into out (out_width x out_height RGB565); 1 when the whole scan was decoded.
int jpeg_decode(const uint8_t* data, uint32_t size, uint16_t* out, int32_t out_width, int32_t out_height);
