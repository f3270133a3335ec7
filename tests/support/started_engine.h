// started_engine.h: a fixture for tests that run whole frames through the
// event pump: a reset engine started on the virtual clock with its first
// frame taken, so the window already shows the 240 x 320 screen undoubled.
#pragma once

#include <gtest/gtest.h>

#include <handheld/platform/frame.h>
#include "engine_reset.h"
#include "virtual_clock.h"

using namespace handheld;

namespace test_support {

// EngineTest, then virtual_clock::start_engine and one frame_sync. A test's
// own fixture calls StartedEngineTest::SetUp first and returns when it failed.
class StartedEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        virtual_clock::start_engine();
        frame_sync();  // the window shrinks to 240 x 320 on the first frame
        ASSERT_EQ(window_doubled, 0);
    }
};

}  // namespace test_support
