// layer.h: the layer table, clip rectangles, viewport, fade and the compositor.
//
// Everything the player sees is rebuilt once per frame in the ScreenBuffer by
// compose_frame: 16 layers (bitmaps, tile maps, text, vector lists) and the
// sprite table, filed into per-depth lists (no sorting, no allocation) and
// painted from depth 1023 (back) to 0 (front), then the fade overlay at its
// depth. Game code changes layer fields such as alpha and y between frames.
//
// Bounds: layer indices are 0..LAYER_COUNT-1 and are not checked. clip_set
// ignores an index past the table, and a layer whose clip lies past it draws
// through clip 0. Every layer draws through its clip rectangle cut to the
// viewport, so nothing is written outside the ScreenBuffer; a layer that is
// inactive or whose alpha is 0 or less is not drawn.
//
// Ownership: LAYER_BITMAP and LAYER_TILEMAP layers only borrow the caller's
// pixels, cells and palettes, which must outlive the layer. layer_free
// releases what a layer owns: a LAYER_OWNED_BITMAP's block (and 8-bit
// palette), a text layer's items, and the display list of any layer.
//
// Failures: a layer create that gets no block, or a size that is not
// positive, leaves the layer free; the calls report nothing else.
#pragma once

#include <cstdint>

namespace handheld {

struct LayerDesc;
struct VectorNode;  // render/vector.h: one primitive of a display list

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int LAYER_COUNT = 16;
constexpr int CLIP_COUNT = 16;
constexpr int DEPTH_COUNT = 1024;
constexpr int TILE_PALETTE_COUNT = 16;

constexpr uint8_t LAYER_BITMAP = 0;        // pixel block lent by the caller
constexpr uint8_t LAYER_TILEMAP = 1;
constexpr uint8_t LAYER_TEXT = 2;
constexpr uint8_t LAYER_OWNED_BITMAP = 3;  // pixel block (and 8-bit palette) owned by the layer
constexpr uint8_t LAYER_VECTOR = 255;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Release what the layer owns and mark it free.
void layer_free(int index);
// Free every layer.
void layer_free_all();
// Create a layer over caller-owned blocks from a description.
void layer_create_from_desc(int index, const LayerDesc* desc, void* pixels, void* cells, uint16_t* palette);
// Make an owned RGB565 bitmap layer over the caller's std::malloc block, which
// the layer frees; with_alpha: one alpha byte per pixel follows the pixels. A
// null block leaves the layer free.
void layer_adopt_rgb565(int index, uint16_t* pixels, int16_t width, int16_t height, uint8_t opaque, uint8_t with_alpha);
// Allocate an owned RGB565 bitmap layer (filled with background_colour unless
// opaque); left free when the size is not positive or the block cannot be had.
void layer_create_rgb565(int index, int16_t width, int16_t height, uint8_t opaque);
// Allocate an owned 8-bit bitmap layer with its own palette (pixels 0 unless
// opaque); left free when the size is not positive or a block cannot be had.
void layer_create_indexed(int index, int16_t width, int16_t height, uint8_t opaque);
// Copy width x height pixels into an RGB565 layer (other layers are left alone).
void layer_copy_pixels(int index, const uint16_t* src);
// Move a layer.
void layer_set_position(int index, int32_t x, int32_t y);
// Blend a colour into one pixel of an RGB565 layer's own block (nothing outside it).
void layer_blend_pixel(int index, int16_t x, int16_t y, uint16_t colour, int alpha);

// Set clip rectangle `index`.
void clip_set(uint8_t index, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Set the viewport, the area cleared every frame and the bound of every clip.
void viewport_set(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Set the fade overlay's rectangle.
void fade_set_rect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
// Start-up screen state: clip 0, viewport and fade rectangle over the whole screen, fade off, background clear on.
void screen_state_reset();

// Render one frame of depths first_depth..last_depth into the ScreenBuffer.
void compose_frame(uint16_t first_depth, uint16_t last_depth);
// Draw one layer (called by compose_frame).
void layer_render(int index);
// Apply the fade overlay (called by compose_frame).
void fade_render();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct Layer {
    uint8_t active;       // 1 = slot in use
    uint8_t kind;         // LAYER_BITMAP, LAYER_TILEMAP, LAYER_TEXT, LAYER_OWNED_BITMAP, LAYER_VECTOR
    uint8_t format;       // IMAGE_INDEXED, IMAGE_RGB565 or IMAGE_RGB565_ALPHA
    void* pixels;         // bitmap pixels, or a tile map's tile set
    void* cells;          // tile maps: the cell array
    uint16_t* palette;    // 256 RGB565 colours of an 8-bit bitmap
    uint16_t* tile_palettes[TILE_PALETTE_COUNT];
    int32_t width, height;
    int32_t map_columns, map_rows;
    int32_t tile_width, tile_height;
    uint16_t depth;       // 0..1023, larger is further back
    int32_t x, y;         // screen position of the top-left pixel
    int16_t alpha;        // 0..32; 0 or less is not drawn
    uint8_t opaque;       // bitmaps: 1 = plain copy, 0 = transparent pixels skipped
    uint8_t clip;         // ClipRect index
    VectorNode* display_list;  // first primitive drawn over the layer, or null
};

// A layer to create, as constant data: kind, format, width, height,
// tile_width (the opaque flag for bitmaps), tile_height.
struct LayerDesc {
    uint32_t kind, format, width, height, tile_width, tile_height;
};

// How the compositor draws and layer_free releases a layer of a kind built
// above the compositor: text layers (text/text.h), whose calls
// text_layer_create puts here. A null member draws or releases nothing.
//   render   draw the layer into the ScreenBuffer through its clip
//   release  release what the layer owns (its text items' glyph arrays)
struct LayerKindSeams {
    void (*render)(uint8_t layer);
    void (*release)(uint8_t layer);
};

struct ClipRect {
    int16_t x0, y0, x1, y1;  // inclusive
};

struct Viewport {
    int16_t x0, y0, x1, y1;  // inclusive
};

struct FadeOverlay {
    uint16_t x0, y0, x1, y1;  // inclusive
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern Layer layers[LAYER_COUNT];
extern ClipRect clip_rects[CLIP_COUNT];
extern ClipRect clip_effective[CLIP_COUNT];  // clip_rects cut to the viewport, per frame
extern Viewport viewport;
extern FadeOverlay fade_rect;
extern uint16_t fade_colour;
extern uint8_t fade_level;          // 32 = no fade, 0 = solid fade_colour
extern uint16_t fade_depth;         // depth at which the fade overlay is drawn
extern uint16_t background_colour;  // colour the viewport is cleared to
extern uint8_t clear_background;    // 1 = compose_frame clears the viewport first
extern LayerKindSeams text_layer_seams;  // LAYER_TEXT layers, set by text_layer_create
extern void (*layer_render_hook)(int layer);  // called after every layer drawn (vector layers, tests)

}  // namespace handheld
