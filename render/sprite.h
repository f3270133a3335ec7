// sprite.h: the sprite table, frame animation and per-sprite blitter choice.
//
// A sprite is a view of one Image whose animation frames are stacked top to
// bottom, with a centre position, depth, opacity, mirroring, scale, rotation,
// a source window and a small frame animator. compose_frame buckets the
// visible sprites by depth and calls sprite_render for each.
//
// Bounds: every call takes any index; one outside 0..SPRITE_COUNT-1, or an
// empty slot, does nothing (the calls that return give null or 0). A sprite
// draws through its clip rectangle like any blit (a clip past the table draws
// nothing), and a frame that lies even partly past the Image's pixels is not
// drawn. Only sprite_get_pixel trusts its x and y: keep them inside the frame.
//
// Ownership: a sprite borrows its Image, which must outlive it. The sprite
// table owns the records: sprite_create allocates one through
// sprite_record_alloc the first time a slot is used (re-creating reuses it),
// and sprite_free_all releases them all with std::free.
//
// Before a slot is created: every call here and in platform/hit.h is safe on
// a slot never created (or freed by sprite_free_all): it does nothing, or
// gives null or 0. The table itself is not: sprites[i] is null until
// sprite_create(i, ...) has succeeded, so writing sprites[i]->x (or any
// field) first is a null dereference. Create the slot first, or check
// sprites[i] for null; engine_start frees every record, so slots must be
// created again after it.
//
// Failures: sprite_create returns null for an index outside the table, a null
// Image or a record that cannot be allocated; the slot is then unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include <handheld/image/image.h>

namespace handheld {

struct Sprite;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SPRITE_COUNT = 4096;
constexpr int32_t SCALE_ONE = 1024;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Create (or re-create) sprite `index` showing frame 0 of `image`; null if the record cannot be allocated.
Sprite* sprite_create(int index, const Image* image, int16_t frame_width, int16_t frame_height, int16_t x, int16_t y);
// Set the inclusive source window of frame pixels that may be drawn.
Sprite* sprite_set_window(int index, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Start a frame animation.
void sprite_set_animation(int index, int16_t first, int16_t last, int16_t speed, uint8_t bounce, int16_t loops);
// Advance the animation by one drawn frame (called by sprite_render).
void sprite_animate(int index);
// Re-point the sprite at another image, keeping position, sizes and animation.
void sprite_set_image(int index, const Image* image);
// Draw the sprite (called by compose_frame).
void sprite_render(int index);
// RGB565 colour of pixel (x, y) of the current frame (x, y not checked); 0 for an empty slot.
uint16_t sprite_get_pixel(int index, uint16_t x, uint16_t y);
// Free every sprite record.
void sprite_free_all();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct Sprite {
    uint8_t active;                 // 1 = shown
    const void* pixels;             // the Image's pixel block
    int16_t x, y;                   // centre on screen
    int16_t frame_width, frame_height;
    int16_t width, height;          // drawn size and row length
    uint8_t format;                 // Image format
    uint8_t opaque;                 // 1 = no span lists
    const uint16_t* palette;
    int16_t depth;                  // 0..1023, larger is further back
    int16_t frame;
    int16_t frame_step;             // +1 or -1
    int16_t first_frame, last_frame;
    int16_t loops_left;             // -1 = forever
    int16_t anim_speed;             // steps per second (low 8 bits used)
    uint8_t animating;
    uint8_t anim_time;              // accumulator, wraps at 256
    uint8_t anim_bounce;            // 1 = ping-pong
    int16_t alpha;                  // 0..32
    uint8_t flip_x, flip_y;
    int32_t scale;                  // 1/1024; 0 = not drawn
    int32_t angle;                  // 512 units per turn
    const uint16_t* row_offsets;
    const uint8_t* spans;
    const uint8_t* alpha_plane;
    uint8_t clip;                   // ClipRect index
    int16_t window_x0, window_y0, window_x1, window_y1;  // inclusive source window
    uint32_t pixel_count;           // entries in the Image's pixel block (its width x height), bounds frame reads
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern Sprite* sprites[SPRITE_COUNT];
extern int16_t sprite_range_lo;  // lowest slot ever created (starts at SPRITE_COUNT)
extern int16_t sprite_range_hi;  // highest slot ever created (starts at -1)
// Allocates a sprite record (std::malloc); a test may swap in one that fails.
// Records are released with std::free.
extern void* (*sprite_record_alloc)(std::size_t size);

}  // namespace handheld
