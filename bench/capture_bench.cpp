// capture_bench.cpp: what a recording adds to every frame (one screen encoded
// and written by the GIF writer, as F9's recording does after each frame
// shown) and what one F12 screenshot costs, against the 25 ms of a frame at
// 40 frames per second. frame_share is the part of a frame's 25 ms taken:
// a recording makes no frame late while the game's own work leaves it room.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <handheld/base/screen.h>
#include <handheld/image/gif_write.h>
#include <handheld/image/png_write.h>

using namespace handheld;

namespace {

constexpr int PIXELS = SCREEN_WIDTH * 320;

std::string bench_file(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// The worst case, every pixel a colour of its own (the colour table then
// groups them), or a game's usual screen of a few dozen colours in shapes.
void draw(bool many, int n) {
    for (int i = 0; i < PIXELS; ++i) {
        const int x = i % SCREEN_WIDTH, y = i / SCREEN_WIDTH;
        ScreenBuffer[i] = many ? static_cast<uint16_t>(i * 7 + n * 131)
                               : static_cast<uint16_t>(0x0841u * static_cast<unsigned>(((x + n) / 12 + y / 20) % 40));
    }
}

void frame_share(benchmark::State& state) {
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 40.0, benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

void BM_RecordFrame(benchmark::State& state) {
    const bool many = state.range(0) != 0;
    const std::string path = bench_file("capture_bench.gif");
    GifWriter writer;
    if (!gif_writer_open(writer, path.c_str(), SCREEN_WIDTH, 320)) {
        state.SkipWithError("gif_writer_open failed");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        draw(many, n++);
        state.ResumeTiming();
        if (!gif_writer_add(writer, ScreenBuffer, n % 2 ? 3 : 2)) {
            state.SkipWithError("gif_writer_add failed");
            break;
        }
    }
    state.counters["bytes_per_frame"] = static_cast<double>(writer.bytes) / static_cast<double>(n ? n : 1);
    gif_writer_close(writer);
    std::remove(path.c_str());
    frame_share(state);
}
BENCHMARK(BM_RecordFrame)->ArgName("many_colours")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state) {
    const std::string path = bench_file("capture_bench.png");
    draw(true, 0);
    for (auto _ : state) {
        if (!screen_save_png(path.c_str())) {
            state.SkipWithError("screen_save_png failed");
            break;
        }
    }
    std::remove(path.c_str());
    frame_share(state);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
