// typed_echo: helper of the whole keyboard's window test
// (tests/platform/keyboard_window_test.sh). Opens the engine's window and
// runs frames until closed, printing on standard output, one line a frame
// that had any, what the frame's keyboard table holds:
//   typed <text>      the characters typed in the frame (UTF-8)
//   pressed <code>    each key that went down in the frame, by its KEY_ code
#include <cstdio>

#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>

using namespace handheld;

int main() {
    engine_start();
    show_fps = 0;
    for (;;) {
        frame_sync();
        if (keyboard.text[0] != '\0') std::printf("typed %s\n", keyboard.text);
        for (int key = 0; key < KEY_COUNT; ++key)
            if (keyboard_pressed(key)) std::printf("pressed %d\n", key);
        std::fflush(stdout);
    }
}
