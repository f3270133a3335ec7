// frame_switches_test.cpp: the switches and calls a game sets around the
// frame loop: quit requests it reads itself, the caption, the doubled start,
// the window's scale kept across runs,
// the last frame's duration, fullscreen keys and the fullscreen view and the
// transition's check.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"
#include "support/engine_reset.h"
#include "support/virtual_clock.h"

using namespace handheld;

namespace {

class FrameSwitchesTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        virtual_clock::start_engine();
    }
};

TEST_F(FrameSwitchesTest, CaughtQuitRequestsAreLeftToTheGame) {
    frame_sync();
    catch_quit = 1;
    const std::vector<void (*)()> requests = {[] { virtual_clock::key_down(KEY_ESCAPE); },
                                              [] { virtual_clock::quit(); }};
    for (auto request : requests) {
        request();
        EXPECT_EQ(exit_status_of([] { frame_sync(); }), -1) << "the program ended";
        EXPECT_EQ(quit_pending, 1);
        quit_pending = 0;
        frame_sync();
        EXPECT_EQ(quit_pending, 0) << "one request is read once";
    }
    // Escape fills no button slot.
    virtual_clock::key_down(KEY_ESCAPE);
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
    catch_quit = 0;
    virtual_clock::key_down(KEY_ESCAPE);
    EXPECT_EQ(exit_status_of([] { frame_sync(); }), 0);
}

TEST_F(FrameSwitchesTest, TheWindowStaysDoubledWhenTheGameAsks) {
    window_start_doubled = 1;
    frame_sync();
    EXPECT_EQ(window_doubled, 1);
    EXPECT_EQ(video_surface->w, 480);
    EXPECT_EQ(video_surface->h, 640);
}

// The size a game keeps with its settings: read as the window was left (also
// from the whole screen, which goes back to it), asked for at the next start.
TEST_F(FrameSwitchesTest, TheWindowOpensAtTheScaleItWasLeftAt) {
    struct Case {
        uint8_t asked;
        bool taken;
        uint8_t opens;  // the scale after the first frame
    };
    const Case cases[] = {{1, true, 1}, {2, true, 2}, {0, false, 1}, {3, false, 1}, {255, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.asked));
        virtual_clock::start_engine();  // the next run
        EXPECT_EQ(window_scale(), 1) << "240 x 320 unless asked";
        EXPECT_EQ(window_request_scale(c.asked), c.taken);
        EXPECT_EQ(window_scale(), c.opens) << "before the first frame: the size it will have";
        frame_sync();
        EXPECT_EQ(window_scale(), c.opens);
        EXPECT_EQ(video_surface->w, c.opens * 240);
        EXPECT_EQ(video_surface->h, c.opens * 320);
        EXPECT_FALSE(window_request_scale(c.opens == 1 ? 2 : 1)) << "the user's size counts after the first frame";
        virtual_clock::resize(c.opens == 1 ? 400 : 300, 500);  // dragged to the other size
        frame_sync();
        EXPECT_EQ(window_scale(), c.opens == 1 ? 2 : 1);
        window_fullscreen = 1;  // as a window manager that granted it
        virtual_clock::resize(1024, 768);
        frame_sync();
        EXPECT_EQ(window_scale(), c.opens == 1 ? 2 : 1) << "the whole screen keeps the size it goes back to";
        window_fullscreen = 0;
    }
}

TEST_F(FrameSwitchesTest, TheGameSetsTheCaption) {
    window_set_caption("breakout");
    char* caption = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&caption, &icon);
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption, "breakout");
    window_set_caption(nullptr);  // does nothing
    SDL_WM_GetCaption(&caption, &icon);
    EXPECT_STREQ(caption, "breakout");
}

TEST_F(FrameSwitchesTest, TheLastFrameDurationIsTheTimeBetweenTwoFrames) {
    EXPECT_EQ(frame_last_duration(), 0u);
    frame_sync();
    frame_sync();
    EXPECT_EQ(frame_last_duration(), 25u);
    frame_set_rate(20);
    frame_sync();
    frame_sync();
    EXPECT_EQ(frame_last_duration(), 50u);
}

TEST_F(FrameSwitchesTest, FullscreenKeysAreNoButtonAndNeedAWindowSystem) {
    frame_sync();
    for (auto keys : std::vector<std::pair<uint16_t, uint16_t>>{{KEY_RETURN, KEY_MOD_ALT}, {KEY_F11, KEY_MOD_NONE}}) {
        virtual_clock::key_down(keys.first, keys.second);
        frame_sync();
        EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 0);
        EXPECT_EQ(window_fullscreen, 0) << "the dummy driver has no window manager to ask";
    }
    virtual_clock::key_down(KEY_RETURN);  // Return alone stays a button
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 1);
}

TEST_F(FrameSwitchesTest, TheFullscreenViewIsTheLargestWholeScaleCentred) {
    struct Case {
        int32_t w, h;
        ScreenView view;
    };
    const Case cases[] = {
        {1024, 768, {272, 64, 2}}, {1920, 1080, {600, 60, 3}}, {240, 320, {0, 0, 1}},
        {3840, 2160, {1200, 120, 6}}, {200, 100, {0, 0, 1}},  // too small for any scale: 1, cut
    };
    for (const Case& c : cases) {
        const ScreenView v = video_view_of(c.w, c.h);
        EXPECT_EQ(v.x, c.view.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.view.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.scale, c.view.scale) << c.w << "x" << c.h;
    }
}

// What the window manager does on the desktop, played on the dummy driver:
// the window takes the screen (a resize), the picture lands centred at a
// whole scale on black, and the stylus follows it.
TEST_F(FrameSwitchesTest, AFullscreenSurfaceShowsTheScreenCentredAndTheStylusFollows) {
    frame_sync();
    window_fullscreen = 1;
    virtual_clock::resize(1024, 768);
    auto_compose = 0;  // the frame shows the buffer as filled here
    for (uint16_t& p : ScreenBuffer) p = 0xFFFF;
    frame_sync();
    ASSERT_EQ(video_surface->w, 1024);
    ASSERT_EQ(video_surface->h, 768);
    auto pixel = [](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(video_surface->pixels) + y * video_surface->pitch;
        return reinterpret_cast<const uint16_t*>(row)[x];
    };
    EXPECT_EQ(pixel(271, 64), 0);       // left of the picture
    EXPECT_EQ(pixel(272, 63), 0);       // above it
    EXPECT_EQ(pixel(272, 64), 0xFFFF);  // its first pixel
    EXPECT_EQ(pixel(272 + 479, 64 + 639), 0xFFFF);
    EXPECT_EQ(pixel(272 + 480, 64 + 639), 0);
    virtual_clock::touch_down(272 + 2 * 100 + 1, 64 + 2 * 50);
    frame_sync();
    EXPECT_EQ(input.stylus_x, 100);
    EXPECT_EQ(input.stylus_y, 50);
    virtual_clock::mouse_motion(270, 10);  // left of and above the picture
    frame_sync();
    EXPECT_EQ(input.stylus_x, -1);
    EXPECT_EQ(input.stylus_y, -27);
    // Back in the window: the surface snaps as before.
    window_fullscreen = 0;
    virtual_clock::resize(480, 640);
    frame_sync();
    EXPECT_EQ(video_surface->w, 480);
    EXPECT_EQ(window_doubled, 1);
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST_F(FrameSwitchesTest, ATransitionStepWithoutAFrameStopsWithAMessage) {
    debug_checks = 1;
    EXPECT_DEATH(timed_transition(100, [](uint8_t) {}), "without calling frame_sync");
    debug_checks = 0;
    int steps = 0;
    static int* counter = &steps;
    timed_transition(100, [](uint8_t) {
        ++*counter;
        frame_sync();
    });
    EXPECT_EQ(steps, 5);  // progress 0, 8, 16, 24 and the closing 32
}
#endif

}  // namespace

// Leaving the whole screen: a window manager may report the whole screen's size once more before it
// gives the window its earlier size back; the window goes back to the size it had, whichever that
// was, and once it is there a drag snaps by the nearer rule again.
TEST_F(FrameSwitchesTest, LeavingFullscreenRestoresTheEarlierSize) {
    for (const uint8_t doubled : {uint8_t{0}, uint8_t{1}}) {
        virtual_clock::resize(doubled ? 480 : 240, doubled ? 640 : 320);
        frame_sync();
        ASSERT_EQ(window_doubled, doubled);
        window_toggle_fullscreen();  // the dummy driver cannot ask: back out at once
        window_fullscreen = 1;       // as a window manager that granted it
        virtual_clock::resize(1024, 768);
        frame_sync();
        window_toggle_fullscreen();
        ASSERT_EQ(window_fullscreen, 0);
        virtual_clock::resize(1024, 768);  // the whole screen's size, reported late
        frame_sync();
        EXPECT_EQ(window_doubled, doubled) << "a late report of the whole screen's size taken for a drag";
        virtual_clock::resize(doubled ? 480 : 240, doubled ? 640 : 320);
        frame_sync();
        EXPECT_EQ(window_doubled, doubled);
        virtual_clock::resize(doubled ? 300 : 400, doubled ? 400 : 500);  // a drag afterwards
        frame_sync();
        EXPECT_EQ(window_doubled, doubled ? 0 : 1) << "the nearer rule after the restore";
    }
}

// A window manager that gives the window its earlier size back before it says the window is no
// longer maximised: the window has its size already, so a drag right after is the user's and snaps
// to the size dragged to, not back to the one before.
TEST_F(FrameSwitchesTest, ADragRightAfterARestoreReportedBeforeTheStateSnapsAsDragged) {
    frame_sync();
    virtual_clock::resize(480, 640);
    frame_sync();
    ASSERT_EQ(window_doubled, 1);
    virtual_clock::maximised_now = true;
    virtual_clock::resize(1024, 749);
    frame_sync();
    ASSERT_EQ(video_surface->w, 1024);
    virtual_clock::resize(480, 640);  // restored, the state still maximised
    frame_sync();
    virtual_clock::maximised_now = false;
    frame_sync();
    virtual_clock::resize(290, 380);  // the border dragged at once
    frame_sync();
    EXPECT_EQ(window_doubled, 0);
    EXPECT_EQ(video_surface->w, 240);
    EXPECT_EQ(video_surface->h, 320);
}

// The window manager's maximise, played on the dummy driver: while it keeps the window maximised
// the surface takes the size it gives, the picture sits centred at a whole scale and the stylus
// follows; restored, the window is back at the size it had, also when the maximised size is
// reported once more first, or when the resize came a frame before the state (and was snapped).
TEST_F(FrameSwitchesTest, AMaximisedWindowShowsTheScreenCentredAndRestoresTheEarlierSize) {
    struct Case {
        const char* name;
        uint8_t doubled;       // the size before
        bool resize_first;     // the maximised size reported a frame before the state
        bool late_report;      // the maximised size reported once more after the restore
    };
    const Case cases[] = {
        {"from 240 x 320", 0, false, false},
        {"from 480 x 640", 1, false, false},
        {"from 240 x 320, the size reported late", 0, false, true},
        {"from 480 x 640, the size reported late", 1, false, true},
        {"from 240 x 320, the resize before the state", 0, true, false},
    };
    auto pixel = [](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(video_surface->pixels) + y * video_surface->pitch;
        return reinterpret_cast<const uint16_t*>(row)[x];
    };
    frame_sync();
    auto_compose = 0;  // the frames show the buffer as filled here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = c.doubled ? 480 : 240, h = c.doubled ? 640 : 320;
        virtual_clock::resize(w, h);
        frame_sync();
        ASSERT_EQ(window_doubled, c.doubled);
        if (c.resize_first) {
            virtual_clock::resize(1024, 749);
            frame_sync();  // taken for a drag: snapped
        }
        virtual_clock::maximised_now = true;
        virtual_clock::resize(1024, 749);
        for (uint16_t& p : ScreenBuffer) p = 0xFFFF;
        frame_sync();
        ASSERT_EQ(video_surface->w, 1024);
        ASSERT_EQ(video_surface->h, 749);
        EXPECT_EQ(pixel(271, 54), 0) << "left of the picture";
        EXPECT_EQ(pixel(272, 53), 0) << "above it";
        EXPECT_EQ(pixel(272, 54), 0xFFFF) << "its first pixel";
        EXPECT_EQ(pixel(272 + 479, 54 + 639), 0xFFFF) << "its last pixel";
        EXPECT_EQ(pixel(272 + 480, 54 + 639), 0) << "right of it";
        EXPECT_EQ(pixel(272, 54 + 640), 0) << "below it";
        virtual_clock::touch_down(272 + 2 * 100 + 1, 54 + 2 * 50 + 1);
        frame_sync();
        EXPECT_EQ(input.stylus_x, 100);
        EXPECT_EQ(input.stylus_y, 50);
        virtual_clock::mouse_button(false);
        frame_sync();
        frame_sync();
        ASSERT_EQ(video_surface->w, 1024) << "not snapped while maximised";

        virtual_clock::maximised_now = false;
        if (c.late_report) {
            virtual_clock::resize(1024, 749);
            frame_sync();
            EXPECT_EQ(window_doubled, c.doubled) << "the late maximised size taken for a drag";
        }
        virtual_clock::resize(w, h);  // the window manager's earlier size
        frame_sync();
        EXPECT_EQ(window_doubled, c.doubled);
        EXPECT_EQ(video_surface->w, w);
        EXPECT_EQ(video_surface->h, h);
        virtual_clock::touch_down(static_cast<uint16_t>(21 << c.doubled), static_cast<uint16_t>(33 << c.doubled));
        frame_sync();
        EXPECT_EQ(input.stylus_x, 21) << "the stylus back at the window's scale";
        EXPECT_EQ(input.stylus_y, 33);
        virtual_clock::mouse_button(false);
        frame_sync();
    }
}
