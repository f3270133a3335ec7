// png_impl.h: the PNG decoder's pieces the library calls back (not a public header).
#pragma once

#include <png.h>

#include <cstdint>

#include "image/memory_source_impl.h"

namespace handheld {

// The read position of png_read_memory, kept as the library's I/O pointer.
// The position starts at 8: the signature bytes are skipped unexamined.
using PngSource = MemorySource;

// Library read function: copy length bytes from the PngSource; a request reaching past its end
// copies what is left and then raises a library error.
void png_read_memory(png_structp png, png_bytep destination, size_t length);

}  // namespace handheld
