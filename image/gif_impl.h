// gif_impl.h: GIF decoder internals that the tests read.
#pragma once

#include <cstdint>

// Image rows the last gif_decode passed through the LZW decoder, kept or
// dropped. Data it stepped over without decoding adds nothing, so a clipped
// image shows here as the rows that could still land.
extern uint32_t gif_rows_decoded;
