// text.h: text layers of word-wrapped text items.
//
// A text layer is a Layer of kind LAYER_TEXT that owns 256 TextItems. An item
// is one block of text, laid out once by text_put (word-wrapped into a box and
// aligned) and stored as a list of placed glyphs; text_layer_render only walks
// the stored positions and draws each glyph through the glyph blitters.
// Text is single-byte Latin-1; codes a font does not cover have width 0.
// UTF-8 text (file names, say) goes through text_decode_utf8 first, which
// gives every character the font lacks the stand-in glyph FONT_STAND_IN.
//
// Bounds: a layout places at most TEXT_LAYOUT_CAPACITY glyphs and drops the
// rest; glyphs are drawn through the item's clip rectangle like any blit, so
// nothing lands outside the screen. text_put copies the text it is given and
// keeps no pointer to it.
//
// Ownership: the layer owns its item table and each item's glyph array
// (from text_alloc); text_layer_clear, and layer_free on a text layer, release
// the arrays.
//
// Failures: text_put returns 0 and shows nothing for a layer number past the
// table or not made a text layer, a font slot that is empty (a built-in one
// is expanded first) or past the table, or a glyph array that cannot be had.
//
// Settings in one record: text_put also takes a TextFormat (font, colour,
// alignment, alpha, spacings, clip, glyphs shown), whose defaults are the
// usual ones, in place of its nine trailing arguments.
//
// Measuring: text_measure lays a text out exactly as text_put would (the same
// line breaks, word wrap at x1, letter and line spacing, cut at the box's
// bottom and glyph count) and gives the size of what text_put shows: from the
// box's top-left corner to the right edge of the rightmost glyph and the
// bottom of the lowest line that draws one. Spaces, newlines and codes the
// font lacks draw nothing: they move what follows (so leading spaces and blank
// lines in front of text count) but add nothing themselves (trailing ones do
// not count). A text that draws nothing measures 0 x 0. Alignment moves lines
// sideways without changing their size, so ALIGN_RIGHT and ALIGN_CENTRE
// measure as ALIGN_LEFT; ALIGN_JUSTIFY measures its lines as spread. A line
// after the first starts only while it ends above y1, so a box that shows all
// of a measured text reaches y1 = y0 + height - line_spacing or further (one
// row below the text for line spacing 0). Like text_put it expands a built-in
// font on first use and refills text_layout_buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include <handheld/render/layer.h>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int TEXT_ITEMS_PER_LAYER = 256;
constexpr int TEXT_LAYOUT_CAPACITY = 2050;  // glyphs one text_layout call can place; the rest are dropped

constexpr uint8_t ALIGN_LEFT = 0;
constexpr uint8_t ALIGN_RIGHT = 1;
constexpr uint8_t ALIGN_CENTRE = 2;
constexpr uint8_t ALIGN_JUSTIFY = 3;  // any other value behaves as ALIGN_LEFT

struct TextFormat;
struct TextSize;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Make `layer` a text layer (its item table is kept across re-creations); returns its number.
uint8_t text_layer_create(uint8_t layer);
// Empty every item of a text layer and release their glyph arrays (called by layer_free).
void text_layer_clear(uint8_t layer);
// Lay text out into the box and show its first max_glyphs glyphs in the item;
// returns the number shown (below max_glyphs: the whole text is shown).
int16_t text_put(uint8_t layer, uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text,
                 uint16_t colour, uint8_t font, uint8_t alpha, int8_t letter_spacing, int8_t line_spacing,
                 int8_t align, uint8_t clip, int32_t max_glyphs);
// text_put with the settings of a TextFormat: its font, colour, alpha, spacings,
// alignment, clip and glyphs shown.
int16_t text_put(uint8_t layer, uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text,
                 const TextFormat& format);
// The size of what text_put into this box with this format shows (Measuring, above).
TextSize text_measure(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, const TextFormat& format);
// The size of a text in a box with no edges: a line per newline, never wrapped
// (a line wraps only past 32,767 pixels) or cut.
TextSize text_measure(const char* text, const TextFormat& format);
// Word-wrap text into the box, filling text_layout_buffer; returns the glyph count.
int32_t text_layout(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint8_t font,
                    int8_t letter_spacing, int8_t line_spacing, uint8_t align, int32_t max_glyphs);
// Align the layout entries from `first` to the end as one finished line ending at x_end.
void text_align_line(int32_t first, int16_t x_end, int16_t x1, bool justify, uint8_t align);
// Turn UTF-8 text into the codes of `font` for text_put, one code per
// character: printable ASCII stays as it is; a character from U+00A0 to
// U+00FF that the font has a glyph for becomes its Latin-1 code; every other
// character, every control character (the newline too, so the result is one
// run of glyphs, as a name is) and every malformed or cut-short sequence
// becomes one FONT_STAND_IN. Reads utf8 only up to its terminator (null reads
// as ""); writes at most out_size bytes, the terminator included, so
// strlen(utf8) + 1 is always enough and shorter text is cut after a whole
// character. Returns the codes written, the terminator not counted.
size_t text_decode_utf8(const char* utf8, uint8_t font, char* out, size_t out_size);
// Hide an item of the current text layer, keeping its glyph array.
void text_item_remove(uint8_t item);
// Draw the items of a text layer (called by layer_render).
void text_layer_render(uint8_t layer);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// One glyph of laid-out text: its code and the screen position of its top-left pixel.
struct PlacedGlyph {
    uint8_t code;
    int16_t x;
    int16_t y;
};

struct TextItem {
    int32_t glyph_count;     // glyphs shown; 0 = empty, not drawn
    uint8_t font;            // font slot
    uint16_t colour;         // RGB565 ink (built-in fonts only)
    uint8_t clip;            // ClipRect the glyphs are drawn through
    uint8_t alpha;           // 0..32
    int16_t box_x0, box_y0, box_x1, box_y1;
    uint16_t capacity;       // PlacedGlyph slots in `placed`
    int8_t letter_spacing;   // extra pixels after every glyph
    int8_t line_spacing;     // extra pixels between lines
    uint8_t align;           // ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTRE or ALIGN_JUSTIFY
    PlacedGlyph* placed;     // owned, or null
};

// The engine's one scratch layout buffer: text_layout fills it, text_put
// copies the visible part into the item.
struct TextLayout {
    int32_t count;
    PlacedGlyph glyphs[TEXT_LAYOUT_CAPACITY];
};

// The settings of one text_put, defaults filled in. A game keeps one per kind
// of text and changes what it needs:
//   TextFormat title{.font = 4, .colour = rgb565(255, 206, 54), .align = ALIGN_CENTRE};
//   text_put(layer, 0, 0, 40, SCREEN_WIDTH - 1, 80, "Level 2", title);
//   title.max_glyphs = frames * 2;  // types it out, two glyphs a frame
struct TextFormat {
    uint8_t font = 2;                 // font slot; 2 is the 9-pixel built-in font
    uint16_t colour = 0xFFFF;         // RGB565 ink (built-in fonts only), white
    uint8_t align = ALIGN_LEFT;       // ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTRE or ALIGN_JUSTIFY
    uint8_t alpha = 32;               // 0..32
    int8_t letter_spacing = 1;        // extra pixels after every glyph
    int8_t line_spacing = 0;          // extra pixels between lines
    uint8_t clip = 0;                 // ClipRect the glyphs are drawn through; 0 is the whole screen
    int32_t max_glyphs = TEXT_LAYOUT_CAPACITY;  // glyphs shown; the default shows the whole text
};

// A measured text: width and height in pixels (text_measure).
struct TextSize {
    int32_t width;
    int32_t height;
};

// The current text settings callers pass into text_put.
struct TextStyle {
    int8_t line_spacing;    // initially 0
    int8_t letter_spacing;  // initially 1
    uint8_t align;          // initially ALIGN_LEFT
    uint8_t alpha;          // initially 32
    uint8_t layer;          // current text layer, set by text_layer_create
    uint8_t clip;           // clip index, reset to 0 by text_layer_create
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern TextItem* text_items[LAYER_COUNT];  // per layer number: 256 items, allocated on first use
extern TextLayout text_layout_buffer;
extern TextStyle text_style;

}  // namespace handheld
