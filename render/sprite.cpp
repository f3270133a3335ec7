// sprite.cpp: the sprite table.
// (Placeholder bodies until the sprite subsystem lands.)
#include "render/sprite.h"

Sprite* sprites[SPRITE_COUNT];
int16_t sprite_range_lo = SPRITE_COUNT;
int16_t sprite_range_hi = -1;

Sprite* sprite_create(int, const Image*, int16_t, int16_t, int16_t, int16_t) { return nullptr; }
Sprite* sprite_set_window(int index, int16_t, int16_t, int16_t, int16_t) { return sprites[index]; }
void sprite_set_animation(int, int16_t, int16_t, int16_t, uint8_t, int16_t) {}
void sprite_animate(int) {}
void sprite_set_image(int, const Image*) {}
void sprite_render(int) {}
uint16_t sprite_get_pixel(int, uint16_t, uint16_t) { return 0; }
void sprite_free_all() {}
