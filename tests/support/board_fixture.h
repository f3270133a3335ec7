// board_fixture.h: the fixture of the tests that work on the game's board
// alone: the engine reset, an empty board, the marks hidden (as in a fresh
// process: a game test may have shown them), the virtual clock, no input.
#pragma once

#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>

#include "game/board.h"
#include "game/marks.h"
#include "support/engine_reset.h"
#include "support/virtual_clock.h"

namespace test_support {

class BoardFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        virusflood::board = virusflood::Board{};
        virusflood::marks_shown = 0;
        handheld::frame_state_reset();
        virtual_clock::install();
        handheld::input_clear();
    }
};

}  // namespace test_support
