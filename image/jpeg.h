// jpeg.h: JPEG pictures decoded from memory, straight to RGB565.
//
// The engine's own decoder, small and fast rather than general: one
// interleaved baseline scan with Huffman coding (SOF0), up to 4 components,
// sampling factors 1, 2 or 4, at most 10 blocks per MCU, restart intervals.
// Other kinds of file (progressive, arithmetic coded) fail cleanly.
//
// Every entry point takes the file's byte count and never reads past it:
// input outside the subset, or a file that ends too early, fails with 0 (or
// null), and load_failure_reason (base/load_failure.h) says why.
// Each MCU is drawn as far as it lies inside both the picture and the output,
// so a picture whose size is no whole number of MCUs comes out whole to its
// right and bottom edges; nothing is written outside the output buffer, nor
// in the part of a larger output that the picture does not cover. The file must stay in
// place during a decode; the caller keeps owning it (jpeg_decode_whole
// decodes into a new block, which layer_load_jpeg gives to the layer).
//
// Pixel limit: a frame of more than IMAGE_MAX_PIXELS (image/image.h) is
// refused by every entry point from its SOF0 size, before anything is
// decoded or allocated; jpeg_decode_whole also refuses data too short to hold
// two bits per block of the frame.
//
// An end of image at a restart point stops the scan early. jpeg_decode still
// returns 1 with the MCUs drawn so far; jpeg_decode_whole refuses a scan that
// stopped before its last MCU row, so a cut file never loads as a whole
// picture (within the last row, the missing MCUs stay black).
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Decode a whole JPEG file into a new std::malloc block of width x height RGB565 pixels (the caller's,
// released with std::free) and set *width and *height; null when it fails (also for a frame over the
// pixel limit or 32767 pixels a side, data too short for its blocks, or a scan that ends before its last
// MCU row). What layer_load_jpeg (render/layer_load.h) adopts.
uint16_t* jpeg_decode_whole(const uint8_t* data, uint32_t size, int16_t* width, int16_t* height);

// Decode a JPEG file into out (out_width x out_height RGB565); 1 when the whole scan was decoded.
int jpeg_decode(const uint8_t* data, uint32_t size, uint16_t* out, int32_t out_width, int32_t out_height);

}  // namespace handheld
