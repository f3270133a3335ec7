// frame.cpp: start-up and the frame loop.
// (Placeholder bodies until the frame loop lands.)
#include "platform/frame.h"

#include <cstdlib>

uint16_t ScreenBuffer[SCREEN_WIDTH * SCREEN_HEIGHT_MAX];
uint16_t screen_height = 320;
uint8_t window_doubled;
int16_t border_width, border_height;
uint8_t auto_compose = 1;
uint8_t show_fps = 1;
uint32_t frame_rate = 40;
uint32_t frame_period = 25;
uint32_t measured_fps = 40;
uint32_t next_deadline;
uint32_t fps_samples[FPS_SAMPLE_COUNT];
FrameTimer frame_timers[FRAME_TIMER_COUNT];
FrameSeams frame_seams;

int video_start() { return 0; }
void engine_start() {}
void frame_sync() { frame_sync_range(0, 1023); }
void frame_sync_range(uint16_t, uint16_t) {}
void screen_present() {}
void frame_set_rate(uint16_t fps) { frame_rate = fps; frame_period = 1000 / fps; }
void window_close() {}
void window_close_and_exit() { std::exit(0); }
void timed_transition(uint16_t, void (*step)(uint8_t)) { step(32); }
void fade_to_colour(uint8_t) {}
void fade_from_colour(uint8_t) {}
void frame_seams_reset() {}
void frame_state_reset() {}
