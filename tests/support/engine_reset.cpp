// engine_reset.cpp: the shared test fixture's reset of the engine's tables.
#include "support/engine_reset.h"

#include <cstdlib>

#include <handheld/audio/audio.h>

#include "audio/mixer_impl.h"
#include <handheld/base/load_failure.h>
#include <handheld/image/image.h>
#include <handheld/image/png.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/platform/tracked.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/vector.h>
#include <handheld/save/capture.h>
#include <handheld/save/save.h>
#include <handheld/stroke/stroke.h>
#include <handheld/text/console.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>

using namespace handheld;

namespace test_support {

namespace {

// What the tables without a reset call of their own hold at program start, read before any test ran
// (each is constant-initialised, so these copies see the start values).
const TextStyle TEXT_STYLE_AT_START = text_style;
void* (*const TEXT_ALLOC_AT_START)(std::size_t) = text_alloc;

}  // namespace

// Every table back to its start state, in the order a frame reads them.
void engine_reset() {
    capture_reset();  // a recording running closed, the keys off
    frame_seams_reset();
    frame_state_reset();
    input_clear();
    layer_render_hook = nullptr;
    layer_free_all();  // display lists go back through the seams that made them
    vector_seams = {};
    line_antialias = 1;
    console_layer = NO_CONSOLE;
    sprite_free_all();
    sprite_range_lo = SPRITE_COUNT;
    sprite_range_hi = -1;
    sprite_record_alloc = std::malloc;
    font_free_all();
    text_alloc = TEXT_ALLOC_AT_START;
    text_style = TEXT_STYLE_AT_START;
    image_free_all();
    png_seams = {};
    mem_free_all_tracked();
    for (int c = 0; c < CLIP_COUNT; ++c) clip_set(static_cast<uint8_t>(c), 0, 0, 0, 0);
    screen_height = 320;
    screen_state_reset();  // clip 0 over the whole screen again
    background_colour = 0;
    current_clip = 0;
    current_sprite = -1;
    blit_alpha_plane = nullptr;
    stroke_clear();
    // The device closed, no voice or sound, master volume and mute, the clock that keeps the voices'
    // time without a device stopped: a game or tour run leaves its sounds loaded and playing.
    mixer_reset();
    save_prefix = "";
    save_slot = SaveSlot{};
    save_seams_reset();
    load_failure_clear();
    // The C library's random numbers as a fresh process starts them: the game's engine_start
    // seeds them from the time, and a deal draws from them.
    std::srand(1);
}

}  // namespace test_support
