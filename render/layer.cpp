// layer.cpp: the layer table, the screen state (clips, viewport, fade) and
// the compositor that rebuilds the ScreenBuffer every frame.
#include <handheld/render/layer.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <handheld/image/image.h>
#include <handheld/base/screen.h>
#include <handheld/render/blit.h>
#include <handheld/render/sprite.h>
#include <handheld/render/tilemap.h>
#include <handheld/render/vector.h>

namespace handheld {

Layer layers[LAYER_COUNT];
ClipRect clip_rects[CLIP_COUNT];
ClipRect clip_effective[CLIP_COUNT];
Viewport viewport;
FadeOverlay fade_rect;
uint16_t fade_colour;
uint8_t fade_level = 32;
uint16_t fade_depth;
uint16_t background_colour;
uint8_t clear_background;
LayerKindSeams text_layer_seams;
void (*layer_render_hook)(int layer);

namespace {

// Per-frame draw order: one list head per depth and an intrusive "next" link
// per layer and per sprite slot, so filing needs neither sorting nor allocation.
constexpr uint8_t NO_LAYER = 0xFF;
constexpr int16_t NO_SPRITE = -1;
uint8_t layer_heads[DEPTH_COUNT];
uint8_t layer_next[LAYER_COUNT];
int16_t sprite_heads[DEPTH_COUNT];
int16_t sprite_next[SPRITE_COUNT];
// One bit per depth that holds something this frame (or the fade). A depth's
// heads are emptied when its bit is first set, so the frame touches only the
// depths in use and the draw loop skips the empty ones a word at a time.
constexpr int DEPTH_WORDS = DEPTH_COUNT / 64;
uint64_t depth_used[DEPTH_WORDS];

void depth_claim(int d) {
    uint64_t& word = depth_used[d >> 6];
    const uint64_t bit = uint64_t{1} << (d & 63);
    if (word & bit) return;
    word |= bit;
    layer_heads[d] = NO_LAYER;
    sprite_heads[d] = NO_SPRITE;
}

void depth_draw(int d) {
    for (uint8_t i = layer_heads[d]; i != NO_LAYER; i = layer_next[i]) layer_render(i);
    for (int16_t s = sprite_heads[d]; s != NO_SPRITE; s = sprite_next[s]) sprite_render(s);
    if (d == fade_depth && fade_level != 32) fade_render();
}

// Start a slot over: release what it owned, then zero the whole record so no
// field of the previous layer survives into the new one.
void layer_reset(int index) {
    layer_free(index);
    layers[index] = Layer{};
}

// Fill a freshly reset slot as an owned bitmap over blocks it now owns, at
// depth `index` and full alpha.
void layer_own_bitmap(int index, uint8_t format, void* pixels, uint16_t* palette, int32_t width, int32_t height,
                      uint8_t opaque) {
    Layer& layer = layers[index];
    layer.kind = LAYER_OWNED_BITMAP;
    layer.format = format;
    layer.pixels = pixels;
    layer.palette = palette;
    layer.width = width;
    layer.height = height;
    layer.depth = static_cast<uint16_t>(index);
    layer.alpha = 32;
    layer.opaque = opaque;
    layer.active = 1;
}

bool layer_is_rgb565(const Layer& layer) {
    return layer.active == 1 && (layer.kind == LAYER_BITMAP || layer.kind == LAYER_OWNED_BITMAP) &&
           (layer.format == IMAGE_RGB565 || layer.format == IMAGE_RGB565_ALPHA) && layer.pixels != nullptr;
}

void clear_viewport() {
    // The viewport is kept to the screen here so a rectangle set outside it
    // can never write beyond the ScreenBuffer.
    const int x0 = std::max<int>(viewport.x0, 0);
    const int y0 = std::max<int>(viewport.y0, 0);
    const int x1 = std::min<int>(viewport.x1, SCREEN_WIDTH - 1);
    const int y1 = std::min<int>(viewport.y1, screen_height - 1);
    if (x0 > x1 || y0 > y1) return;
    const uint16_t colour = background_colour;
    if (x0 == 0 && x1 == SCREEN_WIDTH - 1) {
        // Whole rows: one run of wide characters. The C library's wide-character
        // fill does it as fast as memset does bytes; a 32-bit wchar_t holds the
        // colour twice, a 16-bit one (Windows) once.
        static_assert(sizeof(wchar_t) == sizeof(uint32_t) || sizeof(wchar_t) == sizeof(uint16_t));
        const size_t pixels = static_cast<size_t>(y1 - y0 + 1) * SCREEN_WIDTH;
        auto* start = reinterpret_cast<wchar_t*>(ScreenBuffer + y0 * SCREEN_WIDTH);
        if constexpr (sizeof(wchar_t) == sizeof(uint32_t))
            std::wmemset(start, static_cast<wchar_t>(colour | static_cast<uint32_t>(colour) << 16), pixels / 2);
        else
            std::wmemset(start, static_cast<wchar_t>(colour), pixels);
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        uint16_t* row = ScreenBuffer + y * SCREEN_WIDTH;
        for (int x = x0; x <= x1; ++x) row[x] = colour;
    }
}

void compute_effective_clips() {
    // Each clip is cut to the viewport, and to the screen as well so that the
    // blitters, which trust the effective rectangle, stay inside the buffer.
    const int16_t vx0 = std::max<int16_t>(viewport.x0, 0);
    const int16_t vy0 = std::max<int16_t>(viewport.y0, 0);
    const int16_t vx1 = std::min<int16_t>(viewport.x1, SCREEN_WIDTH - 1);
    const int16_t vy1 = std::min<int16_t>(viewport.y1, static_cast<int16_t>(screen_height - 1));
    for (int i = 0; i < CLIP_COUNT; ++i) {
        const ClipRect& c = clip_rects[i];
        clip_effective[i] = {std::max(c.x0, vx0), std::max(c.y0, vy0), std::min(c.x1, vx1), std::min(c.y1, vy1)};
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Layer creation and release
// ---------------------------------------------------------------------------

void layer_free(int index) {
    Layer& layer = layers[index];
    if (layer.active) {
        if (layer.kind == LAYER_OWNED_BITMAP) {
            std::free(layer.pixels);
            if (layer.format == IMAGE_INDEXED) std::free(layer.palette);
            layer.pixels = nullptr;
            layer.palette = nullptr;
        } else if (layer.kind == LAYER_TEXT) {
            if (text_layer_seams.release != nullptr) text_layer_seams.release(static_cast<uint8_t>(index));
        }
    }
    // Primitives may hang on a layer of any kind, even a free one.
    vector_layer_clear(static_cast<uint8_t>(index));
    layer.active = 0;
}

void layer_free_all() {
    for (int i = 0; i < LAYER_COUNT; ++i) layer_free(i);
}

void layer_create_from_desc(int index, const LayerDesc* desc, void* pixels, void* cells, uint16_t* palette) {
    layer_reset(index);
    Layer& layer = layers[index];
    layer.kind = static_cast<uint8_t>(desc->kind);
    layer.format = static_cast<uint8_t>(desc->format);
    layer.pixels = pixels;
    layer.cells = cells;
    layer.palette = palette;
    layer.width = static_cast<int32_t>(desc->width);
    layer.height = static_cast<int32_t>(desc->height);
    layer.depth = static_cast<uint16_t>(index);
    layer.alpha = 32;
    if (layer.kind == LAYER_BITMAP) {
        layer.opaque = static_cast<uint8_t>(desc->tile_width);
    } else if (layer.kind == LAYER_TILEMAP) {
        layer.tile_width = static_cast<int32_t>(desc->tile_width);
        layer.tile_height = static_cast<int32_t>(desc->tile_height);
        // A zero tile size gives an empty map rather than a division by zero.
        layer.map_columns = layer.tile_width > 0 ? layer.width / layer.tile_width : 0;
        layer.map_rows = layer.tile_height > 0 ? layer.height / layer.tile_height : 0;
        layer.tile_palettes[0] = palette;
    }
    layer.active = 1;
}

void layer_adopt_rgb565(int index, uint16_t* pixels, int16_t width, int16_t height, uint8_t opaque,
                        uint8_t with_alpha) {
    layer_reset(index);
    if (pixels == nullptr) return;  // nothing to show: the slot stays free
    layer_own_bitmap(index, static_cast<uint8_t>(IMAGE_RGB565 + (with_alpha ? 1 : 0)), pixels, nullptr, width,
                     height, opaque);
}

void layer_create_rgb565(int index, int16_t width, int16_t height, uint8_t opaque) {
    layer_reset(index);
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* pixels = static_cast<uint16_t*>(std::malloc(count * sizeof(uint16_t)));
    if (pixels == nullptr) return;  // a layer without its block is left free
    if (!opaque) std::fill_n(pixels, count, background_colour);
    layer_adopt_rgb565(index, pixels, width, height, opaque, 0);
}

void layer_create_indexed(int index, int16_t width, int16_t height, uint8_t opaque) {
    layer_reset(index);
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* palette = static_cast<uint16_t*>(std::malloc(256 * sizeof(uint16_t)));
    auto* pixels = static_cast<uint8_t*>(std::malloc(count));
    if (palette == nullptr || pixels == nullptr) {  // a layer without its blocks is left free
        std::free(palette);
        std::free(pixels);
        return;
    }
    if (!opaque) std::memset(pixels, 0, count);
    layer_own_bitmap(index, static_cast<uint8_t>(IMAGE_INDEXED), pixels, palette, width, height, opaque);
}

void layer_copy_pixels(int index, const uint16_t* src) {
    Layer& layer = layers[index];
    if (!layer_is_rgb565(layer) || layer.width <= 0 || layer.height <= 0) return;
    std::memcpy(layer.pixels, src, static_cast<size_t>(layer.width) * layer.height * sizeof(uint16_t));
}

void layer_set_position(int index, int32_t x, int32_t y) {
    layers[index].x = x;
    layers[index].y = y;
}

void layer_blend_pixel(int index, int16_t x, int16_t y, uint16_t colour, int alpha) {
    Layer& layer = layers[index];
    if (!layer_is_rgb565(layer)) return;
    if (x < 0 || y < 0 || x >= layer.width || y >= layer.height) return;
    uint16_t& p = static_cast<uint16_t*>(layer.pixels)[y * layer.width + x];
    p = blend565(p, colour, static_cast<uint32_t>(std::clamp(alpha, 0, 32)));
}

// ---------------------------------------------------------------------------
// Screen state
// ---------------------------------------------------------------------------

void clip_set(uint8_t index, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (index >= CLIP_COUNT) return;
    clip_rects[index] = {x0, y0, x1, y1};
}

void viewport_set(int16_t x0, int16_t y0, int16_t x1, int16_t y1) { viewport = {x0, y0, x1, y1}; }

void fade_set_rect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) { fade_rect = {x0, y0, x1, y1}; }

void screen_state_reset() {
    const int16_t bottom = static_cast<int16_t>(screen_height - 1);
    fade_set_rect(0, 0, SCREEN_WIDTH - 1, static_cast<uint16_t>(bottom));
    fade_level = 32;
    fade_colour = 0;
    fade_depth = 0;
    clip_set(0, 0, 0, SCREEN_WIDTH - 1, bottom);
    viewport_set(0, 0, SCREEN_WIDTH - 1, bottom);
    clear_background = 1;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void compose_frame(uint16_t first_depth, uint16_t last_depth) {
    compute_effective_clips();
    if (clear_background) clear_viewport();

    if (last_depth >= DEPTH_COUNT) last_depth = DEPTH_COUNT - 1;
    if (first_depth >= DEPTH_COUNT) return;
    std::memset(depth_used, 0, sizeof depth_used);

    // Visiting indices upwards and pushing at the head leaves each list
    // highest index first, so the lowest index is drawn last, on top. Things
    // in front of first_depth are never drawn and are not filed.
    const int lo = std::max<int>(sprite_range_lo, 0);
    const int hi = std::min<int>(sprite_range_hi, SPRITE_COUNT - 1);
    for (int s = lo; s <= hi; ++s) {
        const Sprite* sprite = sprites[s];
        if (sprite == nullptr || !sprite->active || sprite->alpha <= 0 || sprite->scale == 0) continue;
        const int d = sprite->depth;
        if (d < first_depth || d >= DEPTH_COUNT) continue;
        depth_claim(d);
        sprite_next[s] = sprite_heads[d];
        sprite_heads[d] = static_cast<int16_t>(s);
    }
    for (int i = 0; i < LAYER_COUNT; ++i) {
        const Layer& layer = layers[i];
        if (!layer.active || layer.alpha <= 0) continue;
        const int d = layer.depth;
        if (d < first_depth || d >= DEPTH_COUNT) continue;
        depth_claim(d);
        layer_next[i] = layer_heads[d];
        layer_heads[d] = static_cast<uint8_t>(i);
    }

    if (fade_level != 32 && fade_depth >= first_depth && fade_depth < DEPTH_COUNT) depth_claim(fade_depth);

    // From last_depth down to first_depth, visiting only the depths in use.
    for (int w = last_depth >> 6; w >= first_depth >> 6; --w) {
        uint64_t bits = depth_used[w];
        if (w == last_depth >> 6) bits &= ~uint64_t{0} >> (63 - (last_depth & 63));
        if (w == first_depth >> 6) bits &= ~uint64_t{0} << (first_depth & 63);
        while (bits) {
            const int bit = 63 - std::countl_zero(bits);
            bits &= ~(uint64_t{1} << bit);
            depth_draw(w * 64 + bit);
        }
    }
}

void layer_render(int index) {
    const Layer& layer = layers[index];
    if (layer.active != 1 || layer.alpha <= 0) return;
    current_clip = layer.clip < CLIP_COUNT ? layer.clip : 0;
    current_sprite = -1;

    switch (layer.kind) {
        case LAYER_BITMAP:
        case LAYER_OWNED_BITMAP:
            if (layer.pixels == nullptr) break;
            switch (layer.format) {
                case IMAGE_INDEXED: {
                    const auto* pixels = static_cast<const uint8_t*>(layer.pixels);
                    if (layer.palette == nullptr) break;
                    if (layer.opaque)
                        blit_indexed(pixels, layer.palette, layer.width, layer.height, layer.x, layer.y, layer.alpha);
                    else
                        blit_indexed_keyed(pixels, layer.palette, layer.width, layer.height, layer.x, layer.y,
                                           layer.alpha, 0, 0);
                    break;
                }
                case IMAGE_RGB565: {
                    const auto* pixels = static_cast<const uint16_t*>(layer.pixels);
                    if (layer.opaque)
                        blit_rgb565(pixels, layer.width, layer.height, layer.x, layer.y, layer.alpha);
                    else
                        blit_rgb565_keyed(pixels, layer.width, layer.height, layer.x, layer.y, layer.alpha, 0, 0);
                    break;
                }
                case IMAGE_RGB565_ALPHA: {
                    // The alpha bytes follow the pixels in the same block.
                    const auto* pixels = static_cast<const uint16_t*>(layer.pixels);
                    blit_alpha_plane = reinterpret_cast<const uint8_t*>(pixels) +
                                       static_cast<size_t>(layer.width) * layer.height * sizeof(uint16_t);
                    blit_rgb565_alpha(pixels, layer.width, layer.height, layer.x, layer.y, layer.alpha);
                    break;
                }
                default:
                    break;
            }
            break;
        case LAYER_TILEMAP:
            tilemap_render(index);
            break;
        case LAYER_TEXT:
            if (text_layer_seams.render != nullptr) text_layer_seams.render(static_cast<uint8_t>(index));
            break;
        default:  // vector layers draw through the hook
            break;
    }
    if (layer_render_hook != nullptr) layer_render_hook(index);
}

void fade_render() {
    if (fade_level >= 32) return;
    const uint32_t weight = 32u - fade_level;
    // Kept to the screen so a rectangle set outside it cannot write past the buffer.
    const int x0 = fade_rect.x0;
    const int y0 = fade_rect.y0;
    const int x1 = std::min<int>(fade_rect.x1, SCREEN_WIDTH - 1);
    const int y1 = std::min<int>(fade_rect.y1, screen_height - 1);
    const uint16_t colour = fade_colour;
    for (int y = y0; y <= y1; ++y) {
        uint16_t* row = ScreenBuffer + y * SCREEN_WIDTH;
        for (int x = x0; x <= x1; ++x) row[x] = blend565(row[x], colour, weight);
    }
}

}  // namespace handheld
