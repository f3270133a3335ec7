// events_impl.h: the frame loop's event pump (platform internal).
//
// Takes every pending event from frame_seams.poll_event: the six mapped keys,
// the number keys 1 to 7 (main row and keypad, as codes on the code channel)
// and the mouse fill RawInput, the pads' events raw_pads (pads_impl.h),
// and every key and its typed character the whole keyboard
// (keyboard_impl.h); Escape and quit end the process with status 0
// (or set quit_pending while catch_quit is on); Alt+Enter and F11 switch
// fullscreen; of the resize events only the last one's size is kept.
#pragma once

#include <cstdint>

namespace handheld {

// The RawInput button slot of a key (KEY_, event.h), or -1 for keys without one.
int events_key_slot(int key);
// The code channel's value for a key (KEY_): 1 to 7 for the number keys
// 1 to 7 of the main row and the keypad, -1 for every other key.
int events_key_code(int key);
// Take every pending event; the width of the pump's last resize, or -1 when there was none.
int events_pump();

// The height of the last pump's last resize, or -1 when there was none.
extern int32_t events_resize_height;

}  // namespace handheld
