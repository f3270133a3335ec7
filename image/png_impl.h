// png_impl.h: the PNG decoder's pieces the library calls back (not a public header).
#pragma once

#include <png.h>

#include <cstdint>

// The read position of png_read_memory, kept as the library's I/O pointer.
// The position starts at 8: the signature bytes are skipped unexamined.
struct PngSource {
    const uint8_t* data;
    int32_t size;      // bytes available
    int32_t position;  // next byte to copy; may run past size
};

// Library read function: copy length bytes from the PngSource, zeros for those past its end.
void png_read_memory(png_structp png, png_bytep destination, size_t length);
