// hit.cpp: stylus hit tests and sprite dragging.
#include <handheld/platform/hit.h>

#include <cstdint>

#include <handheld/image/image.h>
#include <handheld/platform/input.h>
#include <handheld/render/sprite.h>

namespace handheld {

// Compares the stylus position in input with the rectangles and pixels of the sprites table, and
// moves the sprite the stylus holds. A drag spans many calls through drag_state: one call over a
// sprite grabs it, and later calls apply the stylus movement since the call before. The pixel test
// doubles as an optional condition for the grab. Both stylus and drag_state are also updated by
// input_update, which ends the hold when the calls stop.
DragState drag_state;

namespace {

Sprite* sprite_at(uint16_t index) { return index < SPRITE_COUNT ? sprites[index] : nullptr; }

// Left or top edge of a centre-anchored extent (arithmetic shift, as the blitters place it).
int32_t leading_edge(int32_t centre, int32_t size) { return centre - (size >> 1); }

}  // namespace

uint8_t sprite_hit_box(uint16_t index) {
    const Sprite* s = sprite_at(index);
    if (s == nullptr || !s->active) return 0;
    int32_t w = s->width, h = s->height;
    if (s->scale != SCALE_ONE) {
        // The scale has 10 fraction bits: width 50 at scale 1536 gives 76800 >> 10 = 75. The
        // product is 64-bit so that a large scale cannot overflow it.
        w = static_cast<int32_t>((int64_t{w} * s->scale) >> 10);
        h = static_cast<int32_t>((int64_t{h} * s->scale) >> 10);
    }
    const int32_t x0 = leading_edge(s->x, w), y0 = leading_edge(s->y, h);
    return (input.stylus_x >= x0 && input.stylus_x <= x0 + w - 1 && input.stylus_y >= y0 &&
            input.stylus_y <= y0 + h - 1)
               ? 1
               : 0;
}

uint16_t sprite_hit_pixel(uint16_t index) {
    const Sprite* s = sprite_at(index);
    if (s == nullptr || s->pixels == nullptr) return 0;
    const int32_t w = s->width, h = s->height;
    const int32_t x0 = leading_edge(s->x, w), y0 = leading_edge(s->y, h);
    const int32_t lx = input.stylus_x - x0, ly = input.stylus_y - y0;
    // A negative frame must be turned away here, since it would make p negative and pass the upper
    // check below.
    if (lx < 0 || lx >= w || ly < 0 || ly >= h || s->frame < 0) return 0;
    // Position in the stacked frames; a frame past the end of the picture is a miss.
    const int64_t p = int64_t{s->frame} * h * w + int64_t{ly} * w + lx;
    if (p >= s->pixel_count) return 0;
    switch (s->format) {
        case IMAGE_INDEXED:
            // Palette index 0 reads as a miss, because the index itself is the result.
            return static_cast<const uint8_t*>(s->pixels)[p];
        case IMAGE_RGB565:
            return static_cast<const uint16_t*>(s->pixels)[p] != COLOUR_KEY ? 1 : 0;
        case IMAGE_RGB565_ALPHA:
            return s->alpha_plane != nullptr ? s->alpha_plane[p] : 0;
        default:
            return 0;
    }
}

uint8_t sprite_drag(uint16_t index, uint8_t snap, uint8_t pixel_exact) {
    Sprite* s = sprite_at(index);
    if (s == nullptr || !s->active || !input.stylus_down) return 0;
    bool grab = false;
    if (!drag_state.dragging) {
        // The grab rectangle is one pixel wider and taller than the hit box.
        const int32_t x0 = leading_edge(s->x, s->width), y0 = leading_edge(s->y, s->height);
        // Width 10 at x 100 accepts columns 95 to 105, where the unscaled hit box ends at 104. The
        // sprite's scale is not applied here.
        if (input.stylus_x < x0 || input.stylus_x > x0 + s->width || input.stylus_y < y0 ||
            input.stylus_y > y0 + s->height)
            return 0;
        if (pixel_exact && sprite_hit_pixel(index) == 0) return 0;
        drag_state.dragging = 1;
        drag_state.drag_sprite = static_cast<int16_t>(index);
        grab = true;
    }
    if (drag_state.drag_sprite != static_cast<int16_t>(index)) return 0;  // another sprite is held

    // The grabbing call moves nothing, even with snap: drag_last_x and drag_last_y do not yet
    // belong to this drag.
    if (grab) {
        drag_state.drag_dx = drag_state.drag_dy = 0;
    } else {
        drag_state.drag_dx = static_cast<int16_t>(input.stylus_x - drag_state.drag_last_x);
        drag_state.drag_dy = static_cast<int16_t>(input.stylus_y - drag_state.drag_last_y);
        if (snap) {
            s->x = input.stylus_x;
            s->y = input.stylus_y;
        } else {
            // Adding only the movement keeps the grabbed point under the stylus.
            s->x = static_cast<int16_t>(s->x + drag_state.drag_dx);
            s->y = static_cast<int16_t>(s->y + drag_state.drag_dy);
        }
    }
    drag_state.drag_last_x = input.stylus_x;
    drag_state.drag_last_y = input.stylus_y;
    drag_state.drag_pos_x = s->x;
    drag_state.drag_pos_y = s->y;
    // Restarts the count in input_update, which would otherwise drop the sprite mid-drag.
    drag_state.drag_idle_frames = 0;
    return 1;
}

}  // namespace handheld
