// png_impl.h: the PNG decoder's pieces the library calls back (not a public header).
#pragma once

#include <png.h>

#include <cstdint>

// The read position of png_read_memory, kept as the library's I/O pointer.
// The position starts at 8: the signature bytes are skipped unexamined.
struct PngSource {
    const uint8_t* data;
    int32_t size;      // bytes available
    int32_t position;  // next byte to copy
};

// Library read function: copy length bytes from the PngSource; a request reaching past its end
// copies what is left and then raises a library error.
void png_read_memory(png_structp png, png_bytep destination, size_t length);
