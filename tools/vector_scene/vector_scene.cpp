// vector_scene: a screen of every display-list primitive, composed by the
// engine headless and written as PNG at 1:1 and with every pixel doubled.
//
//   vector_scene <out.png> <out_doubled.png>
//
// Top: a fan of plain lines (left) and of antialiased lines (right). Middle:
// bordered rectangles at alphas 32, 24, 16 and 8 over stripes, and a
// gradient. Bottom: outlined and filled circles, one cut by the screen edge.
#include <cstdio>
#include <vector>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/render/vector.h>
#include "tools/common/png_out.h"

using namespace handheld;

namespace {

constexpr int W = SCREEN_WIDTH, H = SCREEN_HEIGHT_MAX;
constexpr uint8_t SCENE = 0;

uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); }

// Rays from (cx, cy) over the upper half turn, every 7.5 degrees.
void fan(int cx, int cy, int length) {
    static const int DX[] = {100, 99, 97, 92, 87, 79, 71, 61, 50, 38, 26, 13, 0};
    for (int i = 0; i <= 24; ++i) {
        const int k = i <= 12 ? i : 24 - i;
        const int dx = (i <= 12 ? DX[k] : -DX[k]) * length / 100;
        const int dy = -DX[12 - k] * length / 100;
        vector_add_line(SCENE, cx, cy, cx + dx, cy + dy, rgb(255, 230 - 6 * i, 90 + 6 * i), 32);
    }
}

void build_scene() {
    vector_layer_create(SCENE);
    fan(60, 112, 55);
    fan(180, 112, 55);
    vector_add_line(SCENE, 4, 118, 236, 122, rgb(120, 200, 255), 32);
    // Stripes behind the rectangles so their alpha shows.
    for (int x = 8; x < 232; x += 16) vector_add_rect(SCENE, x, 130, x + 7, 205, 0, COLOUR_KEY, rgb(70, 70, 90), 32);
    const int alphas[] = {32, 24, 16, 8};
    for (int i = 0; i < 4; ++i) {
        const int x = 10 + i * 40;
        vector_add_rect(SCENE, x, 136 + i * 6, x + 46, 176 + i * 6, static_cast<uint8_t>(1 + i), rgb(255, 255, 255),
                        rgb(220, 60 + 40 * i, 40), static_cast<uint8_t>(alphas[i]));
    }
    vector_add_gradient(SCENE, 180, 132, 232, 204, rgb(30, 60, 200), rgb(255, 200, 40), 32);
    vector_add_rect(SCENE, 8, 188, 60, 204, 2, rgb(90, 230, 120), COLOUR_KEY, 32);
    vector_add_circle(SCENE, 36, 262, 26, rgb(255, 255, 255), COLOUR_KEY, 32);
    vector_add_circle(SCENE, 100, 262, 26, rgb(255, 255, 255), rgb(200, 40, 120), 32);
    vector_add_circle(SCENE, 160, 262, 18, rgb(255, 220, 0), rgb(255, 220, 0), 32);
    vector_add_circle(SCENE, 160, 300, 6, rgb(120, 200, 255), rgb(40, 80, 160), 32);
    vector_add_circle(SCENE, 228, 270, 30, rgb(90, 230, 120), rgb(20, 90, 50), 32);
    vector_add_circle(SCENE, 20, 306, 0, rgb(255, 255, 255), COLOUR_KEY, 32);
}

std::vector<uint16_t> frame(uint8_t antialias) {
    line_antialias = antialias;
    compose_frame(0, DEPTH_COUNT - 1);
    return std::vector<uint16_t>(ScreenBuffer, ScreenBuffer + W * H);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vector_scene <out.png> <out_doubled.png>\n");
        return 2;
    }
    screen_height = H;
    screen_state_reset();
    background_colour = rgb(16, 18, 32);
    build_scene();
    const std::vector<uint16_t> plain = frame(0);
    std::vector<uint16_t> scene = frame(1);
    // The plain fan on the left half of the top band, antialiased lines elsewhere.
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < W / 2; ++x) scene[y * W + x] = plain[y * W + x];
    layer_free_all();
    return png_write_rgb(argv[1], rgb_from_565(scene.data(), W, H, 1)) &&
                   png_write_rgb(argv[2], rgb_from_565(scene.data(), W, H, 2))
               ? 0
               : 1;
}
