// vector.h: display lists of lines, rectangles, gradients and circles.
//
// Any layer can carry a display list: a retained, doubly linked list of
// primitives drawn straight into the ScreenBuffer, in the order they were
// appended, every frame right after the compositor has drawn the layer.
// Creating a vector layer installs vector_layer_render as layer_render_hook,
// so from then on the lists of bitmap and tile-map layers are drawn over
// their pixels too. A list is drawn only while its layer is active with an
// alpha above 0.
//
// Bounds: lines, rectangles and gradients never write outside the Viewport
// (kept to the screen); rectangles and gradients also keep to the layer's
// clip rectangle. Circles ignore clips and Viewport and keep only to the
// screen. Coordinates may be any 32-bit values: what lies off screen is cut
// away, never wrapped.
//
// Alpha: a node is drawn at (node alpha * layer alpha) >> 5; 0 hides it,
// 32 is opaque and anything above 32 draws as 32. Gradients draw only at
// exactly 32; circles draw at full strength whatever their alpha.
// COLOUR_KEY as a border, fill or outline colour leaves that part undrawn.
//
// Ownership: the layer owns its nodes. They are released by
// vector_node_remove, vector_layer_clear, vector_layer_create on an active
// layer, and layer_free (also through re-creating the slot as any layer).
// A node pointer must not be used after any of these released it.
//
// Failures: an add on a layer index outside the table, or whose node cannot
// be allocated, returns null and leaves the list unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Make `layer` a vector layer and install the hook. An active layer only
// loses its nodes; a free one becomes active, alpha 32, at depth `layer`.
void vector_layer_create(uint8_t layer);
// Release every node of the layer's list and leave it empty.
void vector_layer_clear(uint8_t layer);

// Append a line from (x0, y0) to (x1, y1).
struct VectorNode* vector_add_line(uint8_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour,
                                   uint8_t alpha);
// Append a rectangle with corners (x0, y0), (x1, y1) inclusive, a border
// `border_width` pixels wide drawn inside it and the fill inset by that width.
// Below alpha 32 every pixel of the border and the fill is blended once.
struct VectorNode* vector_add_rect(uint8_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   uint8_t border_width, uint16_t border_colour, uint16_t fill_colour,
                                   uint8_t alpha);
// Append a rectangle shaded from colour_y0 on row y0 to colour_y1 towards row y1.
struct VectorNode* vector_add_gradient(uint8_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                       uint16_t colour_y0, uint16_t colour_y1, uint8_t alpha);
// Append a circle; the radius is kept in 8 bits (0..255).
struct VectorNode* vector_add_circle(uint8_t layer, int32_t cx, int32_t cy, int16_t radius, uint16_t outline_colour,
                                     uint16_t fill_colour, uint8_t alpha);
// Take a node out of its list and release it; null does nothing.
void vector_node_remove(struct VectorNode* node);

// Draw the list of `layer`, whatever its kind (the render hook).
void vector_layer_render(int layer);

// ---------------------------------------------------------------------------
// Records and settings
// ---------------------------------------------------------------------------
constexpr uint8_t PRIM_LINE = 0;
constexpr uint8_t PRIM_RECT = 1;
constexpr uint8_t PRIM_GRADIENT = 2;
constexpr uint8_t PRIM_CIRCLE = 3;  // other kinds are never drawn

// One primitive. Fields may be changed between frames; the links and the
// owner belong to the list.
struct VectorNode {
    uint8_t kind;           // PRIM_LINE, PRIM_RECT, PRIM_GRADIENT or PRIM_CIRCLE
    VectorNode* next;       // following node, or null
    VectorNode* prev;       // preceding node, or null for the first
    uint16_t colour;        // line colour, fill colour, or the gradient's colour at y1
    uint8_t alpha;          // 0..32
    uint16_t edge_colour;   // border or outline colour, or the gradient's colour at y0
    uint8_t size;           // border width or radius
    int32_t x0, y0, x1, y1; // end points or corners; a circle's centre is (x0, y0)
    uint8_t layer;          // the layer whose list holds the node
};

// 1 (the default): lines are drawn antialiased.
extern uint8_t line_antialias;

// Seams for tests: where nodes come from and where drawing goes. Null
// members mean std::malloc, std::free and the ScreenBuffer. A target must
// hold a whole screen (SCREEN_WIDTH pixels per row).
struct VectorSeams {
    void* (*allocate)(size_t bytes);
    void (*release)(void* block);
    uint16_t* target;
};
extern VectorSeams vector_seams;

}  // namespace handheld
