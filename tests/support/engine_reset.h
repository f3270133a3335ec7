// engine_reset.h: one fixture that puts the engine's shared tables back to
// their start state before and after every test, so no test sees what an
// earlier one left behind.
#pragma once

#include <gtest/gtest.h>

namespace test_support {

// Frees every layer (and its display list), sprite, font, registered image
// and tracked block; puts back the layer render hook, the vector seams and
// line antialiasing, the console (none), the sprite records' allocator and
// slot range, the text allocator and style, the PNG decoder's allocator, the
// clip rectangles (each the single pixel (0, 0), but clip 0 over the whole
// screen), the screen's height, viewport, fade and background colour, the
// blitters' current clip, sprite and alpha plane, the stroke tables, the frame
// loop's seams and state (rate, statistics, switches), the input, the save
// prefix, slot and file operations, the last load failure, the C library's
// random numbers (seeded with 1) and the mixer: the device closed, no voice,
// no sound, master volume 32, not muted, no clock moving the voices, handles
// counted from the start. All as in a fresh process. The screen buffer, the
// window and the per-frame clip_effective are left alone: tests set what they
// draw on, and engine_start sets up the window.
void engine_reset();

// A fixture whose SetUp and TearDown call engine_reset; a test's own fixture
// derives from it and calls EngineTest::SetUp before its own set-up and
// EngineTest::TearDown in its own tear-down.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine_reset(); }
    void TearDown() override { engine_reset(); }
};

}  // namespace test_support
