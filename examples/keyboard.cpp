// keyboard.cpp: the whole keyboard drawn live, every key lit while it is held, and a name typed
// into a small entry with Backspace and Return.
//
// Beside the button slots, every key with a KEY_ code has a state of its own
// in `keyboard`: keyboard_held(key) while it is down, keyboard_pressed(key)
// in the frame it went down, keyboard_released(key) in the frame it came up.
// What was typed is another thing: keyboard.text holds the frame's typed
// characters as the keyboard's layout made them (Shift and a types "A"), in
// UTF-8, so a name entry reads keyboard.text, never the keys, and
// text_decode_utf8 turns it into the codes a font draws. Backspace and
// Return type nothing: the entry reads their presses. capture_keys_start
// turns on F12 (a screenshot) and F9 (a recording into the save folder); the
// two keys still light here like any other.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <handheld/handheld.h>

namespace keyboard_example {
using namespace handheld;

constexpr uint8_t LAYER_TEXT = 0, LAYER_KEYS = 1, LAYER_BOX = 2;
// The key caps' labels are the text layer's first items, the entry's these.
constexpr uint8_t ITEM_TITLE = 200, ITEM_HINT = 201, ITEM_NAME = 202, ITEM_GREETING = 203, ITEM_CAPTURE = 204;
constexpr int16_t STEP = 20, CAP_HEIGHT = 18, ROW = 22;  // a key cap every 20 pixels, a row every 22
constexpr size_t NAME_LETTERS = 16;
const uint16_t INK = rgb565(230, 230, 240), DIM = rgb565(110, 115, 140);

struct Cap {
    uint16_t key;
    std::string label;
    int16_t x, y, width;
};

// A row of caps from x, one per character of `keys`, each key named by its character.
void add_row(std::vector<Cap>& caps, const char* keys, int16_t x, int16_t y) {
    for (const char* c = keys; *c; ++c, x = static_cast<int16_t>(x + STEP)) {
        const auto key = static_cast<uint16_t>(*c >= 'A' && *c <= 'Z' ? KEY_A + (*c - 'A') : KEY_0 + (*c - '0'));
        caps.push_back({key, std::string(1, *c), x, y, STEP - 2});
    }
}

// The function keys, the digits, the letters and a bottom row, as a US keyboard lays them out.
std::vector<Cap> layout() {
    std::vector<Cap> caps;
    for (int f = 0; f < 12; ++f) {
        const std::string number = std::to_string(f + 1);
        caps.push_back({static_cast<uint16_t>(KEY_F1 + f), "F" + number, static_cast<int16_t>(1 + f * STEP), 8, STEP - 2});
    }
    add_row(caps, "1234567890", 1, 8 + ROW);
    caps.push_back({KEY_BACKSPACE, "Back", 201, 8 + ROW, 38});
    add_row(caps, "QWERTYUIOP", 11, 8 + 2 * ROW);
    caps.push_back({KEY_RETURN, "Ret", 211, 8 + 2 * ROW, 28});
    add_row(caps, "ASDFGHJKL", 16, 8 + 3 * ROW);
    caps.push_back({KEY_LSHIFT, "Shift", 1, 8 + 4 * ROW, 34});
    add_row(caps, "ZXCVBNM", 37, 8 + 4 * ROW);
    caps.push_back({KEY_RSHIFT, "Shift", 177, 8 + 4 * ROW, 34});
    const Cap bottom[] = {{KEY_LCTRL, "Ctrl", 1, 0, 28},    {KEY_LALT, "Alt", 31, 0, 24},  {KEY_SPACE, "", 57, 0, 98},
                          {KEY_LEFT, "<", 157, 0, 18},      {KEY_UP, "^", 177, 0, 18},     {KEY_DOWN, "v", 197, 0, 18},
                          {KEY_RIGHT, ">", 217, 0, 18}};
    for (Cap cap : bottom) {
        cap.y = 8 + 5 * ROW;
        caps.push_back(cap);
    }
    return caps;
}

// Each cap lit while its key is held, gold in the frame it went down.
void draw_keys(const std::vector<Cap>& caps) {
    vector_layer_clear(LAYER_KEYS);
    for (const Cap& cap : caps) {
        const uint16_t fill = keyboard_pressed(cap.key) ? rgb565(255, 220, 80)
                              : keyboard_held(cap.key)  ? rgb565(120, 230, 140)
                                                        : rgb565(45, 50, 70);
        vector_add_rect(LAYER_KEYS, cap.x, cap.y, cap.x + cap.width - 1, cap.y + CAP_HEIGHT - 1, 1, DIM, fill, 32);
    }
}

void put(uint8_t item, int16_t y, const std::string& text, uint8_t font, uint16_t colour) {
    TextFormat format;
    format.font = font;
    format.colour = colour;
    format.align = ALIGN_CENTRE;
    text_put(LAYER_TEXT, item, 0, y, SCREEN_WIDTH, static_cast<int16_t>(y + 30), text.c_str(), format);
}

int run() {
    engine_start();
    window_set_caption("The keyboard");
    background_colour = rgb565(20, 22, 32);
    text_layer_create(LAYER_TEXT);
    vector_layer_create(LAYER_KEYS);
    capture_keys_start("handheld_examples");
    const std::vector<Cap> caps = layout();
    TextFormat label;
    label.font = 0;
    label.align = ALIGN_CENTRE;
    label.colour = INK;
    for (size_t i = 0; i < caps.size(); ++i) {
        const Cap& cap = caps[i];
        text_put(LAYER_TEXT, static_cast<uint8_t>(i), cap.x, static_cast<int16_t>(cap.y + 6),
                 static_cast<int16_t>(cap.x + cap.width), static_cast<int16_t>(cap.y + CAP_HEIGHT), cap.label.c_str(), label);
    }
    put(ITEM_TITLE, 160, "Your name:", 2, DIM);
    put(ITEM_HINT, 230, "Type it; Backspace rubs out, Return keeps it.", 1, DIM);
    vector_layer_create(LAYER_BOX);  // the entry's box, behind the text
    vector_add_rect(LAYER_BOX, 30, 178, 210, 200, 1, DIM, rgb565(35, 38, 55), 32);
    std::string name, last_file;
    put(ITEM_NAME, 183, "_", 3, INK);

    for (;;) {
        frame_sync();
        char typed[KEYBOARD_TEXT_SIZE];
        text_decode_utf8(keyboard.text, 3, typed, sizeof typed);  // the frame's characters as font 3 draws them
        for (const char* c = typed; *c && name.size() < NAME_LETTERS; ++c) name += *c;
        if (keyboard_pressed(KEY_BACKSPACE) && !name.empty()) name.pop_back();
        if (typed[0] || keyboard_pressed(KEY_BACKSPACE)) put(ITEM_NAME, 183, name + "_", 3, INK);
        if ((keyboard_pressed(KEY_RETURN) || keyboard_pressed(KEY_KP_ENTER)) && !name.empty())
            put(ITEM_GREETING, 260, "Hello, " + name + "!", 4, rgb565(255, 220, 80));
        if (last_file != capture_last_file) {  // F12 or F9 wrote a file
            last_file = capture_last_file;
            const std::string file = last_file.substr(last_file.find_last_of("/\\") + 1);  // its name, not its folder
            put(ITEM_CAPTURE, 296, "Written: " + file, 0, DIM);
        }
        draw_keys(caps);
    }
}

}  // namespace keyboard_example

int main() { return keyboard_example::run(); }
