// text.h: bitmap fonts and text layers.
//
// (Only what the compositor calls, until the text subsystem lands.)
#pragma once

#include <cstdint>

// Draw the items of a text layer (called by layer_render).
void text_layer_render(uint8_t layer);
// Empty every item of a text layer (called by layer_free).
void text_layer_clear(uint8_t layer);
