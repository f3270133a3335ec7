// keyboard_impl.h: the whole keyboard's raw state, written by the event pump
// (platform internal).
//
// The pump calls keyboard_key_down and keyboard_key_up for every key event it
// does not keep for itself; the frame loop calls keyboard_release_deferred
// before the pump and keyboard_update after it (through input_release_deferred
// and input_update), which fix `keyboard` (input.h) for the frame.
#pragma once

#include <cstdint>

#include <handheld/platform/event.h>
#include <handheld/platform/input.h>

namespace handheld {

// A key went down, typing `text` (a Unicode code point, 0 for none).
void keyboard_key_down(uint16_t key, uint32_t text);
// A key came up; a release in the pump that saw its press waits a frame.
void keyboard_key_up(uint16_t key);
// Apply the releases held back from the previous frame's pump.
void keyboard_release_deferred();
// Derive this frame's `keyboard` from the raw state, and empty the raw text.
void keyboard_update();
// Every key up, no text, raw and derived, as at program start.
void keyboard_clear();
// The code point as UTF-8 into out (4 bytes at most); the number of bytes,
// 0 for a code point Unicode does not have (a surrogate, beyond U+10FFFF).
int keyboard_utf8(uint32_t code_point, char* out);

struct RawKeyboard {
    uint8_t down[KEY_COUNT];
    uint8_t release_pending[KEY_COUNT];  // as RawInput's: 1 = went down this pump, 2 = and up again
    char text[KEYBOARD_TEXT_SIZE];       // typed in this pump, 0-terminated
    int32_t text_length;                 // bytes in text
};

extern RawKeyboard raw_keyboard;

}  // namespace handheld
