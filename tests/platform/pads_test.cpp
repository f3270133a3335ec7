// pads_test.cpp: gamepads fed through the frame loop's event seam, as the
// window system would report them, and read back as the game reads them:
// the direction slots and Return of the default map, and each pad's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <handheld/platform/event.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "support/started_engine.h"
#include "support/virtual_clock.h"

using namespace handheld;

namespace {

Event pad_event(uint8_t kind, uint8_t pad, uint8_t control = 0, int16_t value = 0) {
    Event e = virtual_clock::blank_event(kind);
    e.pad = pad;
    e.button = control;
    e.value = value;
    return e;
}

void push_all(const std::vector<Event>& events) {
    for (const Event& e : events) virtual_clock::push(e);
}

class PadsTest : public test_support::StartedEngineTest {
protected:
    void SetUp() override {
        StartedEngineTest::SetUp();
        virtual_clock::push(pad_event(EVENT_PAD_ADDED, 0));
        frame_sync();
    }
};

// What one control of a pad feeds: pressed in one frame, held the next,
// let go in the third. No slots: no button slot follows it.
TEST_F(PadsTest, EachControlFeedsItsSlotByTheDefaultMap) {
    struct Case {
        const char* what;
        std::vector<Event> press, release;
        std::vector<int> slots;
        uint8_t hat;  // what pads[0].hat reads while held
    };
    const Case cases[] = {
        {"d-pad right", {pad_event(EVENT_PAD_HAT, 0, 0, PAD_HAT_RIGHT)}, {pad_event(EVENT_PAD_HAT, 0, 0, 0)}, {BUTTON_RIGHT},
         PAD_HAT_RIGHT},
        {"d-pad up", {pad_event(EVENT_PAD_HAT, 0, 0, PAD_HAT_UP)}, {pad_event(EVENT_PAD_HAT, 0, 0, 0)}, {BUTTON_UP}, PAD_HAT_UP},
        {"d-pad down and left at once", {pad_event(EVENT_PAD_HAT, 0, 0, PAD_HAT_DOWN | PAD_HAT_LEFT)},
         {pad_event(EVENT_PAD_HAT, 0, 0, 0)}, {BUTTON_DOWN, BUTTON_LEFT}, PAD_HAT_DOWN | PAD_HAT_LEFT},
        {"second hat", {pad_event(EVENT_PAD_HAT, 0, 1, PAD_HAT_RIGHT)}, {pad_event(EVENT_PAD_HAT, 0, 1, 0)}, {}, 0},
        {"stick right past the dead zone", {pad_event(EVENT_PAD_AXIS, 0, 0, PAD_DEAD_ZONE + 1)},
         {pad_event(EVENT_PAD_AXIS, 0, 0, 0)}, {BUTTON_RIGHT}, 0},
        {"stick left all the way", {pad_event(EVENT_PAD_AXIS, 0, 0, -32768)}, {pad_event(EVENT_PAD_AXIS, 0, 0, -300)}, {BUTTON_LEFT}, 0},
        {"stick up", {pad_event(EVENT_PAD_AXIS, 0, 1, -20000)}, {pad_event(EVENT_PAD_AXIS, 0, 1, 0)}, {BUTTON_UP}, 0},
        {"stick right within the dead zone", {pad_event(EVENT_PAD_AXIS, 0, 0, PAD_DEAD_ZONE)},
         {pad_event(EVENT_PAD_AXIS, 0, 0, 0)}, {}, 0},
        {"stick left within the dead zone", {pad_event(EVENT_PAD_AXIS, 0, 0, -PAD_DEAD_ZONE)},
         {pad_event(EVENT_PAD_AXIS, 0, 0, 0)}, {}, 0},
        {"second stick", {pad_event(EVENT_PAD_AXIS, 0, 2, 32767)}, {pad_event(EVENT_PAD_AXIS, 0, 2, 0)}, {}, 0},
        {"a pad never added", {pad_event(EVENT_PAD_HAT, 1, 0, PAD_HAT_RIGHT)}, {pad_event(EVENT_PAD_HAT, 1, 0, 0)}, {}, 0},
        {"a pad past the fourth", {pad_event(EVENT_PAD_ADDED, PAD_COUNT), pad_event(EVENT_PAD_HAT, PAD_COUNT, 0, PAD_HAT_RIGHT)},
         {pad_event(EVENT_PAD_HAT, PAD_COUNT, 0, 0)}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        push_all(c.press);
        frame_sync();
        for (int slot : {BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT}) {
            const bool fed = std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
            EXPECT_EQ(input.key_pressed[slot], fed ? 1 : 0) << "slot " << slot;
        }
        EXPECT_EQ(input.key_pressed[BUTTON_ANY], c.slots.empty() ? 0 : 1);
        EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 0);
        EXPECT_EQ(pads[0].hat, c.hat);
        frame_sync();
        for (int slot : c.slots) {
            EXPECT_EQ(input.key_down[slot], 1) << "slot " << slot;
            EXPECT_EQ(input.key_pressed[slot], 0) << "slot " << slot;
        }
        push_all(c.release);
        frame_sync();
        for (int slot : c.slots) {
            EXPECT_EQ(input.key_down[slot], 0) << "slot " << slot;
            EXPECT_EQ(input.key_released[slot], 1) << "slot " << slot;
        }
        EXPECT_EQ(input.key_down[BUTTON_ANY], 0);
        EXPECT_EQ(pads[0].hat, 0);
    }
    EXPECT_EQ(pads[1].connected, 0);
}

// Every button is Return for one frame, however long it is held, and none is
// right Shift (the game's close request); the pad's own table follows it
// like a held key.
TEST_F(PadsTest, EveryButtonPulsesReturnAndReadsHeldInThePadsTable) {
    for (uint8_t b = 0; b < PAD_BUTTON_COUNT; ++b) {
        SCOPED_TRACE(testing::Message() << "button " << int{b});
        virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 0, b));
        frame_sync();
        EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 1);
        EXPECT_EQ(input.key_pressed[BUTTON_ANY], 1);
        EXPECT_EQ(input.key_pressed[BUTTON_RSHIFT], 0);
        EXPECT_EQ(pads[0].button_pressed[b], 1);
        EXPECT_EQ(pads[0].button_down[b], 1);
        for (int i = 0; i < 3; ++i) frame_sync();
        EXPECT_EQ(input.key_down[BUTTON_RETURN], 0);
        EXPECT_EQ(pads[0].button_down[b], 1);
        EXPECT_EQ(pads[0].button_pressed[b], 0);
        virtual_clock::push(pad_event(EVENT_PAD_BUTTON_UP, 0, b));
        frame_sync();
        EXPECT_EQ(pads[0].button_released[b], 1);
        EXPECT_EQ(pads[0].button_down[b], 0);
        EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 0);
    }
}

// A pad pulled out with a button and a direction held: both read released
// in the next frame and nothing stays held; the pad's events after that
// change nothing until it comes back.
TEST_F(PadsTest, APadLeavingMidPressLetsGoOfEverything) {
    virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 0, 2));
    virtual_clock::push(pad_event(EVENT_PAD_AXIS, 0, 0, -30000));
    frame_sync();
    ASSERT_EQ(input.key_down[BUTTON_LEFT], 1);
    ASSERT_EQ(pads[0].button_down[2], 1);
    frame_sync();
    virtual_clock::push(pad_event(EVENT_PAD_REMOVED, 0));
    frame_sync();
    EXPECT_EQ(pads[0].connected, 0);
    EXPECT_EQ(pads[0].button_released[2], 1);
    EXPECT_EQ(pads[0].button_down[2], 0);
    EXPECT_EQ(pads[0].axis[0], 0);
    EXPECT_EQ(input.key_released[BUTTON_LEFT], 1);
    EXPECT_EQ(input.key_down[BUTTON_LEFT], 0);
    virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 0, 1));
    virtual_clock::push(pad_event(EVENT_PAD_HAT, 0, 0, PAD_HAT_UP));
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
    EXPECT_EQ(pads[0].button_down[1], 0);
    virtual_clock::push(pad_event(EVENT_PAD_ADDED, 0));
    virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 0, 1));
    frame_sync();
    EXPECT_EQ(pads[0].connected, 1);
    EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 1);
}

// A d-pad or button tapped faster than a frame is not lost: pressed in the
// frame whose pump saw it, released in the next.
TEST_F(PadsTest, ATapWithinOnePumpLastsOneFrame) {
    virtual_clock::push(pad_event(EVENT_PAD_HAT, 0, 0, PAD_HAT_RIGHT));
    virtual_clock::push(pad_event(EVENT_PAD_HAT, 0, 0, 0));
    virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 0, 0));
    virtual_clock::push(pad_event(EVENT_PAD_BUTTON_UP, 0, 0));
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_RIGHT], 1);
    EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 1);
    EXPECT_EQ(pads[0].button_pressed[0], 1);
    frame_sync();
    EXPECT_EQ(input.key_released[BUTTON_RIGHT], 1);
    EXPECT_EQ(input.key_down[BUTTON_RIGHT], 0);
    EXPECT_EQ(pads[0].button_released[0], 1);
    frame_sync();
    EXPECT_EQ(input.key_released[BUTTON_RIGHT], 0);
    EXPECT_EQ(pads[0].button_released[0], 0);
}

// A direction is held while anything holds it: the pad let go of left while
// the cursor key still holds it leaves the slot down.
TEST_F(PadsTest, KeyAndPadHoldADirectionTogether) {
    virtual_clock::key_down(KEY_LEFT);
    virtual_clock::push(pad_event(EVENT_PAD_HAT, 0, 0, PAD_HAT_LEFT));
    frame_sync();
    virtual_clock::push(pad_event(EVENT_PAD_HAT, 0, 0, 0));
    frame_sync();
    EXPECT_EQ(input.key_down[BUTTON_LEFT], 1);
    EXPECT_EQ(input.key_released[BUTTON_LEFT], 0);
    virtual_clock::key_up(KEY_LEFT);
    frame_sync();
    EXPECT_EQ(input.key_released[BUTTON_LEFT], 1);
}

// The standard layout (the browser's pads) has its d-pad on buttons 12 to
// 15: they are directions and hat bits, not Return, and still buttons.
TEST_F(PadsTest, StandardLayoutDpadButtonsAreDirections) {
    virtual_clock::push(pad_event(EVENT_PAD_ADDED, 1, 0, PAD_LAYOUT_STANDARD));
    frame_sync();
    struct Case {
        uint8_t button;
        int slot;
        uint8_t hat;
    };
    const Case cases[] = {{12, BUTTON_UP, PAD_HAT_UP},
                          {13, BUTTON_DOWN, PAD_HAT_DOWN},
                          {14, BUTTON_LEFT, PAD_HAT_LEFT},
                          {15, BUTTON_RIGHT, PAD_HAT_RIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << int{c.button});
        virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 1, c.button));
        frame_sync();
        EXPECT_EQ(input.key_pressed[c.slot], 1);
        EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 0);
        EXPECT_EQ(pads[1].hat, c.hat);
        EXPECT_EQ(pads[1].button_down[c.button], 1);
        virtual_clock::push(pad_event(EVENT_PAD_BUTTON_UP, 1, c.button));
        frame_sync();
        EXPECT_EQ(input.key_released[c.slot], 1);
    }
    // Pad 0 has no layout of its own: its button 12 is Return.
    virtual_clock::push(pad_event(EVENT_PAD_BUTTON_DOWN, 0, 12));
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_RETURN], 1);
    EXPECT_EQ(input.key_pressed[BUTTON_UP], 0);
}

}  // namespace
