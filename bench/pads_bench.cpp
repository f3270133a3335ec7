// pads_bench.cpp: what the pads cost a frame. The look for pads that came or
// went (a count of the system's input devices, once a second) against the
// frame period it shares, and the per-frame work with four pads plugged in
// (their events taken, the tables fixed) against a frame with none.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <handheld/platform/event.h>
#include <handheld/platform/input.h>
#include "platform/backend_impl.h"
#include "platform/pads_impl.h"

using namespace handheld;

namespace {

// The cheap count behind every look for pads (on this platform).
void BM_PadsDeviceCount(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pads_device_count());
}
BENCHMARK(BM_PadsDeviceCount);

// One frame's input with `pads` pads plugged in, each moving its stick and
// pressing a button: the pump's pad events, the deferred releases and the update.
void BM_PadsFrame(benchmark::State& state) {
    input_clear();
    const int count = static_cast<int>(state.range(0));
    Event e{};
    for (int p = 0; p < count; ++p) {
        e.kind = EVENT_PAD_ADDED;
        e.pad = static_cast<uint8_t>(p);
        pads_take(e);
    }
    int16_t x = 0;
    for (auto _ : state) {
        input_release_deferred();
        for (int p = 0; p < count; ++p) {
            e.pad = static_cast<uint8_t>(p);
            e.kind = EVENT_PAD_AXIS;
            e.button = 0;
            e.value = x += 997;
            pads_take(e);
            e.kind = (x & 1) ? EVENT_PAD_BUTTON_DOWN : EVENT_PAD_BUTTON_UP;
            e.button = static_cast<uint8_t>(x & 15);
            pads_take(e);
        }
        input_update();
        benchmark::DoNotOptimize(pads[0].axis[0]);
    }
    input_clear();
}
BENCHMARK(BM_PadsFrame)->Arg(0)->Arg(PAD_COUNT);

}  // namespace
