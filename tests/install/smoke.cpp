// smoke.cpp: an outside program on the installed engine. It draws a sprite
// and runs a few frames on a virtual clock (the frame loop's seams), so no
// frame waits in real time, then checks the sprite reached the screen.
#include <cstdio>
#include <cstdlib>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/sprite.h>

using namespace handheld;

namespace {

// Each reading of the clock moves it on by a millisecond, as a real clock
// would while the frame loop spins out the last millisecond before a frame.
uint32_t now_ms = 0;
uint32_t virtual_ticks() { return now_ms++; }
void virtual_delay(uint32_t ms) { now_ms += ms; }

}  // namespace

int main() {
    frame_seams.get_ticks = virtual_ticks;
    frame_seams.delay = virtual_delay;
    engine_start();
    auto* pixels = static_cast<uint16_t*>(std::malloc(32 * 32 * sizeof(uint16_t)));
    for (int i = 0; i < 32 * 32; ++i) pixels[i] = 0xFFE0;  // yellow
    Image* picture = image_make_keyed(pixels, 32, 32, 1);
    if (picture == nullptr || sprite_create(0, picture, 32, 32, 120, 160) == nullptr) return 1;
    for (int frame = 0; frame < 3; ++frame) frame_sync();
    if (ScreenBuffer[160 * SCREEN_WIDTH + 120] != 0xFFE0) {
        std::puts("the sprite was not drawn");
        return 1;
    }
    std::puts("outside game: ok");
    return 0;
}
