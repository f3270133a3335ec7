// frame_test.cpp: start-up, the frame loop's pacing, statistics, timers,
// event intake, window snapping and presentation, on the dummy video driver
// with the virtual clock.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/events_impl.h"
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"
#include "platform/backend_impl.h"
#include <handheld/render/layer.h>
#include "support/virtual_clock.h"
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// Runs the engine on a virtual clock, so times can be checked to the exact millisecond. Each
// fixture test starts the engine afresh, queues events or moves the clock through virtual_clock,
// calls frame_sync, and then reads the engine's globals or the SDL surface. Those globals are
// shared by the engine and the tests, so a test that loops over cases has to put back whatever its
// next case depends on.
class FrameTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        virtual_clock::start_engine();
    }

    // Run n frames; the clock (ms) right after each one.
    static std::vector<uint32_t> run_frames(int n) {
        std::vector<uint32_t> shown;
        for (int i = 0; i < n; ++i) {
            frame_sync();
            shown.push_back(virtual_clock::now_ms());
        }
        return shown;
    }

    // The pitch is in bytes, so the row offset is added to a byte pointer before the cast, and x
    // then counts 16-bit pixels. This holds on the 16-bit surface that start-up gives here, not on
    // a 32-bit one.
    static uint16_t surface_pixel(int x, int y) {
        SDL_Surface* s = SDL_GetVideoSurface();
        return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
};

// The engine opens at 480 x 640 and drops to 240 x 320 inside the first frame_sync. That is why
// many later tests call frame_sync once before they do anything else: it gets the shrink and the
// longer first wait out of the way.
TEST_F(FrameTest, StartsDoubledAndShrinksOnTheFirstFrame) {
    EXPECT_EQ(window_doubled, 1);
    EXPECT_EQ(screen_height, 320);
    ASSERT_NE(video_surface, nullptr);
    EXPECT_EQ(video_surface->w, 480);
    EXPECT_EQ(video_surface->h, 640);
    EXPECT_EQ(video_surface->format->BitsPerPixel, 16);
    frame_sync();
    EXPECT_EQ(window_doubled, 0);
    EXPECT_EQ(video_surface->w, 240);
    EXPECT_EQ(video_surface->h, 320);
    EXPECT_EQ(border_width, 0);  // the dummy driver's window has no decorations
    EXPECT_EQ(border_height, 0);
    // The first frame waits 32 ms, every later one a period.
    const uint32_t first = virtual_clock::now_ms();
    EXPECT_EQ(first, 32u);
    const auto shown = run_frames(3);
    // The clock reads 32 after the first frame, so the next three end at 57, 82 and 107 ms.
    EXPECT_EQ(shown[0], first + 25);
    EXPECT_EQ(shown[2], first + 75);
}

TEST_F(FrameTest, StartUpSettings) {
    // Rectangles hold inclusive corners: x1 is 239 and y1 is 319 on a 240 x 320 screen.
    EXPECT_EQ(clip_rects[0].x0, 0);
    EXPECT_EQ(clip_rects[0].x1, 239);
    EXPECT_EQ(clip_rects[0].y1, 319);
    EXPECT_EQ(viewport.x1, 239);
    EXPECT_EQ(viewport.y1, 319);
    EXPECT_EQ(fade_rect.x1, 239);
    EXPECT_EQ(fade_rect.y1, 319);
    // Level 32 is the unfaded end of the scale; fade_to_colour counts from here down to 0.
    EXPECT_EQ(fade_level, 32);
    EXPECT_EQ(fade_depth, 0);
    EXPECT_EQ(clear_background, 1);
    EXPECT_EQ(auto_compose, 1);
    EXPECT_EQ(input.stylus_x, 120);
    EXPECT_EQ(input.stylus_y, 160);
    const char* caption = nullptr;
    // SDL hands back a pointer to its own string through a char**, hence the cast; the caller does
    // not free it.
    SDL_WM_GetCaption(const_cast<char**>(&caption), nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption, "engine_tests");
}

// A sample is 8000 / dt + 4 in integer arithmetic, so 25 ms gives 324 and 33 ms gives 242 + 4 =
// 246. A full ring of 64 is summed and shifted right by 9: 64 * 404 = 25856 gives 50. At 32 frames
// half a ring is summed and the shifted result doubled, so the bit lost in the shift costs two: at
// 50 fps, 254 + 31 * 404 = 12778 gives 24, shown as 48.
TEST_F(FrameTest, StatisticsAverageTheLast64Frames) {
    // The first frame comes 32 ms after a clock start of 0: sample 8000 / 32 + 4.
    struct Case {
        uint16_t fps;
        uint32_t period, sample, first_average, steady;
    };
    const Case cases[] = {
        {40, 25, 324, 2 * ((254 + 31 * 324) >> 9), 40},
        {50, 20, 404, 2 * ((254 + 31 * 404) >> 9), 50},
        {30, 33, 246, 2 * ((254 + 31 * 246) >> 9), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // Clock and frame state both start over for each case. The expected values need the 254
        // sample in slot 0 and an empty ring behind it; samples left from the previous rate would
        // spoil the first average.
        virtual_clock::install();
        frame_state_reset();
        frame_set_rate(c.fps);
        EXPECT_EQ(frame_period, c.period);
        const auto shown = run_frames(31);
        // The initial 40 stands at each of the three rates until the 32nd frame, which is the
        // single frame_sync after these checks.
        EXPECT_EQ(measured_fps, 40u) << "no average before 32 frames";
        for (size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i] - shown[i - 1], c.period);
        EXPECT_EQ(fps_samples[0], 254u);
        EXPECT_EQ(fps_samples[30], c.sample);
        frame_sync();
        EXPECT_EQ(measured_fps, c.first_average);
        // This makes 96 frames in all, enough to overwrite the odd 254 in slot 0, so the whole
        // ring now holds the steady sample.
        run_frames(64);
        EXPECT_EQ(measured_fps, c.steady);
        for (uint32_t s : fps_samples) EXPECT_EQ(s, c.sample);
    }
    EXPECT_EQ(64 * 324 >> 9, 40);
}

TEST_F(FrameTest, PacingSleepsAllButTheLastMillisecondThenNapsAndNeverCatchesUp) {
    run_frames(2);
    // These counters keep running from start-up, so the test works with differences. delay_calls
    // includes the naps, which is why naps are subtracted below to find the one real delay.
    const uint32_t calls = virtual_clock::delay_calls;
    const uint32_t slept = virtual_clock::delayed_ms;
    const uint32_t naps = virtual_clock::naps;
    const uint32_t reads = virtual_clock::clock_reads;
    uint32_t before = virtual_clock::now_ms();
    frame_sync();
    // One delay of 24 ms, then naps of 0 ms through the last millisecond
    // (each 0.1 ms long on this clock): the clock is read once more than the
    // wait slept, never spun on.
    EXPECT_EQ(virtual_clock::delay_calls - calls - (virtual_clock::naps - naps), 1u);
    EXPECT_EQ(virtual_clock::delayed_ms - slept, 24u);
    EXPECT_GE(virtual_clock::naps - naps, 1u);
    EXPECT_LE(virtual_clock::naps - naps, 10u);
    EXPECT_LE(virtual_clock::clock_reads - reads, virtual_clock::delay_calls - calls + 2);
    EXPECT_EQ(virtual_clock::now_ms() - before, 25u);

    // A frame made 60 ms late by game work is shown at once; the next one is
    // a whole period after it, not sooner.
    before = virtual_clock::now_ms();
    // The deadline was 25 ms after the last frame, so at 60 ms it is long past and frame_sync does
    // not wait. The next deadline is counted from the late frame: keeping to the old schedule of
    // 25, 50, 75 would put the next frame just 15 ms later instead of 25.
    virtual_clock::advance(60);
    frame_sync();
    const uint32_t late = virtual_clock::now_ms();
    EXPECT_EQ(late - before, 60u);
    frame_sync();
    EXPECT_EQ(virtual_clock::now_ms() - late, 25u);
}

// With a quit request waiting, frame_sync returns without a delay and leaves next_deadline alone,
// yet still records a sample. The clock has not moved, so dt is 0; the sample uses the current
// period instead, which avoids a division by zero: 8000 / 25 + 4 = 324, or 8004 at a period of 1
// ms.
TEST_F(FrameTest, WaitingQuitRequestSkipsTheWaitAndCountsAZeroFrameAsOnePeriod) {
    run_frames(2);
    const uint32_t deadline = next_deadline;
    const uint32_t calls = virtual_clock::delay_calls;
    const uint32_t before = virtual_clock::now_ms();
    virtual_clock::quit_waiting = 1;
    frame_sync();  // the third frame: ring slot 2
    EXPECT_EQ(virtual_clock::delay_calls, calls);
    EXPECT_EQ(virtual_clock::now_ms(), before);
    EXPECT_EQ(next_deadline, deadline);
    EXPECT_EQ(fps_samples[2], 8000u / 25 + 4);  // dt was 0
    EXPECT_EQ(frame_fps_sample(0), 324u);
    frame_set_rate(1000);
    EXPECT_EQ(frame_fps_sample(0), 8004u);
}

// The rate is held to 1..1000 and the period is 1000 / rate, rounded down, so 30 fps gives 33 ms.
// The limits keep the division defined for a rate of 0 and the period at 1 ms or more for a rate
// of 5000.
TEST_F(FrameTest, FrameSetRate) {
    struct Case {
        uint16_t fps;
        uint32_t rate, period;
    };
    const Case cases[] = {{50, 50, 20}, {30, 30, 33}, {40, 40, 25}, {1000, 1000, 1}, {1, 1, 1000}, {0, 1, 1000},
                          {5000, 1000, 1}};
    for (const Case& c : cases) {
        frame_set_rate(c.fps);
        EXPECT_EQ(frame_rate, c.rate) << c.fps;
        EXPECT_EQ(frame_period, c.period) << c.fps;
    }
}

TEST_F(FrameTest, TimersAdvanceByModeOnce) {
    frame_set_rate(50);  // 20 ms frames: fixed timers still count 25
    // The first frame lasts 32 ms, so it is run before the timers are set. The ten measured frames
    // then last 20 ms each: 200 ms for the real-time timers, and 10 * 25 = 250 for the fixed one.
    frame_sync();
    frame_timers[0] = {TIMER_STOPPED, 7};
    frame_timers[1] = {TIMER_FIXED, 0};
    frame_timers[2] = {1, 0};
    frame_timers[3] = {200, 100};
    run_frames(10);
    EXPECT_EQ(frame_timers[0].elapsed, 7u);
    EXPECT_EQ(frame_timers[1].elapsed, 250u);
    EXPECT_EQ(frame_timers[2].elapsed, 200u);
    EXPECT_EQ(frame_timers[3].elapsed, 300u);
    for (int i = 4; i < FRAME_TIMER_COUNT; ++i) EXPECT_EQ(frame_timers[i].elapsed, 0u);
}

std::vector<int> progress_seen;
// The callback makes the frame call itself. That call is what moves the transition's timer on, so
// a callback without it would leave the progress where it was.
void record_progress(uint8_t progress) {
    progress_seen.push_back(progress);
    frame_sync();
}

// Progress is 32 * elapsed / duration, rounded down and capped at 32, with elapsed growing by 25
// per frame whatever the rate. For 30 ms the steps are 0, then 32 * 25 / 30 = 26, then 32. A
// duration of 0 still makes one call, with the final value. Timer 15 is taken over for this and is
// left in fixed mode, so code that calls timed_transition cannot keep its own count there.
TEST_F(FrameTest, TimedTransitionStepsByFixedTimerTime) {
    struct Case {
        uint16_t duration;
        uint16_t fps;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {100, 40, {0, 8, 16, 24, 32}},
        {100, 20, {0, 8, 16, 24, 32}},  // timer time, not real time
        {0, 40, {32}},
        {30, 40, {0, 26, 32}},
    };
    for (const Case& c : cases) {
        progress_seen.clear();
        frame_set_rate(c.fps);
        timed_transition(c.duration, record_progress);
        EXPECT_EQ(progress_seen, c.expected) << c.duration;
        EXPECT_EQ(frame_timers[15].mode, TIMER_FIXED);
    }
}

std::vector<int> fade_levels_seen;
// The hook's argument is ignored; what matters is the global fade_level at the moment the frame is
// composed.
void record_fade_level(int) { fade_levels_seen.push_back(fade_level); }

// A fade shows a frame at each level while the level is still within 0..32, then one more frame at
// the exact end value. When the step divides 32 the end therefore appears twice: step 16 gives 32,
// 16, 0, 0. With step 10 the level after 2 would be below 0, so the closing frame supplies the 0.
TEST_F(FrameTest, FadesStepOneFramePerLevel) {
    // A vector layer draws nothing but calls the hook once per frame.
    const LayerDesc vector = {LAYER_VECTOR, 0, 0, 0, 0, 0};
    layer_create_from_desc(0, &vector, nullptr, nullptr, nullptr);
    layer_render_hook = record_fade_level;
    struct Case {
        bool to_colour;
        uint8_t step;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {true, 16, {32, 16, 0, 0}},
        {true, 10, {32, 22, 12, 2, 0}},
        {true, 32, {32, 0, 0}},
        {false, 16, {0, 16, 32, 32}},
        {false, 10, {0, 10, 20, 30, 32}},
    };
    for (const Case& c : cases) {
        fade_levels_seen.clear();
        if (c.to_colour)
            fade_to_colour(c.step);
        else
            fade_from_colour(c.step);
        EXPECT_EQ(fade_levels_seen, c.levels) << c.to_colour << " " << int(c.step);
    }
}

// The width alone decides, with the limit at 360, halfway between 240 and 480: 359 gives the small
// window and 360 the doubled one. Height is ignored, so 1000 x 100 doubles and 300 x 900 does not.
// When several resizes arrive in one pump the last one wins.
TEST_F(FrameTest, ResizeSnapsToOneOfTwoSizes) {
    frame_sync();
    struct Case {
        std::vector<std::pair<int, int>> resizes;  // in one pump; the last counts
        uint8_t doubled;
        int w, h;
    };
    const Case cases[] = {
        {{{360, 480}}, 1, 480, 640}, {{{359, 480}}, 0, 240, 320}, {{{1000, 100}}, 1, 480, 640},
        {{{240, 320}}, 0, 240, 320}, {{{1000, 100}, {300, 900}}, 0, 240, 320}, {{{200, 200}, {361, 200}}, 1, 480, 640},
    };
    for (const Case& c : cases) {
        for (auto [w, h] : c.resizes) virtual_clock::resize(w, h);
        frame_sync();
        EXPECT_EQ(window_doubled, c.doubled) << c.resizes.back().first;
        EXPECT_EQ(video_surface->w, c.w) << c.resizes.back().first;
        EXPECT_EQ(video_surface->h, c.h) << c.resizes.back().first;
        const WindowRect r = window_get_rect();
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
    }
}

TEST_F(FrameTest, PointerIsHalvedInTheDoubledWindow) {
    frame_sync();
    struct Case {
        int resize_width;
        uint16_t x, y;
        int16_t raw_x, raw_y;
    };
    const Case cases[] = {
        {1000, 479, 639, 239, 319}, {1000, 0, 1, 0, 0}, {100, 239, 319, 239, 319}, {100, 17, 3, 17, 3},
    };
    for (const Case& c : cases) {
        virtual_clock::resize(c.resize_width, 100);
        // The resize gets a frame of its own, so the window size is settled before the motion is
        // scaled. Halving rounds down: 479 becomes 239 and 1 becomes 0.
        frame_sync();
        virtual_clock::mouse_motion(c.x, c.y);
        frame_sync();
        EXPECT_EQ(raw_input.raw_x, c.raw_x) << c.x;
        EXPECT_EQ(raw_input.raw_y, c.raw_y) << c.y;
    }
}

TEST_F(FrameTest, EventIntakeFillsRawInput) {
    struct Case {
        uint16_t sym;
        int slot;
    };
    const Case keys[] = {{KEY_UP, BUTTON_UP},         {KEY_DOWN, BUTTON_DOWN},     {KEY_RIGHT, BUTTON_RIGHT},
                         {KEY_LEFT, BUTTON_LEFT},     {KEY_RETURN, BUTTON_RETURN}, {KEY_RSHIFT, BUTTON_RSHIFT},
                         {KEY_M, BUTTON_MUTE},        {KEY_C, BUTTON_MARKS},       {KEY_LSHIFT, -1},            {KEY_A, -1},
                         {KEY_SPACE, -1}};
    for (const Case& k : keys) {
        // A slot of -1 marks a key that has no button; the loop below then expects no slot to
        // change.
        EXPECT_EQ(events_key_slot(k.sym), k.slot) << k.sym;
        input_clear();
        virtual_clock::key_down(k.sym);
        EXPECT_EQ(events_pump(), -1);
        for (int slot = 0; slot < BUTTON_COUNT; ++slot) {
            // The code slot rests at CODE_NONE, not at 0, so it needs its own expected value.
            const uint8_t expected = slot == k.slot ? 1 : (slot == BUTTON_CODE ? CODE_NONE : 0);
            EXPECT_EQ(raw_input.raw_key[slot], expected) << k.sym << " slot " << slot;
        }
        // Let go in a later frame's pump: at once; in the same pump: a frame later.
        input_release_deferred();
        virtual_clock::key_up(k.sym);
        events_pump();
        if (k.slot >= 0) {
            EXPECT_EQ(raw_input.raw_key[k.slot], 0);
            virtual_clock::key_down(k.sym);
            virtual_clock::key_up(k.sym);
            events_pump();
            EXPECT_EQ(raw_input.raw_key[k.slot], 1);
            EXPECT_EQ(raw_input.key_release_pending[k.slot], 2);
            input_release_deferred();
            EXPECT_EQ(raw_input.raw_key[k.slot], 0);
        }
    }

    // The stylus: left button only; a release in the press's pump is deferred.
    struct Stylus {
        std::vector<int> buttons;  // +b down, -b up, in one pump
        // A pending value of 1 means pressed in this pump, and 2 means released in it as well,
        // with the release still to come. Deferring keeps a quick tap visible for one frame;
        // applied at once, the press would be gone before input looked at it. A new press in the
        // same pump cancels the waiting release, taking 2 back to 1.
        uint8_t down, pending;
    };
    const Stylus pumps[] = {
        {{+1}, 1, 1}, {{+1, -1}, 1, 2}, {{+1, -1, +1}, 1, 1}, {{+3}, 0, 0}, {{+2, -2}, 0, 0}, {{-1}, 0, 0},
    };
    for (const Stylus& p : pumps) {
        input_clear();
        for (int b : p.buttons) virtual_clock::mouse_button(b > 0, static_cast<uint8_t>(b > 0 ? b : -b));
        events_pump();
        EXPECT_EQ(raw_input.raw_stylus_down, p.down) << p.buttons.size();
        EXPECT_EQ(raw_input.release_pending, p.pending) << p.buttons.size();
    }

    // Held from an earlier frame, released now: immediate.
    input_clear();
    // The flag is set by hand while release_pending stays 0, which is the state of a stylus held
    // since an earlier frame.
    raw_input.raw_stylus_down = 1;
    virtual_clock::mouse_button(false);
    events_pump();
    EXPECT_EQ(raw_input.raw_stylus_down, 0);
}

TEST_F(FrameTest, DeferredReleaseReachesInputOneFrameLater) {
    frame_sync();
    virtual_clock::mouse_motion(10, 20);
    virtual_clock::mouse_button(true);
    virtual_clock::mouse_button(false);
    frame_sync();
    EXPECT_EQ(input.stylus_pressed, 1);
    EXPECT_EQ(input.stylus_down, 1);
    EXPECT_EQ(input.stylus_x, 10);
    // No new event is queued here; the release seen now is the one held back from the previous
    // frame.
    frame_sync();
    EXPECT_EQ(input.stylus_released, 1);
    EXPECT_EQ(input.stylus_down, 0);
}

// A touch: the press arrives without a motion before it, wherever the
// pointer last was; the stylus is at the press in the frame that sees it,
// in the doubled window and 1:1, and a drag then follows the finger.
TEST_F(FrameTest, PressWithoutMotionPlacesTheStylus) {
    struct Case {
        int resize_width;
        uint16_t x, y;
        int16_t stylus_x, stylus_y;
    };
    const Case cases[] = {{1000, 300, 500, 150, 250}, {100, 17, 203, 17, 203}};
    for (const Case& c : cases) {
        virtual_clock::resize(c.resize_width, 100);
        // The pointer is parked far from the press, so a stylus position taken from the last
        // motion would fail the checks below.
        virtual_clock::mouse_motion(3, 3);
        frame_sync();
        virtual_clock::touch_down(c.x, c.y);
        virtual_clock::mouse_button(false);
        frame_sync();
        EXPECT_EQ(input.stylus_pressed, 1);
        EXPECT_EQ(input.stylus_x, c.stylus_x) << c.x;
        EXPECT_EQ(input.stylus_y, c.stylus_y) << c.y;
        frame_sync();
        EXPECT_EQ(input.stylus_released, 1);

        virtual_clock::touch_down(c.x, c.y);
        frame_sync();
        virtual_clock::mouse_motion(static_cast<uint16_t>(c.x + 4), c.y);
        frame_sync();
        // A width above 480 stands for the doubled window, which is true of the two widths used
        // here. The 4-pixel drag is then 4 >> 1 = 2 screen pixels, or 4 at 1:1.
        EXPECT_EQ(input.stylus_x, c.stylus_x + (4 >> (c.resize_width > 480))) << c.x;
        virtual_clock::mouse_button(false);
        frame_sync();
        EXPECT_EQ(input.stylus_down, 0);
    }
}

TEST_F(FrameTest, EscapeAndQuitEndTheProcessWithStatusZero) {
    frame_sync();
    struct Case {
        const char* name;
        void (*script)();
    };
    const Case cases[] = {
        {"escape", [] { virtual_clock::key_down(KEY_ESCAPE); }},
        {"quit", [] { virtual_clock::quit(); }},
        {"escape after other events",
         [] {
             virtual_clock::mouse_motion(5, 5);
             virtual_clock::key_down(KEY_UP);
             virtual_clock::key_down(KEY_ESCAPE);
         }},
    };
    for (const Case& c : cases) {
        c.script();
        EXPECT_EQ(exit_status_of([] { frame_sync(); }), 0) << c.name;
        // Events still in the queue would otherwise be taken up by the next case.
        virtual_clock::events.clear();
    }
    // A long animation ends at its next frame call.
    int frames = 0;
    // The lambda counts by reference and the count is read after the exit, so exit_status_of has
    // to return here with this function's variables intact. Escape is queued once 500 frames are
    // done; the following frame_sync does not return, so the count stays at 500.
    const int status = exit_status_of([&] {
        for (;; ++frames) {
            if (frames == 500) virtual_clock::key_down(KEY_ESCAPE);
            frame_sync();
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 500);
}

TEST_F(FrameTest, WindowCloseComesBackAsQuit) {
    frame_sync();
    frame_seams.poll_event = frame_poll_event;  // the window system's own queue
    // window_close only posts the request, and the process ends in the next frame_sync.
    // window_close_and_exit, checked after it, needs no frame call from the caller.
    window_close();
    EXPECT_EQ(exit_status_of([] { frame_sync(); }), 0);
    EXPECT_EQ(exit_status_of([] { window_close_and_exit(); }), 0);
}

TEST_F(FrameTest, FailedVideoStartEndsWithStatusOne) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = driver ? driver : "";
    // SDL is shut down first, so that engine_start has to initialise video again and meets the
    // unknown driver name.
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStdout();
    const int status = exit_status_of([] { engine_start(); });
    const std::string out = testing::internal::GetCapturedStdout();
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_EQ(status, 1);
    // rfind with position 0 is a starts-with test; the rest of the line is SDL's own error text,
    // which is left unchecked.
    EXPECT_EQ(out.rfind("Loading...\nUnable to init SDL: ", 0), 0u) << out;
}

TEST_F(FrameTest, PresentCopiesByTheSurfacePitch) {
    frame_sync();
    clear_background = 0;  // keep the pattern through compose_frame
    // The product wraps at 32 bits and its upper half is kept, so neighbouring pixels differ
    // widely and a picture shifted by a column or a row shows up as wrong.
    for (int i = 0; i < SCREEN_WIDTH * 320; ++i) ScreenBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    for (int doubled = 0; doubled <= 1; ++doubled) {
        SCOPED_TRACE(doubled);
        virtual_clock::resize(doubled ? 480 : 240, 640);
        frame_sync();
        ASSERT_EQ(window_doubled, doubled);
        SDL_Surface* s = SDL_GetVideoSurface();
        ASSERT_EQ(s->w, 240 << doubled);
        EXPECT_GE(s->pitch, s->w * 2);
        // Mismatches are counted and checked once; a check per pixel could print up to 480 * 640 =
        // 307200 failures.
        int wrong = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                wrong += surface_pixel(x, y) != ScreenBuffer[(y >> doubled) * SCREEN_WIDTH + (x >> doubled)];
        EXPECT_EQ(wrong, 0);
    }
}

// On a 32-bit display the surface takes the display's format and the
// engine converts each pixel itself: every RGB565 value must come out as
// SDL's own 16- to 32-bit conversion gives it, 1:1 and doubled, whatever
// the channel order, with rows addressed by the surface's pitch.
TEST_F(FrameTest, WideSurfaceShowsWhatSdlsConversionShows) {
    // 40503 is odd, so the low 16 bits of the product run through all 65536 values before
    // repeating. The 240 x 320 screen has 76800 pixels, enough to hold each RGB565 value at least
    // once.
    for (int i = 0; i < SCREEN_WIDTH * 320; ++i) ScreenBuffer[i] = static_cast<uint16_t>(i * 40503u);
    // This surface wraps ScreenBuffer without copying it, and freeing it later leaves the buffer
    // alone.
    SDL_Surface* screen = SDL_CreateRGBSurfaceFrom(ScreenBuffer, SCREEN_WIDTH, 320, 16, SCREEN_WIDTH * 2, 0xF800,
                                                   0x07E0, 0x001F, 0);
    ASSERT_NE(screen, nullptr);
    struct Format {
        uint32_t r, g, b;
    };
    // The masks vary both the order of the channels and their place in the word; the third format
    // leaves the low byte unused instead of the high one.
    const Format formats[] = {{0xFF0000, 0xFF00, 0xFF}, {0xFF, 0xFF00, 0xFF0000}, {0xFF000000, 0xFF0000, 0xFF00}};
    for (const Format& f : formats) {
        for (int doubled = 0; doubled <= 1; ++doubled) {
            SCOPED_TRACE(testing::Message() << std::hex << f.r << " doubled " << doubled);
            // video_convert is called directly, with no resize event, so the flag that selects
            // doubling is set by hand.
            window_doubled = static_cast<uint8_t>(doubled);
            const int w = 240 << doubled, h = 320 << doubled;
            // A pitch wider than the row, as a window system may give.
            SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, w + 3, h, 32, f.r, f.g, f.b, 0);
            SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, f.r, f.g, f.b, 0);
            ASSERT_NE(wide, nullptr);
            ASSERT_NE(expected, nullptr);
            // SDL_BlitSurface converts but does not scale, so the reference picture is doubled in
            // 16 bits first and converted afterwards.
            if (doubled) {
                SDL_Surface* big = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(big->pixels) + y * big->pitch)[x] =
                            ScreenBuffer[(y >> 1) * SCREEN_WIDTH + (x >> 1)];
                SDL_BlitSurface(big, nullptr, expected, nullptr);
                SDL_FreeSurface(big);
            } else {
                SDL_BlitSurface(screen, nullptr, expected, nullptr);
            }
            ASSERT_TRUE(video_convert(wide, 320));
            // Bits outside the three channels carry no colour and may differ between the two
            // converters, so they are masked out.
            const uint32_t rgb = f.r | f.g | f.b;
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto row = [&](SDL_Surface* s) {
                        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                    };
                    wrong += (row(wide)[x] & rgb) != (row(expected)[x] & rgb);
                }
            EXPECT_EQ(wrong, 0);
            SDL_FreeSurface(wide);
            SDL_FreeSurface(expected);
        }
    }
    SDL_FreeSurface(screen);
}

// Under X11 a display of 4 bytes a pixel gets a surface of its own format;
// Windows keeps the 16-bit surface on every display.
TEST(FrameVideo, DisplayFormatPicksTheSurfaceDepth) {
    struct Case {
        uint8_t bits, bytes;
        int asked;
    };
#ifdef _WIN32
    constexpr int WIDE = 16;
#else
    constexpr int WIDE = 32;
#endif
    // Bytes per pixel decide, not bits: 24 bits stored in 4 bytes takes the wide surface, while 24
    // bits packed in 3 bytes stays at 16. A null format also gives 16.
    const Case cases[] = {{32, 4, WIDE}, {24, 4, WIDE}, {16, 2, 16}, {15, 2, 16}, {24, 3, 16}, {8, 1, 16}};
    for (const Case& c : cases) {
        SDL_PixelFormat f{};
        f.BitsPerPixel = c.bits;
        f.BytesPerPixel = c.bytes;
        EXPECT_EQ(video_mode_bits(&f), c.asked) << int{c.bits} << " bits, " << int{c.bytes} << " bytes";
    }
    EXPECT_EQ(video_mode_bits(nullptr), 16);
}

TEST_F(FrameTest, WithoutAutoComposeOnlyResizedFramesArePresented) {
    frame_sync();
    auto_compose = 0;
    for (int i = 0; i < SCREEN_WIDTH * 320; ++i) ScreenBuffer[i] = 0x1234;
    // The pitch is halved to count 16-bit units, so any padding at the ends of the rows is cleared
    // too.
    std::fill_n(static_cast<uint16_t*>(video_surface->pixels), video_surface->pitch / 2 * video_surface->h, 0);
    run_frames(3);
    EXPECT_EQ(surface_pixel(0, 0), 0) << "shown without auto_compose or a resize";
    // A width of 100 snaps to the 240 x 320 the window already has, yet the frame is still
    // presented. ScreenBuffer is copied as it stands, and auto_compose stays off afterwards.
    virtual_clock::resize(100, 100);
    frame_sync();
    EXPECT_EQ(surface_pixel(0, 0), 0x1234);
    EXPECT_EQ(surface_pixel(239, 319), 0x1234);
    EXPECT_EQ(auto_compose, 0);
}

// The name starts after the last slash and is cut at its last dot, so dots in directory names do
// not count and archive.tar.gz keeps its .tar. A dot in first place is not an extension, which
// leaves .hidden whole. A path ending in a slash gives an empty caption.
TEST(FrameCaption, FileNameWithoutExtension) {
    struct Case {
        const char* path;
        const char* caption;
    };
    const Case cases[] = {
        {"/usr/games/puzzle.exe", "puzzle"},  {"/work/build/virusflood", "virusflood"},
        {"/a.b/virusflood", "virusflood"},    {"/x/archive.tar.gz", "archive.tar"},
        {"/x/.hidden", ".hidden"},            {"/x/name.", "name"},
        {"plain", "plain"},                   {"/trailing/", ""},
    };
    for (const Case& c : cases) {
        char caption[64];
        window_caption_from_path(c.path, caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption) << c.path;
    }
    // The size includes the terminating zero, so 4 bytes leave room for three letters.
    char small[4];
    window_caption_from_path("/bin/virusflood", small, sizeof small);
    EXPECT_STREQ(small, "vir");
}

}  // namespace
