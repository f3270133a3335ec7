// frame.cpp: engine start-up, the frame loop, its statistics and timers,
// and the transitions built on it.
#include <handheld/platform/frame.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <handheld/base/random.h>
#include "platform/backend_impl.h"
#include "platform/events_impl.h"
#include <handheld/platform/input.h>
#include "platform/snap_watch_impl.h"
#include "platform/video_impl.h"
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/text/console.h>

namespace handheld {

uint8_t window_doubled = 1;
int16_t border_width, border_height;
uint8_t auto_compose = 1;
uint8_t show_fps = 1;
uint32_t frame_rate = 40;
uint32_t frame_period = 25;
uint32_t next_deadline;
uint32_t fps_samples[FPS_SAMPLE_COUNT];
FrameTimer frame_timers[FRAME_TIMER_COUNT];
uint8_t window_start_doubled = 0;
uint8_t window_fullscreen = 0;
uint8_t catch_quit = 0;
uint8_t quit_pending = 0;
#ifdef NDEBUG
constexpr uint8_t DEBUG_CHECKS_DEFAULT = 0;
#else
constexpr uint8_t DEBUG_CHECKS_DEFAULT = 1;
#endif
uint8_t debug_checks = DEBUG_CHECKS_DEFAULT;

namespace {

[[noreturn]] void default_exit(int status) { std::exit(status); }

// The backend's delay, except that a delay of 0 is the platform's short nap rather
// than the scheduler's shortest sleep, which would wake several times as often.
void default_delay(uint32_t ms) {
    if (ms == 0)
        frame_nap();
    else
        frame_delay(ms);
}

constexpr FrameSeams DEFAULT_SEAMS = {frame_ticks,  default_delay,         frame_poll_event,
                                      default_exit, window_drain_messages, window_is_maximised};

constexpr uint32_t FIRST_FRAME_WAIT = 32;  // the first frame is shown 32 ms after it starts
constexpr uint32_t FIXED_TIMER_STEP = 25;  // TIMER_FIXED advances as if at 40 frames per second
constexpr int TRANSITION_TIMER = 15;
constexpr int SMALL_WIDTH_MAX = 359;       // a resize to this width or less gives the small window
// Frames after leaving the whole screen or the maximised window during which a resize restores the
// window's earlier size: a window manager may still report the larger size first, which the
// nearer rule would take for a drag to the doubled window.
constexpr uint8_t VIEW_RESTORE_FRAMES = 40;
uint8_t view_restore = 0;  // frames left of that

bool started;
uint32_t previous_tick;
uint32_t last_duration;
uint32_t frames_shown;  // frame_sync calls so far, for timed_transition's check
uint8_t ring_index;
bool first_average;

uint32_t ticks() { return (frame_seams.get_ticks ? frame_seams.get_ticks : DEFAULT_SEAMS.get_ticks)(); }
void wait(uint32_t ms) { (frame_seams.delay ? frame_seams.delay : DEFAULT_SEAMS.delay)(ms); }
int drain() { return (frame_seams.drain_messages ? frame_seams.drain_messages : DEFAULT_SEAMS.drain_messages)(); }
bool maximised() { return (frame_seams.maximised ? frame_seams.maximised : DEFAULT_SEAMS.maximised)(); }

// Follow the window manager's maximised state, once per frame. While it holds
// the window, the picture is shown as on the whole screen; once it lets go,
// the next resize gives the window its earlier size back, unless the window
// has it already (the resize event may come a frame before the state, and a
// drag soon after is then the user's). Entering it counts as a resize to the
// client area the window has then, for the same reason.
void maximised_follow(int* w, int* h) {
    const uint8_t now = maximised() ? 1 : 0;
    if (now == window_maximised) return;
    window_maximised = now;
    int32_t cw = 0, ch = 0;
    const bool known = window_client_size(&cw, &ch);
    if (now) {
        if (known) {
            *w = cw;
            *h = ch;
        }
        return;
    }
    if (!known) {  // no native window: its rectangle is the surface's, which followed every resize
        const WindowRect r = window_get_rect();
        cw = r.right - r.left;
        ch = r.bottom - r.top;
    }
    const bool restored = (cw == 240 && ch == 320) || (cw == 480 && ch == 640);
    view_restore = restored ? 0 : VIEW_RESTORE_FRAMES;
}

// Resize the window to a client area of w x h, keeping its top-left corner.
void window_snap(int32_t w, int32_t h) {
    const WindowRect r = window_get_rect();
    window_move(r.left, r.top, border_width + w, border_height + h);
}

void statistics_update(uint32_t dt) {
    fps_samples[ring_index] = frame_fps_sample(dt);
    ++ring_index;
    if (ring_index % 32 == 0) {
        uint32_t sum = 0;
        for (uint32_t sample : fps_samples) sum += sample;
        ring_index %= FPS_SAMPLE_COUNT;
        // The first average covers only 32 filled slots: doubled.
        measured_fps = first_average ? (sum >> 9) * 2 : sum >> 9;
        first_average = false;
    }
}

void timers_update(uint32_t dt) {
    // Real-time timers take the frame time's low 16 bits as a signed value.
    const auto real_step = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(dt & 0xFFFF)));
    for (FrameTimer& timer : frame_timers) {
        if (timer.mode == TIMER_STOPPED) continue;
        timer.elapsed += timer.mode == TIMER_FIXED ? FIXED_TIMER_STEP : real_step;
    }
}

}  // namespace

FrameSeams frame_seams = DEFAULT_SEAMS;
void (*frame_shown_hook)() = nullptr;

void frame_seams_reset() { frame_seams = DEFAULT_SEAMS; }

void frame_exit_process(int status) {
    (frame_seams.exit_process ? frame_seams.exit_process : DEFAULT_SEAMS.exit_process)(status);
    std::exit(status);  // an exit seam that returns still ends the process
}

void frame_state_reset() {
    started = false;
    previous_tick = 0;
    ring_index = 0;
    first_average = false;
    for (uint32_t& sample : fps_samples) sample = 0;
    for (FrameTimer& timer : frame_timers) timer = {};
    measured_fps = 40;
    next_deadline = 0;
    frame_rate = 40;
    frame_period = 25;
    auto_compose = 1;
    show_fps = 1;
    border_width = 0;
    border_height = 0;
    last_duration = 0;
    window_start_doubled = 0;
    window_fullscreen = 0;
    window_maximised = 0;
    view_restore = 0;
    catch_quit = 0;
    quit_pending = 0;
    debug_checks = DEBUG_CHECKS_DEFAULT;
    frame_shown_hook = nullptr;
}

uint32_t frame_fps_sample(uint32_t dt) {
    // A frame of 0 ms (only after a quit request skipped the wait) counts as
    // one frame period, so it neither divides by zero nor skews the average.
    if (dt == 0) dt = frame_period ? frame_period : 1;
    return 8000 / dt + 4;
}

void engine_start() {
    if (video_start() != 0) frame_exit_process(1);  // nothing can be shown without the video surface
    input_reset();
    sprite_free_all();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    random_seed(static_cast<uint32_t>(std::time(nullptr)));
    screen_state_reset();
    auto_compose = 1;
}

void frame_sync() { frame_sync_range(0, 1023); }

void frame_sync_range(uint16_t first_depth, uint16_t last_depth) {
    if (!started) {
        // The window opened doubled; measure its decorations and shrink it.
        started = true;
        next_deadline = ticks() + FIRST_FRAME_WAIT;
        auto_compose = 1;
        first_average = true;
        const WindowRect r = window_get_rect();
        border_height = static_cast<int16_t>(r.bottom - r.top - 640);
        border_width = static_cast<int16_t>(r.right - r.left - 480);
        if (!window_start_doubled) {
            window_move(r.left, r.top, border_width + 240, border_height + 320);
            window_doubled = 0;
        }
    }
    ++frames_shown;

    if (auto_compose) compose_frame(first_depth, last_depth);

    // A release seen in the same pump as its press is applied one frame later.
    input_release_deferred();

    uint32_t now = ticks();
    int resize_width = events_pump();
    int resize_height = events_resize_height;
    maximised_follow(&resize_width, &resize_height);
    const bool viewed = video_view_shown();
    if (resize_width >= 0 || viewed)
        snap_watch_reset();
    else
        resize_width = snap_watch_frame();  // a size the window was left at without an event
    const bool resized = resize_width >= 0;
    if (!resized && view_restore > 0) --view_restore;
    if (resized && viewed) {
        // The whole screen or the maximised window: the surface takes it, the picture sits
        // centred at a whole scale.
        video_set_size(resize_width, resize_height);
        screen_view = video_view_of(resize_width, resize_height);
    } else if (resized) {
        // Snap to one of the two sizes, whatever size the window was dragged to. Just after the
        // whole screen or the maximised window the window manager gives the window its earlier
        // size back, one of the two, which ends the restore; any other size until then is the
        // larger one reported late, and the window goes back to the size it had before.
        if (resize_width == 240 || resize_width == 480) view_restore = 0;
        if (view_restore > 0 ? window_doubled != 0 : resize_width > SMALL_WIDTH_MAX) {
            window_snap(480, 640);
            window_doubled = 1;
        } else {
            window_snap(240, 320);
            window_doubled = 0;
        }
    }

    // Wait for the deadline, sleeping all but the last millisecond in one
    // delay and that millisecond in naps (delay 0), draining the window's
    // messages after each so it stays responsive; a waiting quit request
    // ends the wait unshown. A millisecond's delay there would miss the
    // deadline whenever it started late in its millisecond.
    bool shown = false;
    for (;;) {
        if (drain()) break;
        now = ticks();
        if (now >= next_deadline) {
            next_deadline = now + frame_period;  // counted from now: no catch-up after a late frame
            if (show_fps) console_print(0, 0, "%d  ", static_cast<int>(measured_fps));
            if (auto_compose || resized) screen_present();
            shown = true;
            break;
        }
        wait(next_deadline - now > 1 ? next_deadline - now - 1 : 0);
    }

    const uint32_t dt = now - previous_tick;
    previous_tick = now;
    last_duration = dt;
    statistics_update(dt);
    timers_update(dt);
    input_update();
    if (shown && frame_shown_hook) frame_shown_hook();
}

void frame_set_rate(uint16_t fps) {
    if (fps < 1) fps = 1;
    if (fps > 1000) fps = 1000;
    frame_rate = fps;
    frame_period = 1000 / fps;
}

void window_close() { window_post_close(); }

void window_close_and_exit() {
    window_close();
    frame_exit_process(0);
}

uint32_t frame_last_duration() { return last_duration; }

void window_toggle_fullscreen() {
    window_fullscreen = window_fullscreen ? 0 : 1;
    view_restore = window_fullscreen ? 0 : VIEW_RESTORE_FRAMES;
    if (!window_set_fullscreen(window_fullscreen != 0)) window_fullscreen = 0;  // no window system to ask
}

uint8_t window_scale() {
    const uint8_t doubled = started ? window_doubled : window_start_doubled;
    return doubled ? 2 : 1;
}

bool window_request_scale(uint8_t scale) {
    if (started || (scale != 1 && scale != 2)) return false;
    window_start_doubled = scale == 2 ? 1 : 0;
    return true;
}

void timed_transition(uint16_t duration, void (*step)(uint8_t progress)) {
    FrameTimer& timer = frame_timers[TRANSITION_TIMER];
    timer.mode = TIMER_FIXED;
    timer.elapsed = 0;
    if (duration != 0) {
        uint32_t t = 0;
        do {
            const uint32_t before = frames_shown;
            step(static_cast<uint8_t>(t * 32 / duration));
            // The timer advances only in frame_sync: a step that never calls it would loop for good.
            if (debug_checks && frames_shown == before) {
                std::fputs("timed_transition: the step returned without calling frame_sync, so the transition's "
                           "timer cannot advance; call frame_sync once in every step\n",
                           stderr);
                std::abort();
            }
            t = timer.elapsed;
        } while (t < duration);
    }
    step(32);
}

namespace {
uint8_t fade_step_clamped(uint8_t step) { return step < 1 ? 1 : (step > 32 ? 32 : step); }
}  // namespace

void fade_to_colour(uint8_t step) {
    step = fade_step_clamped(step);
    int level = 32;
    do {
        fade_level = static_cast<uint8_t>(level);
        frame_sync();
        level -= step;
    } while (level >= 0);
    fade_level = 0;
    frame_sync();
}

void fade_from_colour(uint8_t step) {
    step = fade_step_clamped(step);
    int level = 0;
    do {
        fade_level = static_cast<uint8_t>(level);
        frame_sync();
        level += step;
    } while (level <= 32);
    fade_level = 32;
    frame_sync();
}

}  // namespace handheld
