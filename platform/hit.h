// hit.h: stylus tests against sprites and dragging a sprite with the stylus.
//
// The tests read the InputState stylus position, which keeps its last value
// while the stylus is up, so a caller that wants a tap combines them with
// input.stylus_pressed. Sprites are centre-anchored: the left column is
// x - (width >> 1), the top row y - (height >> 1).
//
// Bounds: every call takes any index; one past the sprite table, or an empty
// slot, gives 0 and holds nothing. The pixel test reads only inside the
// sprite's current frame of its Image. Ownership: the drag keeps a sprite's
// index, not its record. No call here can fail.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// 1 if the stylus lies in the sprite's rectangle scaled by its scale; 0 for an empty or inactive slot.
uint8_t sprite_hit_box(uint16_t index);
// Non-zero if the stylus lies on a visible pixel of the current frame: the palette index
// (indexed), 1 (RGB565 other than COLOUR_KEY) or the alpha byte (RGB565 with alpha).
// Neither active nor scale is consulted; an empty slot or a frame beyond the picture gives 0.
uint16_t sprite_hit_pixel(uint16_t index);
// Grab or keep dragging the sprite with the stylus; 1 while this sprite is held (and moved).
// snap puts the sprite's centre under the stylus; pixel_exact grabs only on a visible pixel.
uint8_t sprite_drag(uint16_t index, uint8_t snap, uint8_t pixel_exact);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// The one sprite the stylus may be holding. input_update ends the drag when the
// stylus is up or when sprite_drag was not called for it in three updates in a row.
struct DragState {
    uint8_t dragging;            // 1 while a sprite is held
    int16_t drag_sprite;         // index of the held sprite
    int16_t drag_pos_x, drag_pos_y;    // the held sprite's x, y after the last sprite_drag
    int16_t drag_dx, drag_dy;          // stylus movement applied in the last call
    int16_t drag_last_x, drag_last_y;  // stylus position at the last call
    int16_t drag_idle_frames;    // updates since the last call
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern DragState drag_state;

}  // namespace handheld
