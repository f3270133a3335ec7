// font.h: the engine's 16 font slots.
//
// Slots 0 to 4 hold the built-in fonts, packed at one bit per pixel and
// expanded on first use; slots 5 to 15 hold fonts cut out of a font sheet
// picture (a grid of 32 x 8 glyph cells) that an image loader decoded.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------
constexpr int FONT_COUNT = 16;
constexpr int BUILTIN_FONT_COUNT = 5;

struct Font {
    uint16_t* glyphs;          // every glyph's pixels
    const uint32_t* offsets;   // 256 starts: bytes for built-in fonts, words for sheet fonts
    const int8_t* widths;      // 256 glyph widths
    uint8_t height;
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern Font* fonts[FONT_COUNT];
extern uint8_t font_has_alpha[FONT_COUNT];

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Expand built-in font 0..4 into its slot.
void font_expand_builtin(uint8_t font);
// Cut a colour-keyed RGB565 font sheet into a font in `slot`.
Font* font_from_sheet_keyed(uint8_t slot, const uint16_t* pixels, uint32_t width, uint32_t height);
// Cut an RGB565 font sheet with an opacity plane (0..32 per pixel) into a font in `slot`.
Font* font_from_sheet_alpha(uint8_t slot, const uint16_t* pixels, const uint8_t* alpha, uint32_t width,
                            uint32_t height);
// Release every font slot.
void font_free_all();
