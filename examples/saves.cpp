// saves.cpp: a save slot in the user's save folder, counting the program's starts and the taps on
// a button across runs.
//
// save_folder_open makes the user's save folder for the program (created
// when missing) the place saves go: $XDG_DATA_HOME/<program>/ on the desktop,
// %APPDATA%\<program>\ on Windows, the browser's storage for a page.
// save_open binds a block of the game's memory to a save file and reads the
// file into it when there is one; save_write writes the block whole, so the
// file holds either the old or the new block, never a mix. The block is a
// plain record with a version number, so a later program can tell its own.
#include <cstdint>
#include <cstdio>
#include <handheld/handheld.h>

namespace saves {
using namespace handheld;

constexpr uint32_t SAVE_VERSION = 1;
constexpr uint8_t LAYER_BUTTON = 0, LAYER_TEXT = 1;
constexpr int16_t BUTTON_X0 = 50, BUTTON_Y0 = 170, BUTTON_X1 = 190, BUTTON_Y1 = 230;

struct Saved {
    uint32_t version;
    uint32_t starts;
    uint32_t taps;
};

void show(const Saved& saved, const char* state) {
    TextFormat format;
    format.font = 3;
    format.align = ALIGN_CENTRE;
    format.colour = rgb565(40, 40, 60);
    char line[96];
    std::snprintf(line, sizeof line, "Started %u times.\nThe button was tapped %u times.", saved.starts, saved.taps);
    text_put(LAYER_TEXT, 0, 10, 60, SCREEN_WIDTH - 10, 140, line, format);
    format.font = 2;
    format.colour = rgb565(255, 255, 255);
    text_put(LAYER_TEXT, 1, BUTTON_X0, 194, BUTTON_X1, BUTTON_Y1, "Tap me", format);
    format.colour = rgb565(100, 100, 110);
    text_put(LAYER_TEXT, 2, 10, 270, SCREEN_WIDTH - 10, 318, state, format);
}

int run() {
    engine_start();
    window_set_caption("Saves");
    background_colour = rgb565(240, 236, 225);
    vector_layer_create(LAYER_BUTTON);
    layers[LAYER_BUTTON].depth = 100;
    vector_add_rect(LAYER_BUTTON, BUTTON_X0, BUTTON_Y0, BUTTON_X1, BUTTON_Y1, 3, rgb565(30, 60, 120), rgb565(60, 110, 200), 32);
    text_layer_create(LAYER_TEXT);

    Saved saved = {SAVE_VERSION, 0, 0};
    const bool folder = save_folder_open("handheld_examples") == 1;
    // A file of another version (or none) leaves the defaults.
    if (!save_open("saves", &saved, sizeof saved) || saved.version != SAVE_VERSION) saved = {SAVE_VERSION, 0, 0};
    ++saved.starts;
    const char* state = folder && save_write() ? "Saved. Start me again." : "This machine keeps no saves.";
    show(saved, state);
    for (;;) {
        frame_sync();
        if (input.stylus_pressed && input.stylus_x >= BUTTON_X0 && input.stylus_x <= BUTTON_X1 &&
            input.stylus_y >= BUTTON_Y0 && input.stylus_y <= BUTTON_Y1) {
            ++saved.taps;
            state = save_write() ? "Saved. Start me again." : "The save failed: the old file is kept.";
            show(saved, state);
        }
    }
}

}  // namespace saves

int main() { return saves::run(); }
