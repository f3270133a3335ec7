// font.cpp: font slots.
// (Placeholder bodies until the text subsystem lands.)
#include "text/font.h"

Font* fonts[FONT_COUNT];
uint8_t font_has_alpha[FONT_COUNT];

void font_expand_builtin(uint8_t) {}
Font* font_from_sheet_keyed(uint8_t, const uint16_t*, uint32_t, uint32_t) { return nullptr; }
Font* font_from_sheet_alpha(uint8_t, const uint16_t*, const uint8_t*, uint32_t, uint32_t) { return nullptr; }
void font_free_all() {}
