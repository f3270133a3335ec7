// font.cpp: font slots, built-in font expansion and font sheet cutting.
#include <handheld/text/font.h>

#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/image/image.h>

namespace handheld {

Font* fonts[FONT_COUNT];
uint8_t font_has_alpha[FONT_COUNT];

namespace {

void* alloc_default(std::size_t size) { return std::malloc(size); }

// A zero-filled block from text_alloc.
void* alloc_zeroed(std::size_t size) {
    void* block = text_alloc(size);
    if (block) std::memset(block, 0, size);
    return block;
}

// Largest cell side whose glyph widths still fit the signed 8-bit width table.
constexpr uint32_t MAX_SHEET_CELL = 127;

// Whether the slot owns its offset and width tables (sheet fonts do).
bool owns_tables[FONT_COUNT];

void release_slot(int slot) {
    Font* f = fonts[slot];
    if (!f) return;
    std::free(f->glyphs);
    if (owns_tables[slot]) {
        std::free(const_cast<uint32_t*>(f->offsets));
        std::free(const_cast<int8_t*>(f->widths));
    }
    std::free(f);
    fonts[slot] = nullptr;
    owns_tables[slot] = false;
    font_has_alpha[slot] = 0;
}

// The sheet seen through its inked test and its second-plane value, so that
// the keyed and the alpha builders share one cutting routine.
struct SheetKeyed {
    const uint16_t* pixels;
    bool inked(uint32_t i) const { return pixels[i] != COLOUR_KEY; }
    uint16_t second(uint32_t i) const { return pixels[i] == COLOUR_KEY ? 0 : 0xFFFF; }
};

struct SheetAlpha {
    const uint16_t* pixels;
    const uint8_t* alpha;
    bool inked(uint32_t i) const { return alpha[i] != 0; }
    uint16_t second(uint32_t i) const { return alpha[i]; }
};

// Where the sheet is cut: cell side s pixels (width / 32), width x height pixels in all.
struct SheetGrid {
    uint32_t width, height;
    uint32_t s;
    uint32_t left(uint32_t code) const { return (code % FONT_SHEET_COLUMNS) * s; }
    uint32_t top(uint32_t code) const { return (code / FONT_SHEET_COLUMNS) * s; }
};

// Pixels below the sheet's last row (a sheet shorter than 8 cell rows) count as empty.
template <typename Sheet>
bool inked_at(const Sheet& sheet, const SheetGrid& g, uint32_t x, uint32_t y) {
    return y < g.height && sheet.inked(y * g.width + x);
}

// Measuring: the glyph height, the lowest cell row (never row 0) that holds ink in any cell.
template <typename Sheet>
uint32_t measure_glyph_height(const Sheet& sheet, const SheetGrid& g) {
    if (g.s < 2) return 0;
    for (uint32_t r = g.s - 1; r >= 1; --r)
        for (uint32_t c = 0; c < FONT_SHEET_ROWS; ++c)
            for (uint32_t x = 0; x < g.width; ++x)
                if (inked_at(sheet, g, x, c * g.s + r)) return r + 1;
    return 0;
}

// Measuring: each code's width, one past the rightmost inked column of its cell;
// the control codes get none and the space takes the width of '!'.
template <typename Sheet>
void measure_widths(const Sheet& sheet, const SheetGrid& g, int8_t* widths) {
    for (uint32_t k = 0; k < 256; ++k) {
        const uint32_t left = g.left(k), top = g.top(k);
        int w = 0;
        for (uint32_t j = 0; j < g.s; ++j)
            for (uint32_t r = 0; r < g.s; ++r)
                if (inked_at(sheet, g, left + j, top + r)) {
                    w = static_cast<int>(j) + 1;
                    break;
                }
        widths[k] = static_cast<int8_t>(w);
    }
    for (int k = 0; k < 32; ++k) widths[k] = 0;
    widths[32] = widths[33];
}

// Copying: every glyph's colours, then its second plane, in code order, its
// offset in words noted; rows below the sheet come out as empty pixels.
template <typename Sheet>
void copy_glyphs(const Sheet& sheet, const SheetGrid& g, uint32_t glyph_height, const int8_t* widths,
                 uint32_t* offsets, uint16_t* glyphs) {
    uint32_t f = 0;
    for (uint32_t k = 0; k < 256; ++k) {
        offsets[k] = f;
        const uint32_t w = static_cast<uint32_t>(widths[k]);
        const uint32_t plane = w * glyph_height;
        const uint32_t left = g.left(k), top = g.top(k);
        for (uint32_t l = 0; l < glyph_height; ++l)
            for (uint32_t m = 0; m < w; ++m) {
                const uint32_t x = left + m, y = top + l;
                if (y < g.height) {
                    const uint32_t i = y * g.width + x;
                    glyphs[f] = sheet.pixels[i];
                    glyphs[f + plane] = sheet.second(i);
                } else {
                    glyphs[f] = COLOUR_KEY;
                    glyphs[f + plane] = 0;
                }
                ++f;
            }
        f += plane;
    }
}

// Record why a sheet was refused; null.
Font* font_refused(const char* reason) {
    load_failure_set(reason);
    return nullptr;
}

// Cut a sheet into slot `slot`: measure, allocate the tables and glyphs, copy,
// then replace what the slot held. Null, the slot untouched, on any failure.
template <typename Sheet>
Font* cut_sheet(uint8_t slot, const Sheet& sheet, uint32_t width, uint32_t height, uint8_t has_alpha) {
    if (slot < BUILTIN_FONT_COUNT || slot >= FONT_COUNT) return font_refused(LOAD_NO_SLOT);
    if (!sheet.pixels) return font_refused(LOAD_NO_PIXELS);
    const SheetGrid g{width, height, width / FONT_SHEET_COLUMNS};
    if (g.s > MAX_SHEET_CELL) return font_refused(LOAD_TOO_LARGE);
    const uint32_t glyph_height = measure_glyph_height(sheet, g);

    auto* widths = static_cast<int8_t*>(alloc_zeroed(256 * sizeof(int8_t)));
    auto* offsets = static_cast<uint32_t*>(alloc_zeroed(256 * sizeof(uint32_t)));
    auto* font = static_cast<Font*>(alloc_zeroed(sizeof(Font)));
    uint16_t* glyphs = nullptr;
    if (widths && offsets && font) {
        measure_widths(sheet, g, widths);
        size_t words = 0;
        for (int k = 0; k < 256; ++k) words += 2u * static_cast<size_t>(widths[k]) * glyph_height;
        glyphs = static_cast<uint16_t*>(text_alloc(words ? words * sizeof(uint16_t) : 1));
    }
    if (!glyphs) {
        std::free(widths);
        std::free(offsets);
        std::free(font);
        return font_refused(LOAD_NO_MEMORY);
    }
    copy_glyphs(sheet, g, glyph_height, widths, offsets, glyphs);

    release_slot(slot);
    font->glyphs = glyphs;
    font->offsets = offsets;
    font->widths = widths;
    font->height = static_cast<uint8_t>(glyph_height);
    fonts[slot] = font;
    owns_tables[slot] = true;
    font_has_alpha[slot] = has_alpha;
    return font;
}

}  // namespace

void* (*text_alloc)(std::size_t size) = alloc_default;

void font_expand_builtin(uint8_t font) {
    if (font >= BUILTIN_FONT_COUNT || fonts[font]) return;
    const PackedFont& packed = packed_fonts[font];
    const uint32_t bytes = packed_font_sizes[font];
    auto* record = static_cast<Font*>(text_alloc(sizeof(Font)));
    auto* glyphs = static_cast<uint16_t*>(text_alloc(bytes * 8u * sizeof(uint16_t)));
    if (!record || !glyphs) {
        std::free(record);
        std::free(glyphs);
        return;
    }
    for (uint32_t i = 0; i < bytes; ++i) {
        const uint8_t b = packed.bits[i];
        for (int j = 0; j < 8; ++j) glyphs[8 * i + j] = (b >> j & 1) ? 0xFFFF : 0x0000;
    }
    record->glyphs = glyphs;
    record->offsets = packed.offsets;
    record->widths = packed.widths;
    record->height = packed.height;
    fonts[font] = record;
    owns_tables[font] = false;
}

Font* font_from_sheet_keyed(uint8_t slot, const uint16_t* pixels, uint32_t width, uint32_t height) {
    load_failure_clear();
    return cut_sheet(slot, SheetKeyed{pixels}, width, height, 0);
}

Font* font_from_sheet_alpha(uint8_t slot, const uint16_t* pixels, const uint8_t* alpha, uint32_t width,
                            uint32_t height) {
    load_failure_clear();
    if (!alpha) return font_refused(LOAD_NO_PIXELS);
    return cut_sheet(slot, SheetAlpha{pixels, alpha}, width, height, 1);
}

void font_free_all() {
    for (int slot = 0; slot < FONT_COUNT; ++slot) release_slot(slot);
}

}  // namespace handheld
