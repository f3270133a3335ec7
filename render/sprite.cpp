// sprite.cpp: the sprite table, the frame animator and the blitter choice.
#include <handheld/render/sprite.h>

#include <cstdlib>
#include <new>

#include <handheld/base/frame_rate.h>
#include <handheld/base/screen.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include "render/transform_impl.h"

namespace handheld {

// Keeps a table of heap records indexed by sprite number and draws them one at a time. Creation
// fills a slot and widens the index range. Each render call first advances that sprite's animation
// by one game frame, then checks that the current frame lies inside the picture, and finally picks
// a plain or a transformed blitter. The blitters also depend on shared state set just before they
// run: the current sprite, the clip and the alpha plane. Calls on an index out of range or never
// created do nothing.
Sprite* sprites[SPRITE_COUNT];
// Starts as an empty range (low above high), so the first creation sets both ends: creating sprite
// 5 gives 5..5.
int16_t sprite_range_lo = SPRITE_COUNT;
int16_t sprite_range_hi = -1;

namespace {

void* record_alloc_default(std::size_t size) { return std::malloc(size); }

Sprite* record(int index) {
    if (index < 0 || index >= SPRITE_COUNT) return nullptr;
    return sprites[index];
}

// Copies pointers, not pixels: the picture's blocks must outlive the sprite, though the Image
// record itself need not. pixel_count is what sprite_render later checks frames against.
void copy_image(Sprite& s, const Image& image) {
    s.format = static_cast<uint8_t>(image.format);
    s.palette = image.palette;
    s.pixels = image.pixels;
    s.opaque = image.opaque != 0 ? 1 : 0;
    s.row_offsets = image.row_offsets;
    s.spans = image.spans;
    s.alpha_plane = image.alpha_plane;
    s.pixel_count = image.width * image.height;
}

// The plain blit of the current frame: by format, then flips, then opaque, then span lists.
void render_plain(const Sprite& s, int32_t frame_offset, int32_t left, int32_t top) {
    const int32_t w = s.width, h = s.height, alpha = s.alpha;
    // Row offsets run on through all frames, one per row: with a height of 32, frame 2 starts at
    // entry 64.
    const uint16_t* rows = s.row_offsets != nullptr ? s.row_offsets + s.frame * s.height : nullptr;
    const bool flipped = s.flip_x != 0 || s.flip_y != 0;
    switch (s.format) {
    case IMAGE_INDEXED: {
        const uint8_t* px = static_cast<const uint8_t*>(s.pixels) + frame_offset;
        // Flips are tested first, so a flipped sprite takes the keyed blitter even when it is
        // opaque. An unflipped sprite that is neither opaque nor has row offsets draws nothing.
        if (flipped) blit_indexed_keyed(px, s.palette, w, h, left, top, alpha, s.flip_x, s.flip_y);
        else if (s.opaque) blit_indexed(px, s.palette, w, h, left, top, alpha);
        else if (rows != nullptr) blit_indexed_spans(px, s.palette, s.spans, rows, w, h, left, top, alpha);
        break;
    }
    case IMAGE_RGB565: {
        const uint16_t* px = static_cast<const uint16_t*>(s.pixels) + frame_offset;
        if (flipped) blit_rgb565_keyed(px, w, h, left, top, alpha, s.flip_x, s.flip_y);
        else if (s.opaque) blit_rgb565(px, w, h, left, top, alpha);
        else if (rows != nullptr) blit_rgb565_spans(px, s.spans, rows, w, h, left, top, alpha);
        break;
    }
    case IMAGE_RGB565_ALPHA: {
        if (s.alpha_plane == nullptr) break;
        const uint16_t* px = static_cast<const uint16_t*>(s.pixels) + frame_offset;
        // The alpha blitters take their plane from this global, so it must be moved to the same
        // frame as the pixels before the call.
        blit_alpha_plane = s.alpha_plane + frame_offset;
        if (flipped) blit_rgb565_alpha_flip(px, w, h, left, top, alpha, s.flip_x, s.flip_y);
        else if (s.opaque) blit_rgb565_alpha(px, w, h, left, top, alpha);
        else if (rows != nullptr) blit_rgb565_alpha_spans(px, s.spans, rows, w, h, left, top, alpha);
        break;
    }
    default:
        break;
    }
}

void render_transformed(const Sprite& s, int32_t frame_offset, int32_t left, int32_t top) {
    const void* px;
    if (s.format == IMAGE_INDEXED) {
        px = static_cast<const uint8_t*>(s.pixels) + frame_offset;
    } else {
        px = static_cast<const uint16_t*>(s.pixels) + frame_offset;
        if (s.format == IMAGE_RGB565_ALPHA) {
            if (s.alpha_plane == nullptr) return;
            blit_alpha_plane = s.alpha_plane + frame_offset;
        }
    }
    // Four entries per format: opaque adds 1 and an alpha other than 32 adds 2. Format 2 with
    // alpha 20 and opaque set gives 4 + 2 + 1 = entry 7.
    const int entry = 4 * (s.format - 1) + (s.alpha == 32 ? 0 : 2) + (s.opaque ? 1 : 0);
    TRANSFORM_TABLE[entry](px, s.palette, s.width, s.height, left, top, s.alpha, s.angle, s.scale);
}

}  // namespace

// Blocks from a replacement allocator must be acceptable to std::free, which sprite_free_all uses
// to release them.
void* (*sprite_record_alloc)(std::size_t size) = record_alloc_default;

Sprite* sprite_create(int index, const Image* image, int16_t frame_width, int16_t frame_height, int16_t x,
                      int16_t y) {
    if (index < 0 || index >= SPRITE_COUNT || image == nullptr) return nullptr;
    Sprite* s = sprites[index];
    // An existing record is reused, so pointers to it stay valid and the slot's earlier settings
    // are overwritten below.
    if (s == nullptr) {
        void* block = sprite_record_alloc(sizeof(Sprite));
        if (block == nullptr) return nullptr;
        s = new (block) Sprite{};
        sprites[index] = s;
    }
    if (index < sprite_range_lo) sprite_range_lo = static_cast<int16_t>(index);
    if (index > sprite_range_hi) sprite_range_hi = static_cast<int16_t>(index);

    s->active = 1;
    s->frame_width = s->width = frame_width;
    s->frame_height = s->height = frame_height;
    s->x = x;
    s->y = y;
    copy_image(*s, *image);
    s->frame = 0;
    s->animating = 0;
    s->flip_x = s->flip_y = 0;
    s->depth = 0;
    s->alpha = 32;
    s->scale = SCALE_ONE;
    s->angle = 0;
    s->clip = 0;
    s->window_x0 = 0;
    s->window_y0 = 0;
    // The window is inclusive: a 32-pixel-wide frame gets 0..31.
    s->window_x1 = static_cast<int16_t>(frame_width - 1);
    s->window_y1 = static_cast<int16_t>(frame_height - 1);
    return s;
}

Sprite* sprite_set_window(int index, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    Sprite* s = record(index);
    if (s == nullptr) return nullptr;
    s->window_x0 = x0;
    s->window_y0 = y0;
    s->window_x1 = x1;
    s->window_y1 = y1;
    return s;
}

void sprite_set_animation(int index, int16_t first, int16_t last, int16_t speed, uint8_t bounce, int16_t loops) {
    Sprite* s = record(index);
    if (s == nullptr) return;
    s->anim_time = 0;
    s->anim_speed = speed;
    s->anim_bounce = bounce;
    s->loops_left = loops;
    s->animating = 1;
    // Either way the range is stored in ascending order, because sprite_animate tests the upper
    // end when stepping forward and the lower end when stepping back.
    if (last >= first) {
        s->first_frame = first;
        s->last_frame = last;
        s->frame = first;
        s->frame_step = 1;
    } else {
        s->first_frame = last;
        s->last_frame = first;
        s->frame = last;
        s->frame_step = -1;
    }
}

void sprite_animate(int index) {
    Sprite* s = record(index);
    if (s == nullptr || s->animating == 0) return;
    // Speed is added once per call and a frame step costs the measured rate, so speed acts as
    // animation frames per second: at 60 fps, speed 15 steps on every fourth call.
    s->anim_time = static_cast<uint8_t>(s->anim_time + (s->anim_speed & 0xFF));
    // A measured rate of 0 (frames slower than the averaging window) counts
    // as 1 frame per second, so the loop below always ends.
    const uint32_t rate = measured_fps != 0 ? measured_fps : 1;
    // One call can take several steps: at rate 20, a time of 50 steps twice and leaves 10.
    while (s->anim_time >= rate) {
        s->anim_time = static_cast<uint8_t>(s->anim_time - rate);
        const int16_t step = s->frame_step;
        const auto next = static_cast<int16_t>(s->frame + step);
        const bool cycle_ends = (step > 0 && next > s->last_frame) || (step < 0 && next < s->first_frame);
        if (!cycle_ends) {
            s->frame = next;
            continue;
        }
        if (s->anim_bounce == 0) {
            s->frame = s->first_frame;
        } else {
            // Turn round: the frame on the other side of the end, or the end
            // frame itself when this is the last cycle.
            s->frame_step = static_cast<int16_t>(-step);
            // With frames 0..3 going forward from 3, next is 4: the sprite turns to frame 2, or
            // stays on 3 in the last cycle.
            s->frame = static_cast<int16_t>(s->loops_left == 1 ? next - step : next - 2 * step);
        }
        // A count of 1 stops here; 0 or a negative count becomes -1 and repeats without end.
        const auto loops = static_cast<int16_t>(s->loops_left - 1);
        if (loops == 0) {
            s->loops_left = 0;
            s->animating = 0;
        } else if (loops < 0) {
            s->loops_left = -1;
        } else {
            s->loops_left = loops;
        }
        // The loop goes on while time remains, even once animating is cleared.
    }
}

// Frame size, frame number and animation are kept; if the current frame does not fit the new
// picture, sprite_render skips it.
void sprite_set_image(int index, const Image* image) {
    Sprite* s = record(index);
    if (s == nullptr || image == nullptr) return;
    copy_image(*s, *image);
}

void sprite_render(int index) {
    Sprite* s = record(index);
    if (s == nullptr) return;
    current_sprite = static_cast<int16_t>(index);
    // Runs before the checks below, so animation keeps time even when the sprite is not drawn.
    sprite_animate(index);

    // x and y mark the sprite's centre; a width of 33 puts the left edge at x - 16.
    const int32_t left = s->x - (s->width >> 1);
    const int32_t top = s->y - (s->height >> 1);
    if (s->clip >= CLIP_COUNT) return;
    current_clip = s->clip;
    if (s->format < IMAGE_INDEXED || s->format > IMAGE_RGB565_ALPHA) return;

    // A frame that lies (even partly) past the picture's last pixel is not drawn.
    const int64_t offset = int64_t{s->frame_width} * s->frame_height * s->frame;
    if (s->width <= 0 || s->height <= 0 || offset < 0 ||
        offset + int64_t{s->width} * s->height > int64_t{s->pixel_count})
        return;
    const auto frame_offset = static_cast<int32_t>(offset);
    // Whole turns count as no rotation, so angles 0, 512 and -512 all take the plain path.
    if (s->scale == SCALE_ONE && (s->angle & (SINE_TABLE_SIZE - 1)) == 0) render_plain(*s, frame_offset, left, top);
    else render_transformed(*s, frame_offset, left, top);
}

// Reads the stored picture at the current frame, ignoring flips, scale, angle and alpha. x and y
// are not checked, so the caller must keep them inside the frame.
uint16_t sprite_get_pixel(int index, uint16_t x, uint16_t y) {
    const Sprite* record_at = record(index);
    if (record_at == nullptr) return 0;
    const Sprite& s = *record_at;
    const int32_t at = s.height * s.frame * s.width + y * s.width + x;
    if (s.format == IMAGE_INDEXED) return s.palette[static_cast<const uint8_t*>(s.pixels)[at]];
    return static_cast<const uint16_t*>(s.pixels)[at];
}

void sprite_free_all() {
    for (Sprite*& s : sprites) {
        if (s != nullptr) {
            // The record was built by placement new, so it is destroyed explicitly before its
            // block is freed. Clearing the slot makes later calls see no sprite and lets
            // sprite_create allocate again.
            s->~Sprite();
            std::free(s);
            s = nullptr;
        }
    }
}

}  // namespace handheld
