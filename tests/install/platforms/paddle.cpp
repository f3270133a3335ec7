// paddle.cpp: an outside game built by handheld_add_game for every platform.
// It reads the pictures its ASSETS put beside it (the folder pictures/) by
// path, as a game does on every platform, and shows what it found: the
// screen green with the ball at the top when both pictures loaded, the ball
// at its size, red when not; and in the bottom-left corner a square, white on
// its first start and blue on a later one, counted in its save folder (the
// browser's storage in a page). It runs until it is closed.
#include <handheld/handheld.h>

#include <cstdlib>

namespace paddle {
using namespace handheld;

constexpr uint16_t GREEN = 0x07E0;
constexpr uint16_t RED = 0xF800;
constexpr uint16_t WHITE = 0xFFFF;
constexpr uint16_t BLUE = 0x001F;
constexpr int16_t BALL_SIDE = 96;  // the side of the test's ball (tour/assets/glow.png)

// A sprite of one colour.
Sprite* show_block(int slot, uint16_t colour, int16_t width, int16_t height, int16_t x, int16_t y) {
    auto* pixels = static_cast<uint16_t*>(std::malloc(width * height * sizeof(uint16_t)));
    for (int i = 0; i < width * height; ++i) pixels[i] = colour;
    return sprite_create(slot, image_make_keyed(pixels, width, height, 1), width, height, x, y);
}

// The game's starts, counted in its save folder: 1 the first time.
uint32_t count_start() {
    static uint32_t starts = 0;
    save_folder_open("paddle");
    save_open("starts", &starts, sizeof starts);
    ++starts;
    save_write();
    return starts;
}

int run() {
    engine_start();
    window_set_caption("paddle");
    Image* ball = image_load("pictures/ball.png");
    Image* spare = image_load("pictures/odd names/ball @2.png");  // a folder within, a name the packer escapes
    const bool found = ball != nullptr && ball->width == BALL_SIDE && ball->height == BALL_SIDE && spare != nullptr;
    show_block(0, found ? GREEN : RED, SCREEN_WIDTH, 320, 120, 160)->depth = 1000;  // behind everything
    if (found) sprite_create(1, ball, BALL_SIDE, BALL_SIDE, 120, 56);
    show_block(2, count_start() == 1 ? WHITE : BLUE, 16, 16, 20, 300);
    for (;;) frame_sync();
}

}  // namespace paddle

int main() { return paddle::run(); }
