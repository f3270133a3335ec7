// pad_strip.h: the pads a tour page shows live, one cell each in a strip.
//
// Each of the PAD_COUNT cells has the pad's d-pad (four arms), its first
// stick (a dot in a square, where the stick points) and its first sixteen
// buttons (two rows of eight squares); what is held is lit gold. A cell of
// a pad that is not there is drawn dim and empty. The strip's nodes belong
// to the page's vector layer and go with it.
#pragma once

#include <cstdint>

namespace tour {

constexpr int16_t PAD_STRIP_CELL_W = 56, PAD_STRIP_CELL_STEP = 58, PAD_STRIP_H = 11;

// Add the strip's nodes to vector layer `layer`, its top left at (x, y).
void pad_strip_create(uint8_t layer, int16_t x, int16_t y);
// Light what each pad holds in this frame (after frame_sync).
void pad_strip_show();
// Forget the nodes (the page's layers are being freed).
void pad_strip_forget();

}  // namespace tour
