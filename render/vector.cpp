// vector.cpp: the display lists (append, remove, clear) and the render hook
// that draws a layer's list after the compositor has drawn the layer.
#include <handheld/render/vector.h>

#include <cstdlib>

#include <handheld/render/layer.h>
#include "render/vector_impl.h"

namespace handheld {

uint8_t line_antialias = 1;
VectorSeams vector_seams;

namespace {

using namespace vector_detail;

VectorNode* node_allocate() {
    void* block = vector_seams.allocate ? vector_seams.allocate(sizeof(VectorNode)) : std::malloc(sizeof(VectorNode));
    return static_cast<VectorNode*>(block);
}

void node_release(VectorNode* node) {
    if (vector_seams.release)
        vector_seams.release(node);
    else
        std::free(node);
}

// The last node of each layer's list, so appending takes constant time. It is
// kept beside the lists rather than in the Layer record, whose layout games
// and the installed headers share; every change to a list goes through this
// file, which keeps the tail in step. A tail is trusted only while its
// layer's list is not empty: a list emptied from outside (the Layer record
// zeroed) starts over from its new head.
VectorNode* list_tails[LAYER_COUNT];

// Allocate a node of `kind` at the tail of the layer's list, or null (list unchanged).
VectorNode* vector_node_append(uint8_t layer, uint8_t kind) {
    if (layer >= LAYER_COUNT) return nullptr;
    VectorNode* node = node_allocate();
    if (node == nullptr) return nullptr;
    *node = VectorNode{};
    node->kind = kind;
    node->layer = layer;
    VectorNode*& head = layers[layer].display_list;
    if (head == nullptr) {
        head = node;
        list_tails[layer] = node;
        return node;
    }
    VectorNode* last = list_tails[layer] != nullptr ? list_tails[layer] : head;
    while (last->next != nullptr) last = last->next;  // at once unless nodes were linked from outside
    last->next = node;
    node->prev = last;
    list_tails[layer] = node;
    return node;
}

// Fill the common fields of a freshly appended node (none when null).
VectorNode* node_set(VectorNode* node, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour,
                     uint16_t edge_colour, uint8_t size, uint8_t alpha) {
    if (node == nullptr) return nullptr;
    node->x0 = x0;
    node->y0 = y0;
    node->x1 = x1;
    node->y1 = y1;
    node->colour = colour;
    node->edge_colour = edge_colour;
    node->size = size;
    node->alpha = alpha;
    return node;
}

void draw_node_line(const VectorNode& n, uint32_t a) {
    if (line_antialias) {
        if (a == 32)
            draw_line_aa(n.x0, n.y0, n.x1, n.y1, n.colour);
        else
            draw_line_aa_blend(n.x0, n.y0, n.x1, n.y1, n.colour, a);
    } else {
        if (a == 32)
            draw_line(n.x0, n.y0, n.x1, n.y1, n.colour);
        else
            draw_line_blend(n.x0, n.y0, n.x1, n.y1, n.colour, a);
    }
}

void draw_node(const VectorNode& n, uint32_t a) {
    switch (n.kind) {
        case PRIM_LINE:
            draw_node_line(n, a);
            break;
        case PRIM_RECT:
            draw_rect(n.x0, n.y0, n.x1, n.y1, n.size, n.edge_colour, n.colour, a);
            break;
        case PRIM_GRADIENT:
            draw_gradient_rect(n.x0, n.y0, n.x1, n.y1, n.edge_colour, n.colour, a);
            break;
        case PRIM_CIRCLE:  // always at full strength
            draw_circle(static_cast<int16_t>(n.x0), static_cast<int16_t>(n.y0), n.size, n.edge_colour, n.colour);
            break;
        default:
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------

void vector_layer_create(uint8_t layer) {
    if (layer >= LAYER_COUNT) return;
    layer_render_hook = vector_layer_render;
    Layer& l = layers[layer];
    vector_layer_clear(layer);  // a free slot may still hold nodes appended to it
    if (l.active) return;
    l.active = 1;
    l.alpha = 32;
    l.depth = layer;
    l.kind = LAYER_VECTOR;
}

void vector_layer_clear(uint8_t layer) {
    if (layer >= LAYER_COUNT) return;
    VectorNode* node = layers[layer].display_list;
    layers[layer].display_list = nullptr;
    list_tails[layer] = nullptr;
    while (node != nullptr) {
        VectorNode* next = node->next;
        node_release(node);
        node = next;
    }
}

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

VectorNode* vector_add_line(uint8_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour,
                            uint8_t alpha) {
    return node_set(vector_node_append(layer, PRIM_LINE), x0, y0, x1, y1, colour, 0, 0, alpha);
}

VectorNode* vector_add_rect(uint8_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t border_width,
                            uint16_t border_colour, uint16_t fill_colour, uint8_t alpha) {
    return node_set(vector_node_append(layer, PRIM_RECT), x0, y0, x1, y1, fill_colour, border_colour, border_width,
                    alpha);
}

VectorNode* vector_add_gradient(uint8_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour_y0,
                                uint16_t colour_y1, uint8_t alpha) {
    return node_set(vector_node_append(layer, PRIM_GRADIENT), x0, y0, x1, y1, colour_y1, colour_y0, 0, alpha);
}

VectorNode* vector_add_circle(uint8_t layer, int32_t cx, int32_t cy, int16_t radius, uint16_t outline_colour,
                              uint16_t fill_colour, uint8_t alpha) {
    return node_set(vector_node_append(layer, PRIM_CIRCLE), cx, cy, 0, 0, fill_colour, outline_colour,
                    static_cast<uint8_t>(radius), alpha);
}

void vector_node_remove(VectorNode* node) {
    if (node == nullptr) return;
    if (node->prev != nullptr) node->prev->next = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
    if (node->layer < LAYER_COUNT) {
        if (layers[node->layer].display_list == node) layers[node->layer].display_list = node->next;
        if (list_tails[node->layer] == node) list_tails[node->layer] = node->prev;
    }
    node_release(node);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// Each node at (node alpha * layer alpha) >> 5; 0 or a layer alpha of 0 or
// less hides it, and a product above 32 draws opaque rather than spilling
// between the colour channels.
void vector_layer_render(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return;
    const int32_t layer_alpha = layers[layer].alpha;
    if (layer_alpha <= 0) return;
    for (const VectorNode* n = layers[layer].display_list; n != nullptr; n = n->next) {
        uint32_t a = static_cast<uint16_t>((n->alpha * layer_alpha) >> 5);
        if (a == 0) continue;
        if (a > 32) a = 32;
        draw_node(*n, a);
    }
}

}  // namespace handheld
