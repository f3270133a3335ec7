// font.h: the engine's 16 font slots.
//
// Slots 0 to 4 hold the built-in fonts, packed at one bit per pixel and
// expanded on first use; slots 5 to 15 hold fonts cut out of a font sheet
// picture (a grid of 32 x 8 glyph cells) that an image loader decoded.
//
// Expanded glyph forms: a built-in glyph of width w and height h is w*h mask
// words (0xFFFF ink, 0 empty) and its offset counts bytes; a sheet glyph is
// w*h RGB565 colours followed by w*h words of its second plane (0xFFFF/0 for
// a colour-keyed sheet, opacity 0..32 for an alpha sheet) and its offset
// counts 16-bit words.
//
// Bounds: a sheet cutter reads the sheet only inside its width x height
// pixels; rows a short sheet lacks count as empty. The cell size is the
// sheet's width / 32 pixels, at most 127.
//
// Ownership: the cutters copy the glyphs out of the sheet, which stays the
// caller's. A slot owns its glyph blocks (from text_alloc) until it is filled
// again or font_free_all releases every slot.
//
// Failures: a cutter returns null and leaves the slot as it was for a slot
// outside 5..15, a null pixel block or opacity plane, cells over the size
// limit, or memory that runs out; font_expand_builtin then leaves its slot
// empty and text_put draws nothing in that font.
#pragma once

#include <cstddef>
#include <cstdint>

namespace handheld {

struct Font;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int FONT_COUNT = 16;
constexpr int BUILTIN_FONT_COUNT = 5;
constexpr int FONT_SHEET_COLUMNS = 32;  // glyph cells per row of a font sheet
constexpr int FONT_SHEET_ROWS = 8;
// The code of the stand-in glyph, shown for a character a font has no glyph
// for (text_decode_utf8): a hollow box as tall as the capitals in every
// built-in font; a sheet font shows its cell 127.
constexpr uint8_t FONT_STAND_IN = 127;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Expand built-in font 0..4 into its slot (nothing if the slot is held or memory runs out).
void font_expand_builtin(uint8_t font);
// Cut a colour-keyed RGB565 font sheet into a font in `slot` (5..15); null on failure.
Font* font_from_sheet_keyed(uint8_t slot, const uint16_t* pixels, uint32_t width, uint32_t height);
// Cut an RGB565 font sheet with an opacity plane (0..32 per pixel) into a font in `slot` (5..15).
Font* font_from_sheet_alpha(uint8_t slot, const uint16_t* pixels, const uint8_t* alpha, uint32_t width,
                            uint32_t height);
// Release every font slot.
void font_free_all();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct Font {
    uint16_t* glyphs;          // every glyph's pixels
    const uint32_t* offsets;   // 256 starts: bytes for built-in fonts, words for sheet fonts
    const int8_t* widths;      // 256 glyph widths
    uint8_t height;
};

// A built-in font as read-only data: glyph bits packed one bit per pixel,
// least significant bit first, glyphs in code order with no gaps.
struct PackedFont {
    const uint8_t* bits;
    const uint32_t* offsets;  // 256 starts in bytes of the expanded form
    const int8_t* widths;     // 256 glyph widths, 0 for codes not covered
    uint8_t height;
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern Font* fonts[FONT_COUNT];
extern uint8_t font_has_alpha[FONT_COUNT];

// Allocates font and text blocks (std::malloc); a test may swap in one that
// fails. Blocks are released with std::free.
extern void* (*text_alloc)(std::size_t size);

extern const PackedFont packed_fonts[BUILTIN_FONT_COUNT];  // generated from assets/fonts/
extern const uint32_t packed_font_sizes[BUILTIN_FONT_COUNT];  // bytes of packed bits

}  // namespace handheld
