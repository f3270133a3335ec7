// input_test.cpp: the per-frame input state derived from raw input.
//
// InputTest writes RawInput directly and calls input_update once per
// simulated frame; InputPumpTest feeds scripted window events through
// frame_sync on the virtual clock, as the game sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/platform/hit.h>
#include <handheld/platform/input.h>
#include <handheld/render/layer.h>
#include "support/virtual_clock.h"
#include "support/started_engine.h"

using namespace handheld;

namespace {

// The helpers are static and work on the globals raw_input and input, so state outlives one
// fixture object and each test relies on SetUp for a known start. frame() fills in the raw stylus
// and runs one update; the key tests below set raw_key themselves and call input_update directly.
class InputTest : public test_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input_reset();
    }

    // One frame with the stylus at (x, y), down or up.
    static void frame(uint8_t down, int16_t x, int16_t y) {
        // All three raw fields are written on every call, so no position or contact state leaks in
        // from the frame before.
        raw_input.raw_stylus_down = down;
        raw_input.raw_x = x;
        raw_input.raw_y = y;
        input_update();
    }
    // The same position is repeated for the whole run, so only its first frame can show movement.
    // Callers with the stylus up leave x and y at 0, since a lifted stylus does not take on the
    // pointer's position.
    static void frames(int count, uint8_t down, int16_t x = 0, int16_t y = 0) {
        for (int i = 0; i < count; ++i) frame(down, x, y);
    }
};

TEST_F(InputTest, StartsWithEmptyCodeSlotAndStylusAtScreenCentre) {
    // The code slot needs its own empty value because 0 is a valid code there, as
    // CodeSlotCarriesTheCodeForOneFrame shows. A slot zeroed like the others would read as code 0
    // being entered.
    EXPECT_EQ(raw_input.raw_key[BUTTON_CODE], CODE_NONE);
    EXPECT_EQ(input.key_down[BUTTON_CODE], CODE_NONE);
    EXPECT_EQ(input.key_pressed[BUTTON_CODE], CODE_NONE);
    EXPECT_EQ(input.key_released[BUTTON_CODE], CODE_NONE);
    EXPECT_EQ(input.stylus_x, 120);
    EXPECT_EQ(input.stylus_y, screen_height / 2);
    EXPECT_EQ(input.stylus_down, 0);
    // An idle frame reports no key at all, the code slot included.
    input_update();
    // These hold only if the summary compares the code slot with its empty value; treating any
    // nonzero byte as a key would report CODE_NONE as a press.
    EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
    EXPECT_EQ(input.key_down[BUTTON_ANY], 0);
    EXPECT_EQ(input.key_released[BUTTON_ANY], 0);
    EXPECT_EQ(input.key_pressed[BUTTON_CODE], CODE_NONE);
}

TEST_F(InputTest, StylusEdgesLastExactlyOneFrame) {
    struct Step {
        uint8_t raw;
        uint8_t down, pressed, released;
    };
    // The first half holds the contact for three frames, giving one pressed frame, two quiet ones
    // and one released frame. The tail alternates single frames of down and up, so a press
    // directly after a release, and a release directly after a press, must each still give an
    // edge.
    const std::vector<Step> steps = {
        {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 1},
        {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 1},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        frame(steps[i].raw, 50, 60);
        EXPECT_EQ(input.stylus_down, steps[i].down) << "frame " << i;
        EXPECT_EQ(input.stylus_pressed, steps[i].pressed) << "frame " << i;
        EXPECT_EQ(input.stylus_released, steps[i].released) << "frame " << i;
    }
}

TEST_F(InputTest, PositionFollowsOnlyWhileDownAndDeltasFreezeWhileUp) {
    frame(1, 10, 20);
    EXPECT_EQ(input.stylus_x, 10);
    EXPECT_EQ(input.stylus_y, 20);
    EXPECT_EQ(input.press_x, 10);
    EXPECT_EQ(input.press_y, 20);
    // A press has no earlier contact point to measure from. Taking the difference from the
    // starting stylus_x of 120 would give -110 here, a jump the user never made.
    EXPECT_EQ(input.stylus_dx, 0);
    EXPECT_EQ(input.stylus_dy, 0);
    // The press frame itself counts, so held_frames is 1 at once and not 0.
    EXPECT_EQ(input.held_frames, 1);

    frame(1, 15, 17);
    // Deltas run from the previous frame's position: 15 - 10 = 5 and 17 - 20 = -3.
    EXPECT_EQ(input.stylus_dx, 5);
    EXPECT_EQ(input.stylus_dy, -3);
    EXPECT_EQ(input.held_frames, 2);
    EXPECT_EQ(input.up_frames, 0);  // reset by nothing yet, frozen while down

    // Lifted: the pointer moves on, but the stylus keeps its last position.
    frame(0, 200, 300);
    EXPECT_EQ(input.stylus_x, 15);
    EXPECT_EQ(input.stylus_y, 17);
    EXPECT_EQ(input.stylus_dx, 5);
    EXPECT_EQ(input.stylus_dy, -3);
    // The hold length has to survive the lift, because the next press uses it to decide on a
    // double tap.
    EXPECT_EQ(input.held_frames, 2);
    EXPECT_EQ(input.up_frames, 1);
    // The release frame already counted 1, so three more frames up give 4.
    frames(3, 0, 201, 301);
    EXPECT_EQ(input.stylus_x, 15);
    EXPECT_EQ(input.up_frames, 4);

    // A new press starts from the pointer again with zero deltas.
    frame(1, 201, 301);
    EXPECT_EQ(input.stylus_x, 201);
    // The last contact was at x = 15, so a plain difference would be 186. The press frame reports
    // 0 instead, and a drag therefore never begins with the distance travelled while lifted.
    EXPECT_EQ(input.stylus_dx, 0);
    EXPECT_EQ(input.held_frames, 1);
    EXPECT_EQ(input.up_frames, 4);  // frozen while down
    frame(0, 0, 0);
    EXPECT_EQ(input.up_frames, 1);  // the release frame counts 1
}

TEST_F(InputTest, StillWithinThreePixelsOfThePressPoint) {
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> moves;  // positions after the press at (100, 300)
        // Runs parallel to moves, one expected flag per move. It must not be empty, since the lift
        // check below reads its last entry.
        std::vector<uint8_t> still;
    };
    // The flag holds while dx * dx + dy * dy from the press point is at most 9: (102, 302) gives 4
    // + 4 = 8, (103, 300) gives exactly 9, and (102, 303) gives 13 and clears it. The far jump
    // gives 30100 and 29700, whose squares sum to 1788100000: far too large for 16 bits, though it
    // fits in a signed 32-bit integer.
    const std::vector<Case> cases = {
        {"diagonal 4 + 4", {{102, 302}}, {1}},
        {"exactly 9", {{103, 300}}, {1}},
        {"4 + 9 clears", {{102, 303}}, {0}},
        {"cleared stays cleared on return", {{101, 301}, {102, 303}, {100, 300}, {100, 300}}, {1, 0, 0, 0}},
        {"far jump", {{-30000, 30000}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with the stylus down at (5, 5). Unless that contact is dropped
        // here, the frame at (100, 300) would count as a long move of the old press and not as a
        // new press.
        input_clear();
        input_reset();
        frame(1, 100, 300);
        EXPECT_EQ(input.stylus_still, 1);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            frame(1, c.moves[i].first, c.moves[i].second);
            EXPECT_EQ(input.stylus_still, c.still[i]) << "move " << i;
        }
        // Lifting freezes the flag; the next press sets it again.
        frame(0, 0, 0);
        // The lift is sent at (0, 0), far outside the radius, so a flag that is still 1 here shows
        // that the pointer is not measured while the stylus is up.
        EXPECT_EQ(input.stylus_still, c.still.back());
        frame(1, 5, 5);
        EXPECT_EQ(input.stylus_still, 1);
    }
}

// What counts is the previous hold plus the gap, in frames, not the gap alone. A long first press
// therefore leaves less time for the second one.
TEST_F(InputTest, DoubleTapCountsThePreviousHoldAndTheGap) {
    struct Case {
        int held, gap;
        uint8_t double_tap;
    };
    // A sum of 44 still passes and 45 does not: 10 + 34 = 44 is a double tap, while 10 + 35 and 44
    // + 1 both reach 45 and are not. The last case fails on its hold alone.
    const std::vector<Case> cases = {{10, 30, 1}, {10, 34, 1}, {10, 35, 0}, {1, 1, 1}, {44, 1, 0}, {50, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " gap " << c.gap);
        input_clear();
        input_reset();
        frames(100, 0);  // a long pause first, so the first press is no double tap
        frame(1, 10, 10);
        EXPECT_EQ(input.stylus_double_tap, 0);
        // The press above was already the first held frame, so only held - 1 are added; with held
        // = 1 this runs no frame.
        frames(c.held - 1, 1, 10, 10);
        EXPECT_EQ(input.held_frames, c.held);
        // The first of these is the release frame, which counts towards the gap.
        frames(c.gap, 0);
        EXPECT_EQ(input.up_frames, c.gap);
        frame(1, 10, 10);
        EXPECT_EQ(input.stylus_pressed, 1);
        EXPECT_EQ(input.stylus_double_tap, c.double_tap);
        frame(1, 10, 10);
        EXPECT_EQ(input.stylus_double_tap, 0);  // only in the press frame
    }
}

// The counters must stop at 32767 and not wrap. In 16 bits 40000 would become -25536, and a
// negative hold or gap would slip under the double tap limit.
TEST_F(InputTest, FrameCountersStopAtTheLargestValue) {
    frames(100, 0);
    frames(40000, 1, 7, 7);
    EXPECT_EQ(input.held_frames, INT16_MAX);
    frame(0, 7, 7);
    // Here the hold is 32767 and the gap 1. Their sum, 32768, must be formed in more than 16 bits,
    // or it would turn negative and pass as a quick tap.
    frame(1, 7, 7);  // a quick re-press after a very long hold is no double tap
    EXPECT_EQ(input.stylus_double_tap, 0);
    frame(0, 7, 7);
    frames(40000, 0);
    EXPECT_EQ(input.up_frames, INT16_MAX);
    // The mirror case: the last hold was 1 frame and the gap stands at 32767, so the sum is 32768
    // again.
    frame(1, 7, 7);
    EXPECT_EQ(input.stylus_double_tap, 0);
    EXPECT_EQ(input.held_frames, 1);
}

TEST_F(InputTest, HeldButtonShowsEdgesOnce) {
    // Key down before frame 0, key up before frame 3.
    const std::vector<uint8_t> raw = {1, 1, 1, 0, 0};
    const std::vector<uint8_t> down = {1, 1, 1, 0, 0};
    const std::vector<uint8_t> pressed = {1, 0, 0, 0, 0};
    const std::vector<uint8_t> released = {0, 0, 0, 1, 0};
    // These four slots follow a level: the update reads the raw byte but leaves it alone, so the
    // slot stays down until something writes 0.
    for (int slot : {BUTTON_UP, BUTTON_DOWN, BUTTON_RIGHT, BUTTON_LEFT}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        input_clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            raw_input.raw_key[slot] = raw[i];
            input_update();
            EXPECT_EQ(raw_input.raw_key[slot], raw[i]) << "held slots keep their raw value";
            EXPECT_EQ(input.key_down[slot], down[i]) << "frame " << i;
            EXPECT_EQ(input.key_pressed[slot], pressed[i]) << "frame " << i;
            EXPECT_EQ(input.key_released[slot], released[i]) << "frame " << i;
            // With a single slot active, the summary slot must show exactly that slot's states.
            EXPECT_EQ(input.key_down[BUTTON_ANY], down[i]) << "frame " << i;
            EXPECT_EQ(input.key_pressed[BUTTON_ANY], pressed[i]) << "frame " << i;
            EXPECT_EQ(input.key_released[BUTTON_ANY], released[i]) << "frame " << i;
        }
    }
}

TEST_F(InputTest, PulseButtonIsConsumedByOneUpdate) {
    // Unlike the direction slots, these are cleared by the update that reads them, so one raw
    // write gives one frame of down and then a release, with no key-up needed.
    for (int slot : {BUTTON_RETURN, BUTTON_RSHIFT, 8, 10, 11}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        input_clear();
        raw_input.raw_key[slot] = 1;  // key-down seen by the pump, key still held
        input_update();
        EXPECT_EQ(input.key_pressed[slot], 1);
        EXPECT_EQ(input.key_down[slot], 1);
        EXPECT_EQ(input.key_released[slot], 0);
        EXPECT_EQ(input.key_pressed[BUTTON_ANY], 1);
        EXPECT_EQ(input.key_down[BUTTON_ANY], 1);
        // This clearing is what ends the pulse. If the byte stayed set, the next update would see
        // the key as still down and the release would not come.
        EXPECT_EQ(raw_input.raw_key[slot], 0);
        input_update();
        EXPECT_EQ(input.key_pressed[slot], 0);
        EXPECT_EQ(input.key_down[slot], 0);
        EXPECT_EQ(input.key_released[slot], 1);
        EXPECT_EQ(input.key_released[BUTTON_ANY], 1);
        EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
        // A third update shows that the release is an edge too and lasts a single frame.
        input_update();
        EXPECT_EQ(input.key_released[slot], 0);
        EXPECT_EQ(input.key_released[BUTTON_ANY], 0);
    }
}

// The switch keys (mute, marks) pulse like Return but never show in
// BUTTON_ANY, alone or beside another key, so a screen waiting for any key
// does not move on.
TEST_F(InputTest, SwitchSlotsPulseOutsideAny) {
    struct Case {
        int other;           // a slot pressed in the same frame, or -1
        uint8_t any_pressed;
    };
    // Two switch slots times three companions: none, a pulse slot and a held slot. Only a
    // companion may raise BUTTON_ANY.
    for (int slot : {BUTTON_MUTE, BUTTON_MARKS})
        for (const Case& c : {Case{-1, 0}, Case{BUTTON_RETURN, 1}, Case{BUTTON_UP, 1}}) {
            SCOPED_TRACE(testing::Message() << "switch " << slot << " with slot " << c.other);
            input_clear();
            raw_input.raw_key[slot] = 1;
            if (c.other >= 0) raw_input.raw_key[c.other] = 1;
            input_update();
            EXPECT_EQ(input.key_pressed[slot], 1);
            EXPECT_EQ(input.key_down[slot], 1);
            EXPECT_EQ(input.key_pressed[BUTTON_ANY], c.any_pressed);
            EXPECT_EQ(input.key_down[BUTTON_ANY], c.any_pressed);
            EXPECT_EQ(raw_input.raw_key[slot], 0);
            // BUTTON_UP keeps its raw byte, so it has to be let go by hand before the next update,
            // or no release would appear in BUTTON_ANY. For BUTTON_RETURN the update has already
            // cleared the byte and this changes nothing.
            if (c.other >= 0) raw_input.raw_key[c.other] = 0;
            input_update();
            EXPECT_EQ(input.key_pressed[slot], 0);
            EXPECT_EQ(input.key_released[slot], 1);
            EXPECT_EQ(input.key_released[BUTTON_ANY], c.any_pressed);
            input_update();
            EXPECT_EQ(input.key_released[slot], 0);
        }
}

TEST_F(InputTest, CodeSlotCarriesTheCodeForOneFrame) {
    struct Case {
        uint8_t code;
        uint8_t present;
    };
    // Codes up to 127 count as a key, including 0. The slot still passes 128 through unchanged,
    // but BUTTON_ANY ignores it.
    for (const Case& c : std::vector<Case>{{0, 1}, {3, 1}, {127, 1}, {128, 0}, {CODE_NONE, 0}}) {
        // The int conversion makes the message show a number; a uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << "code " << int{c.code});
        input_clear();
        raw_input.raw_key[BUTTON_CODE] = c.code;
        input_update();
        // In this slot pressed, down and released hold the code itself and not a 0 or 1 flag, so
        // readers must compare with CODE_NONE and not test for nonzero.
        EXPECT_EQ(input.key_pressed[BUTTON_CODE], c.code);
        EXPECT_EQ(input.key_down[BUTTON_CODE], c.code);
        EXPECT_EQ(input.key_pressed[BUTTON_ANY], c.present);
        EXPECT_EQ(input.key_down[BUTTON_ANY], c.present);
        EXPECT_EQ(raw_input.raw_key[BUTTON_CODE], CODE_NONE);
        input_update();
        EXPECT_EQ(input.key_pressed[BUTTON_CODE], CODE_NONE);
        // The code is handed over once more as the released value, one frame after it was pressed.
        EXPECT_EQ(input.key_released[BUTTON_CODE], c.code);
        EXPECT_EQ(input.key_released[BUTTON_ANY], c.present);
        EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
    }
}

TEST_F(InputTest, AnyKeySummarisesEverySlot) {
    // Held right key plus a Return pulse in the same frame, then only the held key.
    raw_input.raw_key[BUTTON_RIGHT] = 1;
    raw_input.raw_key[BUTTON_RETURN] = 1;
    input_update();
    EXPECT_EQ(input.key_pressed[BUTTON_ANY], 1);
    input_update();
    EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
    EXPECT_EQ(input.key_down[BUTTON_ANY], 1);      // right still held
    // BUTTON_ANY is down and released in the same frame. It gathers the edges of the single slots
    // and is not an edge of its own down state, which did not change here. Code that reads a
    // release in BUTTON_ANY must not assume that all keys are up.
    EXPECT_EQ(input.key_released[BUTTON_ANY], 1);  // Return's pulse ended
    raw_input.raw_key[BUTTON_RIGHT] = 0;
    input_update();
    EXPECT_EQ(input.key_down[BUTTON_ANY], 0);
    EXPECT_EQ(input.key_released[BUTTON_ANY], 1);
    // The summary slot's own raw byte is never read.
    raw_input.raw_key[BUTTON_ANY] = 1;
    input_update();
    EXPECT_EQ(input.key_down[BUTTON_ANY], 0);
    EXPECT_EQ(input.key_pressed[BUTTON_ANY], 0);
}

// ---------------------------------------------------------------------------
// Through the event pump
// ---------------------------------------------------------------------------

class InputPumpTest : public test_support::StartedEngineTest {
protected:
    // This only queues a window event; input does not change until the next frame_sync pumps the
    // queue. Calls made between two syncs therefore share one pump, in the order they were made.
    static void pen(bool down) { virtual_clock::mouse_button(down); }
    static void move(uint16_t x, uint16_t y) { virtual_clock::mouse_motion(x, y); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame_sync();
    }
};

TEST_F(InputPumpTest, PressAndReleaseInOnePumpLastsOneFrame) {
    move(50, 60);
    pen(true);
    pen(false);
    // All three events arrive in this one pump, and its end state is up. The press must still win
    // this frame, with the release held back for the next, or a quick tap would vanish.
    frame_sync();
    EXPECT_EQ(input.stylus_pressed, 1);
    EXPECT_EQ(input.stylus_down, 1);
    EXPECT_EQ(input.stylus_released, 0);
    EXPECT_EQ(input.stylus_x, 50);
    EXPECT_EQ(input.stylus_y, 60);
    // No event is queued for this frame; the release seen here is the one held back.
    frame_sync();
    EXPECT_EQ(input.stylus_released, 1);
    EXPECT_EQ(input.stylus_down, 0);
    frame_sync();
    EXPECT_EQ(input.stylus_released, 0);
}

TEST_F(InputPumpTest, DownUpDownInOnePumpStaysDown) {
    pen(true);
    pen(false);
    pen(true);
    // The last event is a press, so the release in the middle must be dropped. Were it still held
    // back, the stylus would come up in the next frame although it is in contact.
    frame_sync();
    EXPECT_EQ(input.stylus_pressed, 1);
    for (int i = 0; i < 3; ++i) {
        frame_sync();
        EXPECT_EQ(input.stylus_down, 1) << "frame " << i;
        EXPECT_EQ(input.stylus_released, 0) << "frame " << i;
    }
    pen(false);
    frame_sync();
    EXPECT_EQ(input.stylus_released, 1);
}

// A key pressed and released inside one frame's pump (a quick tap) is not lost:
// pressed and down in that frame, released in the next, quiet after that.
TEST_F(InputPumpTest, KeyTappedWithinOnePumpShowsForOneFrame) {
    struct Case {
        uint16_t key;
        int slot;
    };
    // Two held slots and two pulse slots. They reach the same pattern by different ways: a held
    // slot needs its key-up put off by one frame, while a pulse slot ends by itself.
    const Case cases[] = {{KEY_RIGHT, BUTTON_RIGHT}, {KEY_LEFT, BUTTON_LEFT}, {KEY_RETURN, BUTTON_RETURN},
                          {KEY_RSHIFT, BUTTON_RSHIFT}};
    const uint8_t down[] = {1, 0, 0}, pressed[] = {1, 0, 0}, released[] = {0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        virtual_clock::key_down(c.key);
        virtual_clock::key_up(c.key);
        // The third frame is quiet, which also means the next key starts with nothing pending.
        for (int f = 0; f < 3; ++f) {
            frame_sync();
            EXPECT_EQ(input.key_down[c.slot], down[f]) << "frame " << f;
            EXPECT_EQ(input.key_pressed[c.slot], pressed[f]) << "frame " << f;
            EXPECT_EQ(input.key_released[c.slot], released[f]) << "frame " << f;
            EXPECT_EQ(input.key_pressed[BUTTON_ANY], pressed[f]) << "frame " << f;
            EXPECT_EQ(input.key_released[BUTTON_ANY], released[f]) << "frame " << f;
        }
    }
}

// Taps as fast as a script sends them, one per frame and several per frame:
// every tap of a held key gives one press; several in one pump count once.
TEST_F(InputPumpTest, EveryQuickTapOfAFrameIsPressedOnce) {
    int presses = 0;
    for (int tap = 0; tap < 5; ++tap) {
        virtual_clock::key_down(KEY_RIGHT);
        virtual_clock::key_up(KEY_RIGHT);
        frame_sync();
        presses += input.key_pressed[BUTTON_RIGHT];
        // This frame lets the held-back release through, so the slot is up before the next tap.
        // The ten frames together must then count five presses.
        frame_sync();
        presses += input.key_pressed[BUTTON_RIGHT];
    }
    EXPECT_EQ(presses, 5);
    // Six events now meet one pump. A slot has one state per frame, so the three taps merge into
    // one press.
    for (int tap = 0; tap < 3; ++tap) {
        virtual_clock::key_down(KEY_RIGHT);
        virtual_clock::key_up(KEY_RIGHT);
    }
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_RIGHT], 1);
    frame_sync();
    EXPECT_EQ(input.key_released[BUTTON_RIGHT], 1);
    EXPECT_EQ(input.key_down[BUTTON_RIGHT], 0);
}

// Down, up and down again in one pump: the key is held, as with the stylus.
TEST_F(InputPumpTest, KeyDownUpDownInOnePumpStaysDown) {
    virtual_clock::key_down(KEY_UP);
    virtual_clock::key_up(KEY_UP);
    virtual_clock::key_down(KEY_UP);
    frame_sync();
    EXPECT_EQ(input.key_pressed[BUTTON_UP], 1);
    // Several frames are checked because a release held back from the middle key-up would show in
    // the first of them.
    for (int f = 0; f < 3; ++f) {
        frame_sync();
        EXPECT_EQ(input.key_down[BUTTON_UP], 1) << "frame " << f;
        EXPECT_EQ(input.key_released[BUTTON_UP], 0) << "frame " << f;
    }
    virtual_clock::key_up(KEY_UP);
    frame_sync();
    EXPECT_EQ(input.key_released[BUTTON_UP], 1);
}

// The number keys 1 to 7 enter codes 1 to 7 on the code channel for one frame,
// tapped or held; other digits enter nothing.
TEST_F(InputPumpTest, NumberKeysEnterCodesForOneFrame) {
    struct Case {
        uint16_t key;
        uint8_t code;
    };
    // The digit row and the keypad share the same codes. 0 and 8 lie just outside the accepted
    // range on both, and must leave the channel empty, not enter code 0 or 8.
    const Case cases[] = {{KEY_1, 1},   {KEY_4, 4},   {KEY_7, 7},   {KEY_KP1, 1},  {KEY_KP5, 5},
                          {KEY_KP7, 7}, {KEY_0, CODE_NONE}, {KEY_8, CODE_NONE}, {KEY_KP8, CODE_NONE},
                          {KEY_KP0, CODE_NONE}};
    for (const Case& c : cases) {
        for (bool tapped : {true, false}) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << (tapped ? " tapped" : " held"));
            virtual_clock::key_down(c.key);
            if (tapped) virtual_clock::key_up(c.key);
            frame_sync();
            EXPECT_EQ(input.key_pressed[BUTTON_CODE], c.code);
            EXPECT_EQ(input.key_pressed[BUTTON_ANY], c.code == CODE_NONE ? 0 : 1);
            frame_sync();
            EXPECT_EQ(input.key_pressed[BUTTON_CODE], CODE_NONE);
            // For a digit that enters nothing, c.code is CODE_NONE, so the same line checks that
            // no release follows.
            EXPECT_EQ(input.key_released[BUTTON_CODE], c.code);
            // In the held case the key goes up only now, after its code has come and gone. That
            // late key-up must not add a second release.
            if (!tapped) virtual_clock::key_up(c.key);
            frame_sync();
            EXPECT_EQ(input.key_pressed[BUTTON_CODE], CODE_NONE);
            EXPECT_EQ(input.key_released[BUTTON_ANY], 0);
        }
    }
}

TEST_F(InputPumpTest, HeldKeysGiveOneFrameEdges) {
    struct Case {
        uint16_t key;
        int slot;
        std::vector<uint8_t> down, pressed, released;  // per frame; the key goes up before frame 5
    };
    // Both kinds of slot get the same events. The direction slots stay down for frames 0 to 4 and
    // release in frame 5; the pulse slots release in frame 1, and their real key-up in frame 5
    // leaves no trace.
    const std::vector<Case> cases = {
        {KEY_RIGHT, BUTTON_RIGHT, {1, 1, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0}},
        {KEY_UP, BUTTON_UP, {1, 1, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0}},
        // A pulse key held for many frames shows one frame of pressed and down.
        {KEY_RETURN, BUTTON_RETURN, {1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}},
        {KEY_RSHIFT, BUTTON_RSHIFT, {1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        virtual_clock::key_down(c.key);
        for (size_t f = 0; f < c.down.size(); ++f) {
            if (f == 5) virtual_clock::key_up(c.key);
            frame_sync();
            EXPECT_EQ(input.key_down[c.slot], c.down[f]) << "frame " << f;
            EXPECT_EQ(input.key_pressed[c.slot], c.pressed[f]) << "frame " << f;
            EXPECT_EQ(input.key_released[c.slot], c.released[f]) << "frame " << f;
            EXPECT_EQ(input.key_pressed[BUTTON_ANY], c.pressed[f]) << "frame " << f;
        }
    }
}

TEST_F(InputPumpTest, StillRadiusAroundTheLowRows) {
    struct Case {
        uint8_t doubled;
        std::vector<std::pair<uint16_t, uint16_t>> moves;  // screen positions after the press at (100, 300)
        std::vector<uint8_t> still;
    };
    // The doubled case comes last because nothing sets the window back to its single size.
    const std::vector<Case> cases = {
        {0, {{102, 302}, {103, 300}}, {1, 1}},
        {0, {{102, 303}, {100, 300}}, {0, 0}},
        {1, {{102, 302}, {103, 300}, {102, 303}, {100, 300}}, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "doubled " << int{c.doubled});
        if (c.doubled) {
            virtual_clock::resize(480, 640);
            // The resize has to be pumped before any pointer event is queued, so that the
            // positions below are read at the new scale.
            frame_sync();
            ASSERT_EQ(window_doubled, 1);
        }
        const int scale = 1 << c.doubled;
        // Gives the last window pixel of a screen pixel's cell: with scale 2, 100 becomes 201 and
        // 300 becomes 601, which halve back to 100 and 300 with the remainder dropped.
        auto window = [scale](uint16_t v) { return static_cast<uint16_t>(v * scale + scale - 1); };
        move(window(100), window(300));
        pen(true);
        frame_sync();
        EXPECT_EQ(input.press_x, 100);
        EXPECT_EQ(input.press_y, 300);
        EXPECT_EQ(input.stylus_still, 1);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            move(window(c.moves[i].first), window(c.moves[i].second));
            frame_sync();
            EXPECT_EQ(input.stylus_y, c.moves[i].second);
            // The radius is measured in screen pixels, not window pixels. Doubled, the move to
            // (103, 300) is 6 window pixels, or 36 when squared, yet it counts as 3 and stays
            // still.
            EXPECT_EQ(input.stylus_still, c.still[i]) << "move " << i;
        }
        pen(false);
        // One frame for the release and one idle, so the next case starts with a new press.
        frames(2);
    }
}

TEST_F(InputPumpTest, DoubleTapWithinFortyFiveFrames) {
    // With a hold of 10, a gap of 30 sums to 40 and is a double tap; 35 sums to 45 and just
    // misses.
    for (int gap : {30, 35}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        // Keeps the second round's first press well clear of the taps of the first round.
        frames(60);
        pen(true);
        frame_sync();
        // The frame above was the first held one, so nine more make 10.
        frames(9);
        pen(false);  // released in the eleventh frame: held for 10
        frames(gap);
        EXPECT_EQ(input.held_frames, 10);
        EXPECT_EQ(input.up_frames, gap);
        pen(true);
        frame_sync();
        EXPECT_EQ(input.stylus_pressed, 1);
        EXPECT_EQ(input.stylus_double_tap, gap == 30 ? 1 : 0);
        pen(false);
        frames(2);
    }
}

TEST_F(InputPumpTest, StylusKeepsItsLastPositionAfterTheLift) {
    move(30, 40);
    pen(true);
    frame_sync();
    move(33, 44);
    frame_sync();
    pen(false);
    move(200, 10);  // the pointer moves on while the stylus is up
    frames(3);
    EXPECT_EQ(input.stylus_x, 33);
    EXPECT_EQ(input.stylus_y, 44);
    EXPECT_EQ(raw_input.raw_x, 200);
    // No motion is sent with this press. The stylus takes the pointer position that raw_input kept
    // tracking during the lift.
    pen(true);
    frame_sync();
    EXPECT_EQ(input.stylus_x, 200);
    EXPECT_EQ(input.stylus_y, 10);
}

}  // namespace
