// gif_impl.h: the GIF decoder's scratch state and its library callbacks, for
// its source and the tests; a game calls image/gif.h.
#pragma once

#include <cstdint>

#include <handheld/image/gif.h>
#include "image/memory_source_impl.h"

struct GifFileType;

namespace handheld {

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------
constexpr int GIF_LINE_BUFFER_SIZE = 2080;  // one row of indices (longer rows go in pieces)

// The read position of gif_read_memory, kept in the library handle's user data.
using GifSource = MemorySource;

// ---------------------------------------------------------------------------
// Globals (one GIF load at a time)
// ---------------------------------------------------------------------------
extern uint8_t gif_output_mode;         // 0 = palette indices, 1 = RGB565
extern uint16_t gif_colour_table[256];  // RGB565 mode: the current image's colours
extern uint8_t GIF_LINE_BUFFER[GIF_LINE_BUFFER_SIZE];

// Image rows the last gif_decode passed through the LZW decoder, kept or
// dropped. Data it stepped over without decoding adds nothing, so a clipped
// image shows here as the rows that could still land.
extern uint32_t gif_rows_decoded;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Library input function: copy up to count bytes from the GifSource; fewer at its end.
int gif_read_memory(GifFileType* handle, uint8_t* destination, int count);
// Read one image row of width pixels (indices, or RGB565 through gif_colour_table); the library's result.
int gif_read_line(GifFileType* handle, void* destination, int width);

}  // namespace handheld
