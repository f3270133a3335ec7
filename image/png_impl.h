// png_impl.h: the pieces of the PNG decoder and writer the library calls back
// (not a public header).
#pragma once

#include <png.h>

#include <cstdint>

#include "image/memory_source_impl.h"

namespace handheld {

// Library error handler of the decoder and the writer: back to the current
// recovery point (the caller's setjmp), printing nothing.
[[noreturn]] inline void png_on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Library warning handler: warnings are dropped.
inline void png_on_warning(png_structp, png_const_charp) {}

// The read position of png_read_memory, kept as the library's I/O pointer.
// The position starts at 8: the signature bytes are skipped unexamined.
using PngSource = MemorySource;

// Library read function: copy length bytes from the PngSource; a request reaching past its end
// copies what is left and then raises a library error.
void png_read_memory(png_structp png, png_bytep destination, size_t length);

}  // namespace handheld
