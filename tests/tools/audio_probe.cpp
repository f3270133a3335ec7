// audio_probe: helper of the no-sound-device test (tests/audio/no_audio_test.sh).
//
//   audio_probe time    open the sound device as a game does and print one
//                       line: whether it opened and how long audio_open took
//   audio_probe window  open the engine's window with the frame-rate overlay
//                       on (read by fps_overlay read), open the sound device
//                       and keep a tone looping, and run frames until closed
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <handheld/audio/audio.h>
#include <handheld/platform/frame.h>
#include <handheld/text/console.h>

using namespace handheld;

namespace {

int time_open() {
    const auto start = std::chrono::steady_clock::now();
    const bool opened = audio_open();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("audio_open: %s after %.1f ms\n", opened ? "opened" : "silent", took.count());
    audio_close();
    return 0;
}

// A quiet 440 Hz tone of a tenth of a second, looped: the mixer works every buffer.
[[noreturn]] void run_window() {
    engine_start();
    console_init(0);
    show_fps = 1;
    audio_open();
    std::vector<int16_t> tone(AUDIO_RATE / 10);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(2000 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / AUDIO_RATE));
    sound_play(sound_from_pcm(tone.data(), static_cast<int32_t>(tone.size()), 1), AUDIO_VOLUME_MAX, AUDIO_PAN_CENTRE, true);
    for (;;) frame_sync();  // Escape or the close box ends the process
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "time") == 0) return time_open();
    if (argc == 2 && std::strcmp(argv[1], "window") == 0) run_window();
    return std::fprintf(stderr, "usage: audio_probe time | audio_probe window\n"), 2;
}
