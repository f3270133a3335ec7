// pads_impl.h: the pads' part of the event pump and of input_update
// (platform internal).
//
// The pump hands every EVENT_PAD_ event to pads_take, which writes raw_pads;
// input_release_deferred, input_update and input_clear call the other three,
// and input_update reads the directions the pads hold through
// pads_direction_held.
#pragma once

namespace handheld {

struct Event;

// Take one pad event (EVENT_PAD_ kinds; any other kind, or a pad number past
// PAD_COUNT, changes nothing).
void pads_take(const Event& event);
// Start a frame's pump: drop the buttons and directions held back for the
// frame that saw them pressed.
void pads_release_deferred();
// Whether any pad holds the direction of this slot (BUTTON_UP, DOWN, LEFT,
// RIGHT); false for every other slot.
bool pads_direction_held(int slot);
// Fix this frame's `pads` from raw_pads; a pad button pressed also pulses
// BUTTON_RETURN (taken in the pump, by pads_take).
void pads_update();
// Forget every pad, as at program start.
void pads_clear();

}  // namespace handheld
