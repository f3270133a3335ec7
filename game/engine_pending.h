// engine_pending.h: engine calls the game makes whose headers are still on their way.
#pragma once

#include <cstdint>

int layer_load_jpeg(uint8_t layer, const uint8_t* data, uint32_t size);
