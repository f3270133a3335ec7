// breakout_pictures.h: the outside game's pictures, embedded by the build
// with the engine's embed_files.
#pragma once

#include <cstdint>

namespace breakout {

struct BreakoutPicture {
    const uint8_t* data;
    uint32_t size;
};

extern const BreakoutPicture BRICKS;  // tiles.gif: a strip of 16 x 16 tiles

}  // namespace breakout
