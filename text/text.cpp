// text.cpp: text layers.
// (Placeholder bodies until the text subsystem lands.)
#include "text/text.h"

void text_layer_render(uint8_t) {}
void text_layer_clear(uint8_t) {}
