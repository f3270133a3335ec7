// frame_pacing: runs an empty scene through the frame loop in a real window
// and logs when each frame was shown, for bench/pacing.sh.
//   frame_pacing [frames] [--pattern]
// Prints one line per frame, "frame <n> <shown tick> <microseconds>", where the
// shown tick is the frame loop's last clock read (the one that met the
// deadline, just before the present) and the microseconds are taken when
// frame_sync returned; then
// "cpu <process CPU microseconds> wall <microseconds>" measured from the end
// of the first frame (which waits 32 ms) to the end of the last. --pattern
// shows a test picture instead of the black screen, for a screenshot.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include "platform/backend_impl.h"

using namespace handheld;

namespace {

// The frame loop's clock, remembering its last reading.
uint32_t last_tick;
uint32_t logged_ticks() { return last_tick = frame_ticks(); }

uint64_t monotonic_us() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

uint64_t cpu_us() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// Colour bars over a gradient, with a one-pixel white frame at the screen's edge.
void show_pattern() {
    layer_create_rgb565(0, SCREEN_WIDTH, 320, 1);
    auto* p = static_cast<uint16_t*>(layers[0].pixels);
    const uint16_t bars[] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF};
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            uint16_t c = y < 160 ? bars[x * 6 / SCREEN_WIDTH] : static_cast<uint16_t>((x >> 3) << 11 | (y >> 3) << 5);
            if (x == 0 || y == 0 || x == SCREEN_WIDTH - 1 || y == 319) c = 0xFFFF;
            p[y * SCREEN_WIDTH + x] = c;
        }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 201;
    bool pattern = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pattern") == 0)
            pattern = true;
        else
            frames = std::atoi(argv[i]);
    }
    frame_seams.get_ticks = logged_ticks;
    engine_start();
    show_fps = 0;
    if (pattern) show_pattern();
    uint64_t cpu_start = 0, wall_start = 0;
    for (int n = 1; n <= frames; ++n) {
        frame_sync();
        const uint64_t now = monotonic_us();
        std::printf("frame %d %u %llu\n", n, last_tick, static_cast<unsigned long long>(now));
        if (n == 1) {
            cpu_start = cpu_us();
            wall_start = now;
        }
    }
    std::printf("cpu %llu wall %llu\n", static_cast<unsigned long long>(cpu_us() - cpu_start),
                static_cast<unsigned long long>(monotonic_us() - wall_start));
    return 0;
}
