// paddle.cpp: an outside game built by handheld_add_game for every platform.
// It reads the pictures its ASSETS put beside it (the folder pictures/) by
// path, as a game does on every platform, and shows what it found: the
// screen green with the ball at the top when both pictures loaded, the ball
// at its size, red when not. It runs until it is closed.
#include <handheld/handheld.h>

#include <cstdlib>

namespace paddle {
using namespace handheld;

constexpr uint16_t GREEN = 0x07E0;
constexpr uint16_t RED = 0xF800;
constexpr int16_t BALL_SIDE = 96;  // the side of the test's ball (tour/assets/glow.png)

// A screen-sized sprite of one colour, behind everything.
void show_verdict(uint16_t colour) {
    auto* pixels = static_cast<uint16_t*>(std::malloc(SCREEN_WIDTH * 320 * sizeof(uint16_t)));
    for (int i = 0; i < SCREEN_WIDTH * 320; ++i) pixels[i] = colour;
    Sprite* back = sprite_create(0, image_make_keyed(pixels, SCREEN_WIDTH, 320, 1), SCREEN_WIDTH, 320, 120, 160);
    back->depth = 1000;
}

int run() {
    engine_start();
    window_set_caption("paddle");
    Image* ball = image_load("pictures/ball.png");
    Image* spare = image_load("pictures/odd names/ball @2.png");  // a folder within, a name the packer escapes
    const bool found = ball != nullptr && ball->width == BALL_SIDE && ball->height == BALL_SIDE && spare != nullptr;
    show_verdict(found ? GREEN : RED);
    if (found) sprite_create(1, ball, BALL_SIDE, BALL_SIDE, 120, 56);
    for (;;) frame_sync();
}

}  // namespace paddle

int main() { return paddle::run(); }
