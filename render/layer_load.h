// layer_load.h: bitmap layers made from GIF, PNG and JPEG files, held in memory
// or read by path.
//
// Each loader decodes with the picture decoders (image/gif.h, image/jpeg.h)
// and hands the pixels to a new owned bitmap layer (render/layer.h): the
// layer owns them and frees them with the layer. A GIF's own transparency is
// not used: the layer is transparent where the file's colours hold
// COLOUR_KEY. JPEG layers are opaque.
//
// Bounds: every read is bounded by the byte count given with the data; the
// decoders' pixel limit (IMAGE_MAX_PIXELS) is checked before anything is
// allocated. A layer index past the table is refused.
//
// Failures: a file the decoder refuses, a picture taller than 32767 rows, or
// a block that cannot be had leaves the layer free (layer_load_jpeg returns
// 0), and load_failure_reason (base/load_failure.h) says why. The file stays
// the caller's and is read only during the call.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Make `layer` an owned 8-bit bitmap holding the GIF picture; inactive on failure.
void layer_load_gif_indexed(uint8_t layer, const uint8_t* data, uint32_t size);
// Make `layer` an owned RGB565 bitmap holding the GIF picture; inactive on failure.
void layer_load_gif_rgb565(uint8_t layer, const uint8_t* data, uint32_t size);
// Decode a JPEG file in memory into a new RGB565 bitmap on `layer`; 1 on success, 0 leaves the layer inactive
// (also for a frame over the pixel limit or a scan that ends before its last MCU row).
int layer_load_jpeg(uint8_t layer, const uint8_t* data, uint32_t size);
// Make `layer` an owned RGB565 bitmap holding the PNG picture, with its alpha plane when the
// picture has one (blended per pixel); 1 on success, 0 leaves the layer free.
int layer_load_png(uint8_t layer, const uint8_t* data, int32_t size);
// Make `layer` an owned RGB565 bitmap holding the picture file at path: a GIF, PNG or JPEG told
// by its first bytes and read as picture_file_read reads it (a regular file of at most
// PICTURE_FILE_MAX bytes, image/picture_file.h), then loaded as layer_load_gif_rgb565,
// layer_load_png or layer_load_jpeg load it; 1 on success, 0 leaves the layer free.
int layer_load(uint8_t layer, const char* path);

}  // namespace handheld
