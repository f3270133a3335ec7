// engine_reset.cpp: the shared test fixture's reset of the engine's tables.
#include "support/engine_reset.h"

#include <cstdlib>

#include <handheld/audio/audio.h>

#include "audio/mixer_impl.h"
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include <handheld/stroke/stroke.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>

using namespace handheld;

namespace test_support {

// Every table back to its start state, in the order a frame reads them.
void engine_reset() {
    frame_seams_reset();
    layer_render_hook = nullptr;
    layer_free_all();  // display lists go back through the seams that made them
    vector_seams = {};
    line_antialias = 1;
    console_layer = NO_CONSOLE;
    sprite_free_all();
    sprite_record_alloc = std::malloc;
    font_free_all();
    image_free_all();
    for (int c = 0; c < CLIP_COUNT; ++c) clip_set(static_cast<uint8_t>(c), 0, 0, 0, 0);
    screen_height = 320;
    screen_state_reset();  // clip 0 over the whole screen again
    background_colour = 0;
    measured_fps = 40;
    current_clip = 0;
    current_sprite = -1;
    blit_alpha_plane = nullptr;
    stroke_clear();
    audio_close();  // a test that opened the device leaves it closed
    unheard_clock_stop();  // and the voices moved on by audio_mix alone
    audio_close_all();
    // The C library's random numbers as a fresh process starts them: the game's engine_start
    // seeds them from the time, and a deal draws from them.
    std::srand(1);
}

}  // namespace test_support
