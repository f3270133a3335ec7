// layer.cpp: the layer table and the compositor.
// (Placeholder bodies until the compositor lands.)
#include "render/layer.h"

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
void (*layer_render_hook)(int layer);

void layer_free(int index) { layers[index].active = 0; }
void layer_free_all() { for (int i = 0; i < LAYER_COUNT; ++i) layer_free(i); }
void layer_create_from_desc(int, const LayerDesc*, void*, void*, uint16_t*) {}
void layer_adopt_rgb565(int, uint16_t*, int16_t, int16_t, uint8_t, uint8_t) {}
void layer_create_rgb565(int, int16_t, int16_t, uint8_t) {}
void layer_create_indexed(int, int16_t, int16_t, uint8_t) {}
void layer_copy_pixels(int, const uint16_t*) {}
void layer_set_position(int index, int32_t x, int32_t y) { layers[index].x = x; layers[index].y = y; }
void layer_blend_pixel(int, int16_t, int16_t, uint16_t, int) {}
void clip_set(uint8_t index, int16_t x0, int16_t y0, int16_t x1, int16_t y1) { clip_rects[index] = {x0, y0, x1, y1}; }
void viewport_set(int16_t x0, int16_t y0, int16_t x1, int16_t y1) { viewport = {x0, y0, x1, y1}; }
void fade_set_rect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) { fade_rect = {x0, y0, x1, y1}; }
void compose_frame(uint16_t, uint16_t) {}
void layer_render(int) {}
void fade_render() {}
