// events.h: the frame loop's event pump (platform internal).
//
// Takes every pending event from frame_seams.poll_event: the six mapped keys
// and the mouse fill RawInput, Escape and quit end the process with status 0,
// and of the resize events only the last one's width is kept.
#pragma once

#include <cstdint>

// The RawInput button slot of an SDL key symbol, or -1 for keys without one.
int events_key_slot(int sym);
// Take every pending event; the width of the pump's last resize, or -1 when there was none.
int events_pump();
