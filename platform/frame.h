// frame.h: the handheld screen, start-up and the frame loop.
//
// The engine emulates a 240 x 320 RGB565 portrait screen (the ScreenBuffer)
// inside a desktop window shown 1:1 or pixel-doubled. There is no engine-owned
// main loop: the game calls engine_start once, then frame_sync once per frame.
// Each frame composes the scene, pumps window events, waits for its deadline
// (40 frames per second by default), presents, keeps statistics and timers,
// and fixes the InputState the game reads until the next call.
//
// Bounds: the game draws only into the ScreenBuffer, SCREEN_WIDTH x
// screen_height pixels; frame_set_rate keeps the rate to 1..1000 frames per
// second. The ScreenBuffer, the window and every table here belong to the
// engine; the game reads them and sets the documented switches.
//
// Failures: engine_start ends the process with status 1 when the video
// surface cannot be had, since nothing could be shown; with no window system
// at all (no X display, and no video driver chosen with SDL_VIDEODRIVER) it
// does so before SDL starts, with one line on standard error and nothing on
// standard output. A quit request from
// the window (its close box, window_close) or the Escape key ends the process
// with status 0 at the next event pump, through frame_seams.exit_process,
// unless the game set catch_quit: then it only sets quit_pending. A SIGTERM
// ends the process at once, as the signal does by default, whatever the game
// is doing (also in a loop that never reaches frame_sync).
#pragma once

#include <cstdint>

#include <handheld/base/frame_rate.h>  // measured_fps
#include <handheld/base/screen.h>      // the ScreenBuffer, SCREEN_WIDTH, screen_height
#include <handheld/platform/event.h>   // Event, what poll_event gives

namespace handheld {

struct Image;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int FRAME_TIMER_COUNT = 16;
constexpr int FPS_SAMPLE_COUNT = 64;

constexpr uint8_t TIMER_STOPPED = 0;
constexpr uint8_t TIMER_FIXED = 2;  // advances 25 ms per frame; any other non-zero mode advances by real time

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Start the video, open the window and set its caption; 0 on success, 1 on failure.
int video_start();
// The start-up sequence every game calls first.
void engine_start();
// Show one frame of depths 0..1023.
void frame_sync();
// Show one frame of the given depth range.
void frame_sync_range(uint16_t first_depth, uint16_t last_depth);
// Copy the ScreenBuffer into the window surface and flip.
void screen_present();
// Change the target frame rate (1..1000 frames per second).
void frame_set_rate(uint16_t fps);
// Show this picture as the window's icon in the desktop's task bar and
// switcher, from engine_start on (call it after engine_start). The pixels
// are copied; a picture larger than 256 x 256 or of no known format is
// refused (false), as is every call where the window system has no icons
// of its own to set (the browser; on Windows the icon is the program's own
// resource).
bool window_set_icon(const Image* icon);
// Set the window's caption (the page's title in the browser), in place of the
// program's file name that engine_start gives it; call it after engine_start.
// The text is copied; null does nothing.
void window_set_caption(const char* caption);
// Switch between the window and the whole screen, as Alt+Enter and F11 do.
// Fullscreen shows the ScreenBuffer at the largest whole scale that fits the
// screen, centred on black, the stylus following it; switching back gives the
// window the size it was snapped to before. On the desktop the window manager
// is asked (a desktop without one leaves the window as it is and
// window_fullscreen at 0); in the browser the page goes fullscreen at the
// next key or tap; on Windows the window drops its frame and covers the
// monitor it is on (the display keeps its mode). A window the window manager
// maximises (its maximise button) shows the picture the same way inside the
// maximised window, and gets its earlier size back when restored.
void window_toggle_fullscreen();
// The scale of the window's own size, for a game that keeps it with its
// settings: 1 for 240 x 320, 2 for 480 x 640. While the window takes the
// whole screen or is maximised it is the size the window goes back to; before
// the first frame, the size the window will snap to then. Read it when the
// game writes its settings (at the latest as it ends).
uint8_t window_scale();
// Ask for the window's size at the first frame: scale 1 (240 x 320, the
// default) or 2 (480 x 640), the value window_scale gave at the last run.
// Call it before the first frame_sync, before or after engine_start; the
// window opens at 480 x 640 and the first frame keeps or shrinks it. True
// when taken; false, nothing changed, for any other scale (a settings file
// that holds something else) and once the first frame has been shown, when
// the user's own size counts.
bool window_request_scale(uint8_t scale);
// Ask the window to close; the request arrives as EVENT_QUIT at a later frame.
void window_close();
// Close the window and end the process with status 0.
[[noreturn]] void window_close_and_exit();
// Run step with progress 0..32 over duration milliseconds of frame-timer time,
// then once more with 32, and return. The time is that of a TIMER_FIXED frame
// timer, which advances 25 ms per frame_sync and at no other moment: every
// call of step must show a frame (call frame_sync or frame_sync_range once),
// or the transition never ends. While debug_checks is on (the default in a
// debug build, NDEBUG not defined) that is checked: a step that returns
// without a frame_sync stops the program (abort) with a message on standard
// error. A duration of 0 calls step(32) alone.
void timed_transition(uint16_t duration, void (*step)(uint8_t progress));
// Fade the scene into fade_colour, one frame per step.
void fade_to_colour(uint8_t step);
// Fade the scene back out of fade_colour, one frame per step.
void fade_from_colour(uint8_t step);
// Restore the window system's clock, event source and process exit.
void frame_seams_reset();
// End the process with this status through frame_seams.exit_process.
[[noreturn]] void frame_exit_process(int status);
// How long the last frame took: the milliseconds between the last two
// frame_sync calls' deadlines (0 before the second frame). A game moving
// things by elapsed time reads it once per frame.
uint32_t frame_last_duration();
// Forget all frame-loop state (first-frame flag, statistics, timers, rate,
// auto_compose, show_fps, the switches below), for tests.
void frame_state_reset();
// The per-frame sample of the statistics for a frame that took dt milliseconds.
uint32_t frame_fps_sample(uint32_t dt);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct FrameTimer {
    uint8_t mode;
    uint32_t elapsed;  // milliseconds
};

// Where the frame loop gets time and events, and how it ends the process.
// Tests replace these with a virtual clock and a scripted event source so a
// thousand frames run in milliseconds (tests/support/virtual_clock.h does it all);
// frame_seams_reset restores the defaults. A member left null means its
// default, so a test may replace only the members it cares about.
//   get_ticks       milliseconds since start (the window system's clock)
//   delay           wait this many milliseconds; 0 is a nap of a
//                   fraction of a millisecond, taken while the deadline is
//                   under a millisecond away
//   poll_event      take one pending event (event.h), 0 when none (the
//                   window system's queue, its events converted)
//   exit_process    end the process with a status (std::exit; never returns)
//   drain_messages  handle the window system's pending messages while the
//                   frame waits; non-zero when a quit request is waiting, which
//                   ends the wait without showing the frame (window_drain_messages)
//   maximised       whether the window manager keeps the window maximised,
//                   asked once per frame (the native window's state)
struct FrameSeams {
    uint32_t (*get_ticks)();
    void (*delay)(uint32_t ms);
    int (*poll_event)(Event* event);
    void (*exit_process)(int status);  // must not return (the attribute cannot be put on a pointer)
    int (*drain_messages)();
    bool (*maximised)();
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern uint8_t window_doubled;      // 1 = 480 x 640 window, every pixel 2 x 2
extern int16_t border_width, border_height;  // window decorations: outer size minus client size
extern uint8_t auto_compose;        // 1 = frame_sync composes the scene
extern uint8_t show_fps;            // starts at 1: print measured_fps in the console's top-left cells every
                                    // frame, once console_init made a console (a game that wants no overlay sets 0)
extern uint32_t frame_rate;         // target frames per second
extern uint32_t frame_period;       // milliseconds per frame
extern uint32_t next_deadline;      // get_ticks time at which the next frame is shown
extern uint32_t fps_samples[FPS_SAMPLE_COUNT];  // ring of per-frame samples (frame_fps_sample)
extern FrameTimer frame_timers[FRAME_TIMER_COUNT];
extern FrameSeams frame_seams;
// Called at the end of every frame_sync that showed a frame, once the
// InputState of that frame is fixed, with the ScreenBuffer still holding what
// was shown (null: nothing). The screenshot and recording keys hang here
// (save/capture.h); frame_state_reset empties it.
extern void (*frame_shown_hook)();

// Switches a game sets (and flags it reads):
//   window_start_doubled  0 = the window starts at 240 x 320 (the default); set
//                         to 1 before the first frame_sync, it stays 480 x 640
//   window_fullscreen     1 while the window takes the whole screen
//                         (window_toggle_fullscreen, Alt+Enter, F11); read it,
//                         do not set it
//   catch_quit            0 = Escape and the close box end the program with
//                         status 0 (the default); 1 = they only set quit_pending
//   quit_pending          1 once Escape or the close box asked to quit while
//                         catch_quit was 1; the game reads it after frame_sync,
//                         asks the player, and clears it (or ends the program
//                         with window_close_and_exit)
//   debug_checks          1 = the frame loop checks how it is called (see
//                         timed_transition); 1 in a debug build, else 0
extern uint8_t window_start_doubled;
extern uint8_t window_fullscreen;
extern uint8_t catch_quit;
extern uint8_t quit_pending;
extern uint8_t debug_checks;

}  // namespace handheld
