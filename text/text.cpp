// text.cpp: text layers, word-wrapping layout and text item drawing.
#include <handheld/text/text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <handheld/render/blit.h>
#include <handheld/text/font.h>

namespace handheld {

TextItem* text_items[LAYER_COUNT];
TextLayout text_layout_buffer;
TextStyle text_style = {0, 1, ALIGN_LEFT, 32, 0, 0};

namespace {

constexpr uint8_t SPACE = ' ';
constexpr uint8_t NEWLINE = '\n';

// Lay-out state of one text_layout call.
struct Layout {
    const uint8_t* text;
    const int8_t* widths;
    int8_t letter_spacing;
    int16_t x;
    int16_t y;

    int width(uint8_t c) const { return widths[c]; }
    // Pen advance of a glyph: its width plus the letter spacing.
    int advance(uint8_t c) const { return letter_spacing + widths[c]; }
    // The character in front of position i; the start of the text counts as a space.
    uint8_t before(int64_t i) const { return i == 0 ? SPACE : text[i - 1]; }
    // Whether position i starts a word that a take-back may not cross.
    bool word_start(int64_t i) const {
        const uint8_t b = before(i);
        return b == SPACE || b == NEWLINE;
    }
    // Append (c, x, y) to the buffer; false when the buffer is full.
    bool place(uint8_t c, bool move_pen = true) {
        TextLayout& out = text_layout_buffer;
        if (out.count >= TEXT_LAYOUT_CAPACITY) return false;
        out.glyphs[out.count++] = {c, x, y};
        if (move_pen) x = static_cast<int16_t>(x + advance(c));
        return true;
    }
};

}  // namespace

void text_align_line(int32_t first, int16_t x_end, int16_t x1, bool justify, uint8_t align) {
    PlacedGlyph* g = text_layout_buffer.glyphs;
    const int32_t n = text_layout_buffer.count;
    int16_t free = static_cast<int16_t>(x1 - x_end + 1);
    if (align == ALIGN_RIGHT) {
        for (int32_t k = first; k < n; ++k) g[k].x = static_cast<int16_t>(g[k].x + free + 1);
    } else if (align == ALIGN_CENTRE) {
        const int16_t shift = static_cast<int16_t>((free + 1) >> 1);
        for (int32_t k = first; k < n; ++k) g[k].x = static_cast<int16_t>(g[k].x + shift);
    } else if (align == ALIGN_JUSTIFY && justify) {
        // Every gap between glyphs takes 1 pixel when there is room for all of
        // them; the rest is shared out over the inner spaces, rounded, left to right.
        const uint8_t gaps = static_cast<uint8_t>(n - first - 1);
        uint8_t step = 0;
        if (gaps < free) {
            step = 1;
            free = static_cast<int16_t>(free - gaps);
        }
        uint8_t spaces = 0;
        for (int32_t k = first; k < n - 1; ++k)
            if (g[k].code == SPACE) ++spaces;
        uint8_t shift = 0;
        for (int32_t k = first; k < n; ++k) {
            shift = static_cast<uint8_t>(shift + step);
            g[k].x = static_cast<int16_t>(g[k].x + shift);
            if (g[k].code == SPACE && free != 0 && spaces != 0) {
                const int share = (free + spaces / 2) / spaces;
                --spaces;
                shift = static_cast<uint8_t>(shift + share);
                free = static_cast<int16_t>(free - share);
            }
        }
    }
}

namespace {

// How far a layout showing max_glyphs glyphs reads: far enough ahead that a
// line ending within the look-ahead breaks and aligns the same way whatever
// max_glyphs is.
int64_t scan_limit(int32_t max_glyphs, uint8_t align) {
    int64_t limit = static_cast<int64_t>(max_glyphs) + 100;
    if (align == ALIGN_LEFT || align == ALIGN_JUSTIFY) limit += 100;
    return limit;
}

// text_layout reading no character at or past position `limit`.
int32_t layout_scan(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint8_t font,
                    int8_t letter_spacing, int8_t line_spacing, uint8_t align, int64_t limit) {
    TextLayout& out = text_layout_buffer;
    out.count = 0;
    if (font >= FONT_COUNT || !fonts[font] || !text) return 0;
    const Font& f = *fonts[font];
    const int h = f.height;
    Layout L{reinterpret_cast<const uint8_t*>(text), f.widths, letter_spacing, x0, y0};

    int32_t first = 0;       // first entry of the current line
    int64_t line_start = 0;  // text position of the current line's first character
    int64_t i = 0;
    bool box_full = false;
    while (i < limit && L.text[i] != 0) {
        uint8_t c = L.text[i];
        bool wrap;
        if (c == NEWLINE) {
            if (!L.place(NEWLINE, false)) break;
            wrap = false;
        } else if (c != SPACE && L.x + L.advance(c) > x1) {
            // The character does not fit: take its word back to its first
            // character, which starts the next line. The take-back never
            // crosses the start of the current line.
            const int64_t fail_at = i;
            while (!L.word_start(i) && i > line_start) {
                --i;
                --out.count;
                L.x = static_cast<int16_t>(L.x - L.advance(L.text[i]));
            }
            if (i < fail_at && i == line_start) {
                // The word already starts a line and is wider than the box: it
                // would only leave empty lines until the box is full.
                out.count = first;
                box_full = true;
                break;
            }
            c = L.text[i];
            L.x = static_cast<int16_t>(L.x - 1);
            wrap = true;
        } else {
            if (!L.place(c)) break;
            ++i;
            continue;
        }

        // End of a line: a trailing space does not count towards its length.
        if (L.before(i) == SPACE) L.x = static_cast<int16_t>(L.x - L.width(SPACE));
        if (L.y + 2 * h > y1) {
            box_full = true;
            break;
        }
        text_align_line(first, L.x, x1, wrap, align);
        L.y = static_cast<int16_t>(L.y + h + line_spacing);
        L.x = x0;
        first = out.count;
        line_start = c > SPACE ? i : i + 1;
        if (c > SPACE && !L.place(c)) break;
        ++i;
    }
    if (!box_full && L.before(i) == SPACE) L.x = static_cast<int16_t>(L.x - L.width(SPACE));
    text_align_line(first, L.x, x1, L.y + 2 * h > y1, align);
    return out.count;
}

// The size of the first n laid-out glyphs of font f from the box corner (x0, y0):
// to the right and bottom of every glyph that draws, and as far left or up as one reaches.
TextSize layout_extent(const Font& f, int32_t n, int16_t x0, int16_t y0) {
    int32_t left = x0, top = y0, right = x0, bottom = y0;
    bool drawn = false;
    for (int32_t k = 0; k < n; ++k) {
        const PlacedGlyph& g = text_layout_buffer.glyphs[k];
        const int32_t w = f.widths[g.code];
        if (w <= 0 || f.height == 0 || g.code == SPACE) continue;
        drawn = true;
        left = std::min<int32_t>(left, g.x);
        top = std::min<int32_t>(top, g.y);
        right = std::max<int32_t>(right, g.x + w);
        bottom = std::max<int32_t>(bottom, g.y + f.height);
    }
    if (!drawn) return {0, 0};
    return {right - left, bottom - top};
}

}  // namespace

int32_t text_layout(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint8_t font,
                    int8_t letter_spacing, int8_t line_spacing, uint8_t align, int32_t max_glyphs) {
    return layout_scan(x0, y0, x1, y1, text, font, letter_spacing, line_spacing, align,
                       scan_limit(max_glyphs, align));
}

uint8_t text_layer_create(uint8_t layer) {
    if (layer >= LAYER_COUNT) return layer;
    // The compositor sits below text: it draws and releases text layers through these.
    text_layer_seams = {text_layer_render, text_layer_clear};
    if (!text_items[layer]) {
        const std::size_t bytes = TEXT_ITEMS_PER_LAYER * sizeof(TextItem);
        text_items[layer] = static_cast<TextItem*>(text_alloc(bytes));
        if (text_items[layer]) std::memset(text_items[layer], 0, bytes);
    }
    layer_free(layer);
    Layer& l = layers[layer];
    l.depth = layer;
    l.x = 0;
    l.y = 0;
    l.alpha = 32;
    l.opaque = 0;
    l.active = 1;
    l.kind = LAYER_TEXT;
    text_layout_buffer.count = 0;
    text_style.layer = layer;
    text_style.clip = 0;
    return layer;
}

void text_layer_clear(uint8_t layer) {
    if (layer >= LAYER_COUNT || !text_items[layer]) return;
    for (int k = 0; k < TEXT_ITEMS_PER_LAYER; ++k) {
        TextItem& item = text_items[layer][k];
        item.glyph_count = 0;
        std::free(item.placed);
        item.placed = nullptr;
        item.capacity = 0;
    }
}

int16_t text_put(uint8_t layer, uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text,
                 uint16_t colour, uint8_t font, uint8_t alpha, int8_t letter_spacing, int8_t line_spacing,
                 int8_t align, uint8_t clip, int32_t max_glyphs) {
    if (layer >= LAYER_COUNT || !text_items[layer] || font >= FONT_COUNT) return 0;
    if (!fonts[font]) {
        if (font >= BUILTIN_FONT_COUNT) return 0;
        font_expand_builtin(font);
    }
    TextItem& it = text_items[layer][item];
    if (!fonts[font]) {  // out of memory while expanding
        it.glyph_count = 0;
        return 0;
    }
    it.font = font;
    it.colour = colour;
    it.letter_spacing = letter_spacing;
    it.line_spacing = line_spacing;
    it.align = static_cast<uint8_t>(align);
    it.alpha = alpha;
    it.clip = clip;

    const int32_t laid = text_layout(x0, y0, x1, y1, text, font, letter_spacing, line_spacing,
                                     static_cast<uint8_t>(align), max_glyphs);
    const int32_t n = std::max<int32_t>(0, std::min(laid, max_glyphs));
    if (!it.placed || it.capacity < n) {
        std::free(it.placed);
        it.capacity = 0;
        it.placed = static_cast<PlacedGlyph*>(text_alloc((n + 16) * sizeof(PlacedGlyph)));
        if (!it.placed) {
            it.glyph_count = 0;
            return 0;
        }
        it.capacity = static_cast<uint16_t>(n + 16);
    }
    it.box_x0 = x0;
    it.box_y0 = y0;
    it.box_x1 = x1;
    it.box_y1 = y1;
    std::memcpy(it.placed, text_layout_buffer.glyphs, n * sizeof(PlacedGlyph));
    it.glyph_count = n;
    return static_cast<int16_t>(n);
}

int16_t text_put(uint8_t layer, uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text,
                 const TextFormat& format) {
    return text_put(layer, item, x0, y0, x1, y1, text, format.colour, format.font, format.alpha,
                    format.letter_spacing, format.line_spacing, static_cast<int8_t>(format.align), format.clip,
                    format.max_glyphs);
}

TextSize text_measure(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, const TextFormat& format) {
    const uint8_t font = format.font;
    if (font >= FONT_COUNT) return {0, 0};
    if (!fonts[font]) font_expand_builtin(font);  // a sheet slot stays empty
    if (!fonts[font]) return {0, 0};
    // Right and centred lines are left-aligned ones moved sideways: lay them out
    // left, reading as far as their own alignment reads, so they break the same.
    const uint8_t spread = format.align == ALIGN_JUSTIFY ? ALIGN_JUSTIFY : ALIGN_LEFT;
    const int32_t laid = layout_scan(x0, y0, x1, y1, text, font, format.letter_spacing, format.line_spacing, spread,
                                     scan_limit(format.max_glyphs, format.align));
    const int32_t n = std::max<int32_t>(0, std::min(laid, format.max_glyphs));
    return layout_extent(*fonts[font], n, x0, y0);
}

TextSize text_measure(const char* text, const TextFormat& format) {
    return text_measure(0, 0, INT16_MAX, INT16_MAX, text, format);
}

void text_item_remove(uint8_t item) {
    TextItem* items = text_style.layer < LAYER_COUNT ? text_items[text_style.layer] : nullptr;
    if (items) items[item].glyph_count = 0;
}

namespace {

using GlyphBlitter = void (*)(const uint16_t*, uint16_t, int32_t, int32_t, int32_t, int32_t, uint8_t);

void render_item(const TextItem& it, uint8_t slot) {
    const Font& f = *fonts[slot];
    const int32_t h = f.height;
    if (slot < BUILTIN_FONT_COUNT) {
        // Built-in offsets count bytes of the mask words.
        const auto* base = reinterpret_cast<const uint8_t*>(f.glyphs);
        for (int32_t k = 0; k < it.glyph_count; ++k) {
            const PlacedGlyph& g = it.placed[k];
            const int32_t w = f.widths[g.code];
            if (w <= 0) continue;
            const auto* glyph = reinterpret_cast<const uint16_t*>(base + (f.offsets[g.code] & ~1u));
            blit_glyph_mask(glyph, it.colour, w, h, g.x, g.y, it.alpha);
        }
        return;
    }
    // Sheet offsets count words; the colour argument is not read.
    const GlyphBlitter blit = font_has_alpha[slot] ? blit_glyph_alpha : blit_glyph_keyed;
    for (int32_t k = 0; k < it.glyph_count; ++k) {
        const PlacedGlyph& g = it.placed[k];
        const int32_t w = f.widths[g.code];
        if (w <= 0) continue;
        blit(f.glyphs + f.offsets[g.code], 1, w, h, g.x, g.y, it.alpha);
    }
}

}  // namespace

void text_layer_render(uint8_t layer) {
    if (layer >= LAYER_COUNT || !text_items[layer]) return;
    for (int k = 0; k < TEXT_ITEMS_PER_LAYER; ++k) {
        const TextItem& it = text_items[layer][k];
        current_clip = it.clip;
        current_sprite = -1;
        if (it.glyph_count <= 0 || it.alpha == 0 || !it.placed) continue;
        if (it.font >= FONT_COUNT || !fonts[it.font]) continue;
        render_item(it, it.font);
    }
}

}  // namespace handheld
