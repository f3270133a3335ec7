// frame_loop.cpp: a window and the frame loop, a picture redrawn every frame and a bar moved by
// the time each frame took.
//
// engine_start opens the window; from then on the game calls frame_sync once
// per frame. frame_sync composes every layer and sprite into the screen,
// waits for the frame's deadline (40 frames a second), shows the frame and
// reads the input; between two calls the game changes what the next frame
// shows. Here the game writes the pixels of an RGB565 bitmap layer itself: a
// band of colours that drifts a little every frame, and a white bar that
// crosses it at 80 pixels a second, moved by frame_last_duration so it keeps
// its speed whatever the frame rate. Escape or the close box ends the program.
#include <cstdint>
#include <handheld/handheld.h>

namespace frame_loop {
using namespace handheld;

constexpr uint8_t LAYER_PICTURE = 0;
constexpr int32_t BAR_WIDTH = 24;
constexpr int32_t BAR_SPEED = 80;  // pixels a second

// The band of colours, shifted by `drift`, with the bar over it at bar_x.
void draw(uint16_t* pixels, int32_t drift, int32_t bar_x) {
    for (int32_t y = 0; y < screen_height; ++y)
        for (int32_t x = 0; x < SCREEN_WIDTH; ++x) {
            const bool bar = x >= bar_x && x < bar_x + BAR_WIDTH && y > 140 && y < 180;
            const int32_t wave = (x + y + drift) % 256;
            pixels[y * SCREEN_WIDTH + x] = bar ? rgb565(255, 255, 255) : rgb565(wave, y * 255 / screen_height, 255 - wave);
        }
}

int run() {
    engine_start();  // the window, the input, the sprite table, the clip and the viewport
    window_set_caption("The frame loop");
    layer_create_rgb565(LAYER_PICTURE, SCREEN_WIDTH, static_cast<int16_t>(screen_height), 1);
    auto* pixels = static_cast<uint16_t*>(layers[LAYER_PICTURE].pixels);
    if (!pixels) return 1;
    int32_t drift = 0;
    int32_t bar_millipixels = 0;  // the bar's position in thousandths of a pixel
    for (;;) {
        draw(pixels, drift, bar_millipixels / 1000 - BAR_WIDTH);
        frame_sync();  // compose, pace, present, read the input
        drift = (drift + 2) % 256;
        // Milliseconds times pixels a second: thousandths of a pixel; round the screen and the bar's width.
        bar_millipixels = (bar_millipixels + BAR_SPEED * static_cast<int32_t>(frame_last_duration())) %
                          ((SCREEN_WIDTH + BAR_WIDTH) * 1000);
    }
}

}  // namespace frame_loop

int main() { return frame_loop::run(); }
