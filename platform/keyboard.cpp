// keyboard.cpp: every key's held, pressed and released state, and the text
// typed in a frame.
//
// The rules are the held slots' (input.cpp): the pump sets a key's raw state,
// a release in the pump that saw the press waits a frame, and keyboard_update
// turns the raw state into this frame's edges.
#include "platform/keyboard_impl.h"

#include <cstdint>
#include <cstring>

#include <handheld/platform/event.h>
#include <handheld/platform/input.h>

namespace handheld {

RawKeyboard raw_keyboard = {};
KeyboardState keyboard = {};

namespace {

bool key_known(int key) { return key > KEY_NONE && key < KEY_COUNT; }

}  // namespace

int keyboard_utf8(uint32_t code_point, char* out) {
    auto byte = [](uint32_t value) { return static_cast<char>(static_cast<uint8_t>(value)); };
    if (code_point < 0x80) {
        out[0] = byte(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        out[0] = byte(0xC0 | (code_point >> 6));
        out[1] = byte(0x80 | (code_point & 0x3F));
        return 2;
    }
    if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) return 0;
    if (code_point < 0x10000) {
        out[0] = byte(0xE0 | (code_point >> 12));
        out[1] = byte(0x80 | ((code_point >> 6) & 0x3F));
        out[2] = byte(0x80 | (code_point & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (code_point >> 18));
    out[1] = byte(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = byte(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = byte(0x80 | (code_point & 0x3F));
    return 4;
}

void keyboard_key_down(uint16_t key, uint32_t text) {
    if (key_known(key)) {
        raw_keyboard.down[key] = 1;
        raw_keyboard.release_pending[key] = 1;
    }
    // Control characters type nothing; a character that does not fit whole is dropped.
    if (text < 0x20 || text == 0x7F) return;
    char bytes[4];
    const int length = keyboard_utf8(text, bytes);
    if (length == 0 || raw_keyboard.text_length + length > KEYBOARD_TEXT_SIZE - 1) return;
    std::memcpy(raw_keyboard.text + raw_keyboard.text_length, bytes, static_cast<size_t>(length));
    raw_keyboard.text_length += length;
    raw_keyboard.text[raw_keyboard.text_length] = '\0';
}

void keyboard_key_up(uint16_t key) {
    if (!key_known(key)) return;
    if (raw_keyboard.release_pending[key] == 0)
        raw_keyboard.down[key] = 0;
    else
        raw_keyboard.release_pending[key] = 2;
}

void keyboard_release_deferred() {
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (raw_keyboard.release_pending[key] == 2) raw_keyboard.down[key] = 0;
        raw_keyboard.release_pending[key] = 0;
    }
}

void keyboard_update() {
    for (int key = 0; key < KEY_COUNT; ++key) {
        const uint8_t now = raw_keyboard.down[key];
        const uint8_t before = keyboard.down[key];
        keyboard.pressed[key] = (now && !before) ? 1 : 0;
        keyboard.released[key] = (!now && before) ? 1 : 0;
        keyboard.down[key] = now;
    }
    std::memcpy(keyboard.text, raw_keyboard.text, sizeof keyboard.text);
    raw_keyboard.text[0] = '\0';
    raw_keyboard.text_length = 0;
}

void keyboard_clear() {
    raw_keyboard = RawKeyboard{};
    keyboard = KeyboardState{};
}

bool keyboard_held(int key) { return key_known(key) && keyboard.down[key] != 0; }
bool keyboard_pressed(int key) { return key_known(key) && keyboard.pressed[key] != 0; }
bool keyboard_released(int key) { return key_known(key) && keyboard.released[key] != 0; }

}  // namespace handheld
