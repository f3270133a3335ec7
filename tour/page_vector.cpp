// page_vector.cpp: display lists of lines, rectangles, a gradient and circles.
//
// A display list keeps its primitives between frames: the page adds them
// once and only moves the line ends every frame. Lines are antialiased
// unless line_antialias is 0 while their layer is drawn, so the page wraps
// the render hook to draw one fan plain and the other smooth. A tap on a
// rectangle or a circle removes it; a tap on empty ground adds a circle.
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include <handheld/render/sine.h>
#include <handheld/render/vector.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_SKY = 3, LAYER_PLAIN = 4, LAYER_SMOOTH = 5, LAYER_SHAPES = 6, LAYER_LABELS = 7;
constexpr int FAN_LINES = 12, SHAPE_MAX = 40;
constexpr uint16_t CAPTION_ROW = 45;  // the console rows of the caption: this one and two below
constexpr int CAPTION_WIDTH = 38;
constexpr int16_t FAN_Y = 76, FAN_RADIUS = 44, GROUND_TOP = 136;
constexpr uint16_t PALETTE[] = {rgb565(255, 206, 54), rgb565(255, 120, 40), rgb565(230, 40, 60), rgb565(240, 110, 180),
                                rgb565(150, 80, 220), rgb565(60, 140, 240), rgb565(64, 190, 80)};
constexpr uint16_t INK = rgb565(40, 24, 48);

struct Shape {
    VectorNode* node;
    int32_t base_y;  // circles bob around it
};

VectorNode* fan[2][FAN_LINES] = {};
Shape shapes[SHAPE_MAX];
int shape_count = 0;
int added = 0;

// Lines of LAYER_PLAIN are drawn without antialiasing, all others with it.
void render_hook(int layer) {
    line_antialias = layer == LAYER_PLAIN ? 0 : 1;
    vector_layer_render(layer);
    line_antialias = 1;
}

void add_circle(int32_t x, int32_t y, int16_t radius, int colour, bool filled) {
    if (shape_count == SHAPE_MAX) return;
    const uint16_t c = PALETTE[colour % 7];
    VectorNode* n = vector_add_circle(LAYER_SHAPES, x, y, radius, filled ? INK : c, filled ? c : COLOUR_KEY, 32);
    if (n) shapes[shape_count++] = {n, y};
}

// The first shape from the front under (x, y), or -1.
int shape_at(int32_t x, int32_t y) {
    for (int i = shape_count - 1; i >= 0; --i) {
        const VectorNode& n = *shapes[i].node;
        if (n.kind == PRIM_CIRCLE) {
            const int32_t dx = x - n.x0, dy = y - n.y0;
            if (dx * dx + dy * dy <= n.size * n.size) return i;
        } else if (x >= n.x0 && x <= n.x1 && y >= n.y0 && y <= n.y1) {
            return i;
        }
    }
    return -1;
}

void enter() {
    shape_count = 0;
    added = 0;
    vector_layer_create(LAYER_SKY);
    layers[LAYER_SKY].depth = 60;
    layers[LAYER_SKY].clip = CLIP_PAGE;
    vector_add_gradient(LAYER_SKY, 0, PAGE_TOP, SCREEN_WIDTH - 1, GROUND_TOP, rgb565(24, 30, 80), rgb565(120, 80, 150), 32);
    vector_add_gradient(LAYER_SKY, 0, GROUND_TOP, SCREEN_WIDTH - 1, PAGE_BOTTOM, rgb565(252, 240, 210), rgb565(220, 190, 150), 32);
    for (int side = 0; side < 2; ++side) {
        const uint8_t layer = side ? LAYER_SMOOTH : LAYER_PLAIN;
        vector_layer_create(layer);
        layers[layer].depth = 40;
        for (int i = 0; i < FAN_LINES; ++i)
            fan[side][i] = vector_add_line(layer, 0, 0, 0, 0, PALETTE[i % 7], 32);
    }
    vector_layer_create(LAYER_SHAPES);
    layers[LAYER_SHAPES].depth = 30;
    layers[LAYER_SHAPES].clip = CLIP_PAGE;
    // Bordered rectangles at four alphas over a dark bar.
    VectorNode* bar = vector_add_rect(LAYER_SHAPES, 8, 170, 231, 184, 0, 0, INK, 32);
    if (bar) shapes[shape_count++] = {bar, 0};
    for (int i = 0; i < 4; ++i) {
        const int32_t x = 14 + i * 56;
        VectorNode* r = vector_add_rect(LAYER_SHAPES, x, 150, x + 42, 204, 3, PALETTE[(i + 4) % 7], PALETTE[i], static_cast<uint8_t>(8 * (i + 1)));
        if (r) shapes[shape_count++] = {r, 0};
    }
    for (int i = 0; i < 6; ++i) add_circle(24 + i * 38, 244, static_cast<int16_t>(10 + (i % 3) * 4), i, i & 1);
    // Every layer is drawn through the hook from here on (installed by vector_layer_create).
    layer_render_hook = render_hook;

    text_layer_create(LAYER_LABELS);
    layers[LAYER_LABELS].depth = 20;
    font_expand_builtin(1);
    const struct { int16_t x0, y0, x1; const char* text; } labels[] = {
        {0, 124, 119, "plain lines"}, {120, 124, 239, "antialiased"}, {0, 210, 239, "alpha 8, 16, 24 and 32"}};
    for (int i = 0; i < 3; ++i)
        text_put(LAYER_LABELS, static_cast<uint8_t>(i), labels[i].x0, labels[i].y0, labels[i].x1, labels[i].y0 + 10,
                 labels[i].text, i < 2 ? rgb565(252, 248, 228) : INK, 1, 32, 1, 0, ALIGN_CENTRE, CLIP_PAGE, 9999);
}

void frame(uint32_t t) {
    // Both fans turn the same way; only the drawing of their edges differs.
    for (int side = 0; side < 2; ++side) {
        const int32_t cx = side ? 180 : 60;
        for (int i = 0; i < FAN_LINES; ++i) {
            VectorNode* n = fan[side][i];
            if (!n) continue;
            const int32_t a = static_cast<int32_t>(t * 2 + i * 512 / FAN_LINES);
            n->x0 = cx + (cosine_of(a) * 8 >> 8), n->y0 = FAN_Y - (sine_of(a) * 8 >> 8);
            n->x1 = cx + (cosine_of(a + 40) * FAN_RADIUS >> 8), n->y1 = FAN_Y - (sine_of(a + 40) * FAN_RADIUS >> 8);
        }
    }
    for (int i = 0; i < shape_count; ++i)
        if (shapes[i].node->kind == PRIM_CIRCLE)
            shapes[i].node->y0 = shapes[i].base_y + (sine_of(static_cast<int32_t>(t * 6 + i * 70)) * 8 >> 8);

    if (input.stylus_pressed && input.stylus_y >= GROUND_TOP && input.stylus_y <= PAGE_BOTTOM) {
        const int hit = shape_at(input.stylus_x, input.stylus_y);
        if (hit >= 0) {
            vector_node_remove(shapes[hit].node);
            for (int i = hit; i + 1 < shape_count; ++i) shapes[i] = shapes[i + 1];
            --shape_count;
        } else if (input.stylus_y >= 224) {
            add_circle(input.stylus_x, input.stylus_y, static_cast<int16_t>(8 + added % 4 * 3), added, added & 1);
            ++added;
        }
    }
    tour_print_field(2, CAPTION_ROW, 9, CAPTION_WIDTH, "");
    console_print(2, CAPTION_ROW, "%c9%d shapes: tap one to remove it,", shape_count);
    console_print(2, CAPTION_ROW + 2, "%c9or tap the sand to add a circle");
}

void leave() {
    shape_count = 0;
    for (auto& side : fan)
        for (auto*& n : side) n = nullptr;
}

}  // namespace

const Page VECTOR_PAGE = {"Vector lists", enter, frame, leave};

}  // namespace tour
